#pragma once
// A half-band filter that is always called in pairs (a sample and its inserted zero, or a real-phase and a
// zero-phase sample), seen as two linear arrays: `even` holds the first input of each pair, `odd` the second.
// Pair m's inputs are even[m] and odd[m]; the kHistory pairs before a sub-block sit just before Now() and the
// sub-block's own pairs follow from Now() on, so the filter's outputs for many pairs can be computed side by side
// from contiguous data. The arrays hold several sub-blocks, so the history moves back to the start only now and
// then. Load and Store translate from and to the filter object's own delay line (cell 0 newest:
// cell 2q is the second input of the pair q back, cell 2q + 1 its first input).

#include <cstring>

#include "plugin/SubBlock.h"

namespace drix {

template <int kHistoryPairs, int kRingSpan>
struct PairHistory {
  static constexpr int kHistory = kHistoryPairs;
  static constexpr int kSpan = kRingSpan;
  static constexpr int kPad = 16;  // the side-by-side kernel computes up to 16 outputs beyond the last pair
  static constexpr int kWindow = 4 * SubBlock::kSize;  // pairs stored between two moves of the history
  static constexpr int kLength = kHistory + kWindow + kPad;

  double even[kLength] = {};
  double odd[kLength] = {};
  long pairs = 0;  // pairs processed since Load
  int start = 0;   // the oldest pair of the history

  // the first pair of the current sub-block
  int Now() const { return start + kHistory; }

  template <class Filter>
  void Load(const Filter& filter)
  {
    start = 0;
    for (int q = 0; 2 * q < kSpan; ++q) {
      odd[kHistory - 1 - q] = filter.cell(2 * q);
      if (2 * q + 1 < kSpan) even[kHistory - 1 - q] = filter.cell(2 * q + 1);
    }
    pairs = 0;
  }

  // Writes the delay line the filter would hold after the pairs processed since Load. Call after Shift.
  template <class Filter>
  void Store(Filter& filter) const
  {
    const long shifted = (static_cast<long>(filter.newest) - 2 * pairs) % kSpan;
    const int newest = static_cast<int>(shifted < 0 ? shifted + kSpan : shifted);
    filter.newest = newest;
    double line[kSpan];  // cell j, newest first
    const int last = Now() - 1;
    for (int q = 0; 2 * q < kSpan; ++q) {
      line[2 * q] = odd[last - q];
      if (2 * q + 1 < kSpan) line[2 * q + 1] = even[last - q];
    }
    // cell j sits at newest + j and, mirrored, kSpan further on; the cells from kSpan - newest on wrap around
    const int head = kSpan - newest;
    std::memcpy(filter.ring + newest, line, sizeof(double) * head);
    std::memcpy(filter.ring, line + head, sizeof(double) * newest);
    std::memcpy(filter.ring + kSpan, filter.ring, sizeof(double) * kSpan);
  }

  // After a sub-block of n pairs: its last kHistory pairs become the history of the next, moved back to the
  // start of the arrays once another sub-block would not fit.
  void Shift(int n)
  {
    start += n;
    pairs += n;
    if (Now() + SubBlock::kSize + kPad > kLength) {
      std::memmove(even, even + start, sizeof(double) * kHistory);
      std::memmove(odd, odd + start, sizeof(double) * kHistory);
      start = 0;
    }
  }
};

}  // namespace drix

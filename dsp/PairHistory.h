#pragma once
// A half-band filter that is always called in pairs (a sample and its inserted zero, or a real-phase and a
// zero-phase sample), seen as two linear arrays: `even` holds the first input of each pair, `odd` the second.
// Pair m's inputs are even[m] and odd[m]; the kHistory pairs before a sub-block sit just before Now() and the
// sub-block's own pairs follow from Now() on, so the filter's outputs for many pairs can be computed side by side
// from contiguous data. The arrays hold several sub-blocks of at most kStepPairs pairs, so the history moves back to
// the start only now and then. Load and Line translate from and to the filter object's own delay line (cell 0
// newest: cell 2q is the second input of the pair q back, cell 2q + 1 its first input).

#include <cstring>

namespace drix {

template <int kHistoryPairs, int kRingSpan, int kStepPairs>
struct PairHistory {
  static constexpr int kHistory = kHistoryPairs;
  static constexpr int kSpan = kRingSpan;
  static constexpr int kPad = 16;  // the side-by-side kernel computes up to 16 outputs beyond the last pair
  static constexpr int kWindow = 4 * kStepPairs;  // pairs stored between two moves of the history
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

  // The delay line the filter holds after the pairs processed since Load (cell 0 newest), to hand back to it
  // with those pairs' calls. Call after Shift.
  void Line(double (&cells)[kSpan]) const
  {
    const int last = Now() - 1;
    for (int q = 0; 2 * q < kSpan; ++q) {
      cells[2 * q] = odd[last - q];
      if (2 * q + 1 < kSpan) cells[2 * q + 1] = even[last - q];
    }
  }

  // After a sub-block of n pairs: its last kHistory pairs become the history of the next, moved back to the
  // start of the arrays once another sub-block would not fit.
  void Shift(int n)
  {
    start += n;
    pairs += n;
    if (Now() + kStepPairs + kPad > kLength) {
      std::memmove(even, even + start, sizeof(double) * kHistory);
      std::memmove(odd, odd + start, sizeof(double) * kHistory);
      start = 0;
    }
  }
};

}  // namespace drix

#pragma once
// A half-band filter that is always called in pairs (a sample and its inserted zero, or a real-phase and a
// zero-phase sample), seen as two linear arrays: `even` holds the first input of each pair, `odd` the second.
// Pair m's inputs are even[m] and odd[m]; the kHistory pairs before a sub-block sit at 0 .. kHistory - 1 and
// the sub-block's own pairs follow, so the filter's outputs for many pairs can be computed side by side from
// contiguous data. Load and Store translate from and to the filter object's own delay line (cell 0 newest:
// cell 2q is the second input of the pair q back, cell 2q + 1 its first input).

#include <cstring>

#include "plugin/SubBlock.h"

namespace drix {

template <int kHistoryPairs, int kRingSpan>
struct PairHistory {
  static constexpr int kHistory = kHistoryPairs;
  static constexpr int kSpan = kRingSpan;
  static constexpr int kPad = 16;  // the side-by-side kernel computes up to 16 outputs beyond the last pair
  static constexpr int kLength = kHistory + SubBlock::kSize + kPad;

  double even[kLength] = {};
  double odd[kLength] = {};
  long pairs = 0;  // pairs processed since Load

  template <class Filter>
  void Load(const Filter& filter)
  {
    for (int q = 0; 2 * q < kSpan; ++q) {
      odd[kHistory - 1 - q] = filter.cell(2 * q);
      if (2 * q + 1 < kSpan)
        even[kHistory - 1 - q] = filter.cell(2 * q + 1);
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
    // cell j sits at newest + j and, mirrored, kSpan further on; the cells from kSpan - newest on wrap around
    for (int j = 0; j < kSpan; ++j) {
      const int q = j / 2;
      const double value = (j % 2 == 0) ? odd[kHistory - 1 - q] : even[kHistory - 1 - q];
      const int slot = newest + j < kSpan ? newest + j : newest + j - kSpan;
      filter.ring[slot] = value;
      filter.ring[slot + kSpan] = value;
    }
  }

  // After a sub-block of n pairs: its last kHistory pairs become the history of the next.
  void Shift(int n)
  {
    std::memmove(even, even + n, sizeof(double) * kHistory);
    std::memmove(odd, odd + n, sizeof(double) * kHistory);
    pairs += n;
  }
};

}  // namespace drix

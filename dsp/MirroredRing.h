#pragma once

#include <algorithm>
#include <cstring>
#include <iterator>

// A filter's delay line of kSpan cells as a mirrored ring: every sample is
// written at two places, `newest` and `newest + kSpan`, so the kSpan most
// recent samples always lie contiguously at window()[0 .. kSpan - 1] (cell j
// = window()[j], cell 0 the newest). Nothing is shifted per write.
template <int kSpan>
class MirroredRing {
public:
  void write(double s)
  {
    newest = (newest == 0) ? kSpan - 1 : newest - 1;
    ring[newest] = s;
    ring[newest + kSpan] = s;
  }

  const double* window() const { return ring + newest; }
  double cell(int j) const { return ring[newest + j]; }

  // Zeroes every cell; the write position stays.
  void clear() { std::fill(std::begin(ring), std::end(ring), 0.0); }

  // The ring as `writes` further writes would leave it, its cells (0 newest)
  // taken from `cells`: for block forms that run the filter's calls on a copy
  // of the line and hand the state back.
  void assign(const double (&cells)[kSpan], long writes)
  {
    const long shifted = (static_cast<long>(newest) - writes) % kSpan;
    newest = static_cast<int>(shifted < 0 ? shifted + kSpan : shifted);
    // cell j sits at newest + j and, mirrored, kSpan further on; the cells from kSpan - newest on wrap around
    const int head = kSpan - newest;
    std::memcpy(ring + newest, cells, sizeof(double) * head);
    std::memcpy(ring, cells + head, sizeof(double) * newest);
    std::memcpy(ring + kSpan, ring, sizeof(double) * kSpan);
  }

private:
  double ring[2 * kSpan] = {};
  int newest = 0;
};

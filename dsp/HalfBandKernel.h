#pragma once
// The output of a half-band filter for many calls side by side, one call per SIMD lane. Every lane performs
// the operations of the filter's own sum in its order: y = 0, then y += tap(i) * (first(i) + second(i)) for the
// odd taps in ascending order, then y += 0.5 * centre. So each output is bit for bit the filter's.
//
// For output m: first(i) = pairs[m - firstLag - i], second(i) = pairs[m - secondLag + i],
// centre = centres[m - centreLag].

#include <cstring>

#include "dsp/VectorTypes.h"

namespace drix {

template <class Vector, int kOddTaps>
__attribute__((always_inline)) inline void HalfBandOutputsInline(const double (&taps)[kOddTaps], const double* pairs,
                                                                 int firstLag, int secondLag, const double* centres,
                                                                 int centreLag, int first, int count, double* out)
{
  constexpr int kLanes = static_cast<int>(sizeof(Vector) / sizeof(double));
  constexpr int kGroup = 4 * kLanes;  // four independent sums in flight hide the adds' latency
  for (int m = first; m < first + count; m += kGroup) {
    Vector y0 = {}, y1 = {}, y2 = {}, y3 = {};
    const double* a = pairs + m - firstLag;
    const double* b = pairs + m - secondLag;
    for (int i = 0; i < kOddTaps; ++i) {
      const double t = taps[i];
      // unaligned loads into locals; no vector is passed to or returned from a call
      Vector a0, a1, a2, a3, b0, b1, b2, b3;
      std::memcpy(&a0, a - i, sizeof a0);
      std::memcpy(&a1, a - i + kLanes, sizeof a1);
      std::memcpy(&a2, a - i + 2 * kLanes, sizeof a2);
      std::memcpy(&a3, a - i + 3 * kLanes, sizeof a3);
      std::memcpy(&b0, b + i, sizeof b0);
      std::memcpy(&b1, b + i + kLanes, sizeof b1);
      std::memcpy(&b2, b + i + 2 * kLanes, sizeof b2);
      std::memcpy(&b3, b + i + 3 * kLanes, sizeof b3);
      y0 += t * (a0 + b0);
      y1 += t * (a1 + b1);
      y2 += t * (a2 + b2);
      y3 += t * (a3 + b3);
    }
    const double* c = centres + m - centreLag;
    Vector c0, c1, c2, c3;
    std::memcpy(&c0, c, sizeof c0);
    std::memcpy(&c1, c + kLanes, sizeof c1);
    std::memcpy(&c2, c + 2 * kLanes, sizeof c2);
    std::memcpy(&c3, c + 3 * kLanes, sizeof c3);
    y0 += 0.5 * c0;
    y1 += 0.5 * c1;
    y2 += 0.5 * c2;
    y3 += 0.5 * c3;
    double* o = out + (m - first);
    std::memcpy(o, &y0, sizeof y0);
    std::memcpy(o + kLanes, &y1, sizeof y1);
    std::memcpy(o + 2 * kLanes, &y2, sizeof y2);
    std::memcpy(o + 3 * kLanes, &y3, sizeof y3);
  }
}

// The two filters' kernels, compiled for AVX-512, for AVX2 and for the baseline; the widest one the processor has
// is chosen at load time. None fuses a multiply and an add (contraction is off), so all give the same bits.
void HalfBandOutputs(const double (&taps)[32], const double* pairs, int firstLag, int secondLag, const double* centres,
                     int centreLag, int first, int count, double* out);
void HalfBandOutputs(const double (&taps)[16], const double* pairs, int firstLag, int secondLag, const double* centres,
                     int centreLag, int first, int count, double* out);

// Each compiled kernel by name, so that a test can hold every one this processor runs to the same bits.
enum class HalfBandKernelKind { kBaseline, kAvx2, kAvx512 };
bool HalfBandKernelAvailable(HalfBandKernelKind kind);
void HalfBandOutputsWith(HalfBandKernelKind kind, const double (&taps)[32], const double* pairs, int firstLag,
                         int secondLag, const double* centres, int centreLag, int first, int count, double* out);
void HalfBandOutputsWith(HalfBandKernelKind kind, const double (&taps)[16], const double* pairs, int firstLag,
                         int secondLag, const double* centres, int centreLag, int first, int count, double* out);

}  // namespace drix

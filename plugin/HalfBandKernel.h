#pragma once
// The output of a half-band filter for many calls side by side, one call per SIMD lane. Every lane performs
// the operations of the filter's own sum in its order: y = 0, then y += tap(i) * (first(i) + second(i)) for the
// odd taps in ascending order, then y += 0.5 * centre. So each output is bit for bit the filter's.
//
// For output m: first(i) = pairs[m - firstLag - i], second(i) = pairs[m - secondLag + i],
// centre = centres[m - centreLag].


#include <cstring>


namespace drix {

typedef double Double4 __attribute__((vector_size(32)));

template <int kOddTaps>
__attribute__((always_inline)) inline void HalfBandOutputsInline(const double (&taps)[kOddTaps], const double* pairs, int firstLag, int secondLag,
                            const double* centres, int centreLag, int first, int count, double* out)
{
  constexpr int kLanes = 4;
  constexpr int kGroup = 4 * kLanes;  // four independent sums in flight hide the adds' latency
  for (int m = first; m < first + count; m += kGroup) {
    Double4 y0 = {0.0, 0.0, 0.0, 0.0}, y1 = y0, y2 = y0, y3 = y0;
    const double* a = pairs + m - firstLag;
    const double* b = pairs + m - secondLag;
    for (int i = 0; i < kOddTaps; ++i) {
      const double t = taps[i];
      // unaligned loads into locals; no vector is passed to or returned from a call
      Double4 a0, a1, a2, a3, b0, b1, b2, b3;
      std::memcpy(&a0, a - i, sizeof a0);
      std::memcpy(&a1, a - i + 4, sizeof a1);
      std::memcpy(&a2, a - i + 8, sizeof a2);
      std::memcpy(&a3, a - i + 12, sizeof a3);
      std::memcpy(&b0, b + i, sizeof b0);
      std::memcpy(&b1, b + i + 4, sizeof b1);
      std::memcpy(&b2, b + i + 8, sizeof b2);
      std::memcpy(&b3, b + i + 12, sizeof b3);
      y0 += t * (a0 + b0);
      y1 += t * (a1 + b1);
      y2 += t * (a2 + b2);
      y3 += t * (a3 + b3);
    }
    const double* c = centres + m - centreLag;
    Double4 c0, c1, c2, c3;
    std::memcpy(&c0, c, sizeof c0);
    std::memcpy(&c1, c + 4, sizeof c1);
    std::memcpy(&c2, c + 8, sizeof c2);
    std::memcpy(&c3, c + 12, sizeof c3);
    y0 += 0.5 * c0;
    y1 += 0.5 * c1;
    y2 += 0.5 * c2;
    y3 += 0.5 * c3;
    double* o = out + (m - first);
    std::memcpy(o, &y0, sizeof y0);
    std::memcpy(o + 4, &y1, sizeof y1);
    std::memcpy(o + 8, &y2, sizeof y2);
    std::memcpy(o + 12, &y3, sizeof y3);
  }
}

// The two filters' kernels, compiled for AVX2 (chosen at load time where the processor has it) and for the
// baseline. AVX2 has no fused multiply-add, so both give the same bits.
void HalfBandOutputs(const double (&taps)[32], const double* pairs, int firstLag, int secondLag, const double* centres,
                     int centreLag, int first, int count, double* out);
void HalfBandOutputs(const double (&taps)[16], const double* pairs, int firstLag, int secondLag, const double* centres,
                     int centreLag, int first, int count, double* out);

}  // namespace drix


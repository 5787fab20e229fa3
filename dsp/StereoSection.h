#pragma once
// Two Biquad sections, left and right, stepped together in one SIMD register: Biquad's own recursion on both
// lanes, so the results are those of the two sections stepped apart.

#include <emmintrin.h>

#include "dsp/Biquad.h"
#include "dsp/VectorTypes.h"

namespace drix {

// Rounds both lanes to single precision and back, as the section's float input and output do.
inline Double2 RoundToFloat(Double2 x)
{
  return reinterpret_cast<Double2>(_mm_cvtps_pd(_mm_cvtpd_ps(reinterpret_cast<__m128d>(x))));
}

struct StereoSection {
  Double2 a0, a1, a2, b1, b2, z1, z2;
  Double2 zeroA0, zeroA1, zeroA2;  // 0 x a0, 0 x a1, 0 x a2: the products a zero input gives

  void Load(const Biquad& l, const Biquad& r)
  {
    a0 = Double2{l.a0, r.a0};
    a1 = Double2{l.a1, r.a1};
    a2 = Double2{l.a2, r.a2};
    b1 = Double2{l.b1, r.b1};
    b2 = Double2{l.b2, r.b2};
    z1 = Double2{l.z1, r.z1};
    z2 = Double2{l.z2, r.z2};
    const Double2 zero = {0.0, 0.0};
    zeroA0 = zero * a0;
    zeroA1 = zero * a1;
    zeroA2 = zero * a2;
  }

  void Store(Biquad& l, Biquad& r) const
  {
    l.z1 = z1[0];
    r.z1 = z1[1];
    l.z2 = z2[0];
    r.z2 = z2[1];
  }

  Double2 Step(Double2 input) { return StepFloat(RoundToFloat(input)); }

  // Step with an input that already holds single-precision values (another section's output), for which the
  // rounding would give the input back.
  Double2 StepFloat(Double2 x) { return RoundToFloat(Biquad::transposedStep(x * a0, x * a1, x * a2, b1, b2, z1, z2)); }

  // Step with a zero input (which rounds to itself), its products with the coefficients known in advance.
  Double2 StepZero() { return RoundToFloat(Biquad::transposedStep(zeroA0, zeroA1, zeroA2, b1, b2, z1, z2)); }
};

}  // namespace drix

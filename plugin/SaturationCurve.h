#pragma once
// SoftSaturate inline, operation for operation, so that the sample loops can interleave neighbouring samples'
// library calls: w - atan(0.001 tanh(w^3) + 0.00001 tanh(w^2)) - 0.0001 atan(w^7). The render test holds it
// to the dsp function's bits.

#include <cmath>

namespace drix {

inline double SaturationCurve(double w)
{
  const double w2 = w * w;
  const double w3 = w2 * w;
  const double a = std::tanh(w3) * 0.001 + std::tanh(w2) * 0.00001;
  const double r = w - std::atan(a);
  const double w7 = w3 * w * w * w * w;  // left to right, each product rounded
  return r - std::atan(w7) * 0.0001;
}

}  // namespace drix

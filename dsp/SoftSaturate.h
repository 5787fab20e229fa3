#pragma once

#include <cmath>

// The saturation stage's curve at N points at once: for each w,
// w - atan(0.001 tanh(w^3) + 0.00001 tanh(w^2)) - 0.0001 atan(w^7).
// Within 0.0012 of the identity, monotonic, slightly asymmetric (the w^2
// term), finite for every finite input. The library calls go in rounds (every
// point's tanh(w^3), then tanh(w^2), atan(w^7), atan of the mix), so that no
// atan waits on the tanh calls just before it while independent calls could
// run; each point still sees the same operations in the same order. Inline, so
// that block loops can overlap the calls of neighbouring samples too.
template <int N>
inline void SoftSaturate(const double (&w)[N], double (&y)[N])
{
  double w2[N], w3[N], t3[N], t2[N], b[N];
#pragma GCC unroll 8
  for (int k = 0; k < N; ++k) {
    w2[k] = w[k] * w[k];
    w3[k] = w2[k] * w[k];
  }
#pragma GCC unroll 8
  for (int k = 0; k < N; ++k) t3[k] = std::tanh(w3[k]);
#pragma GCC unroll 8
  for (int k = 0; k < N; ++k) t2[k] = std::tanh(w2[k]);
#pragma GCC unroll 8
  for (int k = 0; k < N; ++k)
    b[k] = std::atan(w3[k] * w[k] * w[k] * w[k] * w[k]);  // w^7 left to right, each product rounded
#pragma GCC unroll 8
  for (int k = 0; k < N; ++k) {
    const double r = w[k] - std::atan(t3[k] * 0.001 + t2[k] * 0.00001);
    y[k] = r - b[k] * 0.0001;
  }
}

// The curve at one point.
inline double SoftSaturate(double w)
{
  const double in[1] = {w};
  double out[1];
  SoftSaturate(in, out);
  return out[0];
}

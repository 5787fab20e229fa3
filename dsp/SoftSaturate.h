#pragma once

#include <cmath>

// The saturation stage's curve: w - atan(0.001 tanh(w^3) + 0.00001 tanh(w^2))
// - 0.0001 atan(w^7). Within 0.0012 of the identity, monotonic, slightly
// asymmetric (the w^2 term), finite for every finite input. Inline, so that
// block loops can overlap the library calls of neighbouring samples.
inline double SoftSaturate(double w)
{
    const double w2 = w * w;
    const double w3 = w2 * w;
    const double a = std::tanh(w3) * 0.001 + std::tanh(w2) * 0.00001;
    const double r = w - std::atan(a);
    const double w7 = w3 * w * w * w * w; // left to right, each product rounded
    return r - std::atan(w7) * 0.0001;
}

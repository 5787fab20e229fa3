/*
 * The saturation curve at one point: every operation and rounding in the array form's order, so
 * results match.
 */
#include "dsp/SoftSaturate.h"

#include <cmath>

double SoftSaturate(double w)
{
    const double w2 = w * w;
    const double w3 = w2 * w;
    const double a = std::tanh(w3) * 0.001 + std::tanh(w2) * 0.00001;
    const double r = w - std::atan(a);
    const double w7 = w3 * w * w * w * w; // left to right, each product rounded
    return r - std::atan(w7) * 0.0001;
}

#pragma once

// The saturation stage's curve: w - atan(0.001 tanh(w^3) + 0.00001 tanh(w^2))
// - 0.0001 atan(w^7). Within 0.0012 of the identity, monotonic, slightly
// asymmetric (the w^2 term), finite for every finite input.
double SoftSaturate(double w);

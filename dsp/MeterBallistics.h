#pragma once

#include <cmath>

// Smooths the gain-reduction meter: a one-pole smoother reaching 99 % of a
// step in 0.3 s, aimed 1.25 % beyond the target in the direction of travel.
// The state belongs to the caller. sampleRate must be positive.
double MeterBallistics(double& state, double target, double sampleRate);

// The same in two halves, for callers that keep the coefficient while the rate
// stays: MeterBallistics(s, t, rate) is MeterBallisticsStep(s, t,
// MeterBallisticsCoef(rate)), bit for bit. The step is inline, for block loops.
double MeterBallisticsCoef(double sampleRate);

inline double MeterBallisticsStep(double& state, double target, double coef)
{
  double t = std::fabs(target);
  t = (t > state) ? t * 1.0125 : t * 0.9875;
  state = (state - t) * coef + t;
  return state;
}

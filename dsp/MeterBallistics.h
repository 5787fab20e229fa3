#pragma once

// Smooths the gain-reduction meter: a one-pole smoother reaching 99 % of a
// step in 0.3 s, aimed 1.25 % beyond the target in the direction of travel.
// The state belongs to the caller. sampleRate must be positive.
double MeterBallistics(double& state, double target, double sampleRate);

// The same in two halves, for callers that keep the coefficient while the rate
// stays: MeterBallistics(s, t, rate) is MeterBallisticsStep(s, t,
// MeterBallisticsCoef(rate)), bit for bit.
double MeterBallisticsCoef(double sampleRate);
double MeterBallisticsStep(double& state, double target, double coef);

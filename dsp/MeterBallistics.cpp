#include "dsp/MeterBallistics.h"

#include <cmath>

double MeterBallisticsCoef(double sampleRate)
{
  // 4.60517018599 is ln 100 to twelve digits: coef^(0.3 rate) = 0.01
  return std::exp(-4.60517018599 / (sampleRate * 0.3));
}

double MeterBallistics(double& state, double target, double sampleRate)
{
  return MeterBallisticsStep(state, target, MeterBallisticsCoef(sampleRate));
}

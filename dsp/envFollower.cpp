/*
 * Detector setup and its helpers: setup derives both coefficients by the caches' formula, then
 * invalidates the caches and restarts env and the hold count.
 */
#include "dsp/envFollower.h"

#include <cmath>
#include <cstdint>
#include <limits>

void envFollower::TimeCoefCache::recompute(double newMs, double newRate)
{
  coef = std::pow(0.01, 1.0 / ((newRate * newMs) * 0.001));
  ms = newMs;
  rate = newRate;
  valid = true;
}

int32_t envFollower::holdLength(double holdMs, double rate)
{
  // For example, 50 ms at 44100 Hz gives 0.05 × 44100, which is 2205 samples.
  const double samples = (holdMs / 1000.0) * rate;
  if (std::isnan(samples)) return 0;
  // The bounds are checked before the cast, since converting an out-of-range double to int32 is
  // undefined behaviour.
  if (samples >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (samples <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(samples);
}

envFollower::envFollower() { setup(0, 5.0, 50.0, 0.0, 44100.0); }

void envFollower::setup(int mode_, double attackMs, double releaseMs, double holdMs, double sampleRate_)
{
  mode = mode_;
  sampleRate = sampleRate_;
  attackCoef = std::pow(0.01, 1.0 / ((attackMs * sampleRate) * 0.001));
  releaseCoef = std::pow(0.01, 1.0 / ((releaseMs * sampleRate) * 0.001));
  // These coefficients did not come through the setters' caches: the next
  // setter call computes afresh.
  attackCache.valid = false;
  releaseCache.valid = false;
  env = 0.0;
  holdCounter = 0;
  holdSamples = holdLength(holdMs, sampleRate);
}

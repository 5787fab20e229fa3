#pragma once

#include <cmath>
#include <cstdint>

#include "dsp/SameBits.h"

// Peak envelope follower with separate attack and release coefficients and a
// hold time. Held by value and never destroyed through a base pointer, hence
// no virtual destructor; the audio path calls the operations directly
// (envFollower::process, qualified), never through the table.
class envFollower {
public:
  envFollower();
  ~envFollower() = default;

  // Sets the detector's mode, times and rate, and restarts it (env and the
  // hold count back to 0). Reset path: a host thread during initialisation,
  // or the audio thread before an over-long block; no allocation, no lock.
  virtual void setup(int mode, double attackMs, double releaseMs, double holdMs, double sampleRate);

  // Detector step on x; returns the new envelope. Audio thread.
  virtual double process(double x)
  {
    detect(std::fabs(x), env, holdCounter, holdSamples, attackCoef, releaseCoef);
    return env;
  }

  // The detector over n samples: input(i) gives sample i, output(i, env) takes the envelope after it. After
  // every sample the coefficients and hold length become the ones given (what setAttack, setRelease and setHold
  // with fixed times make them), so the first sample runs with the current ones. Audio thread; the state stays
  // in locals through the loop.
  template <class Input, class Output>
  void processBlock(int n, Input input, Output output, double attackAfter, double releaseAfter, int32_t holdAfter)
  {
    double e = env, attack = attackCoef, release = releaseCoef;
    int32_t counter = holdCounter, hold = holdSamples;
    for (int i = 0; i < n; ++i) {
      detect(std::fabs(input(i)), e, counter, hold, attack, release);
      output(i, e);
      attack = attackAfter;
      release = releaseAfter;
      hold = holdAfter;
    }
    env = e;
    holdCounter = counter;
    holdSamples = hold;
    attackCoef = attack;
    releaseCoef = release;
  }

  // Coefficient from a time and sampleRate. Block processing calls these
  // every sample with the same times, so each keeps the inputs and result
  // of its last pow and only recomputes when the time or the rate changed.
  void setAttack(double attackMs) { attackCoef = attackCoefFor(attackMs); }
  void setRelease(double releaseMs) { releaseCoef = releaseCoefFor(releaseMs); }
  void setHold(double holdMs) { holdSamples = holdSamplesFor(holdMs); }

  // What the setters would set, without setting it (the caches are filled).
  double attackCoefFor(double attackMs) { return attackCache.coefFor(attackMs, sampleRate); }
  double releaseCoefFor(double releaseMs) { return releaseCache.coefFor(releaseMs, sampleRate); }
  int32_t holdSamplesFor(double holdMs) const { return holdLength(holdMs, sampleRate); }

  // pow(0.01, 1 / ((rate * ms) * 0.001)): the per-sample coefficient that
  // covers 99 % of a step in `ms`. Bitwise equal inputs give the same pow,
  // so a hit returns exactly what pow would; the key is compared bitwise,
  // as +0 and -0 ms give the different coefficients 0 and +inf.
  struct TimeCoefCache {
    double ms = 0.0;
    double rate = 0.0;
    double coef = 0.0;
    bool valid = false;

    double coefFor(double newMs, double newRate)
    {
      if (!valid || !drix::SameBits(newMs, ms) || !drix::SameBits(newRate, rate)) recompute(newMs, newRate);
      return coef;
    }
    void recompute(double newMs, double newRate);
  };

  double attackCoef = 0.0;
  double releaseCoef = 0.0;
  double env = 0.0;
  double sampleRate = 44100.0;
  int32_t holdCounter = 0;
  int32_t holdSamples = 0;
  int32_t mode = 0;  // 0: absolute value, the only mode defined; others act as 0

  TimeCoefCache attackCache;
  TimeCoefCache releaseCache;

private:
  // one pole towards the rectified input a: env moves by (1 - coef) of the distance, attack while above the
  // envelope, release once the hold has run out
  static void detect(double a, double& env, int32_t& holdCounter, int32_t holdSamples, double attackCoef,
                     double releaseCoef)
  {
    if (a > env) {
      holdCounter = 0;
      env = (env - a) * attackCoef + a;
    } else if (holdCounter < holdSamples) {
      holdCounter = holdCounter + 1;
    } else {
      env = (env - a) * releaseCoef + a;
    }
  }

  // (holdMs / 1000) * rate truncated toward zero; NaN gives 0 and lengths
  // beyond int32 saturate instead of overflowing the conversion.
  static int32_t holdLength(double holdMs, double rate);
};

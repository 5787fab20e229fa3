/*
 * Checks a one-pole meter step that moves a state toward an aim and returns the new state. The aim
 * is the target's magnitude times 1.0125 when it exceeds the state, and times 0.9875 otherwise.
 * The coefficient is exp(-4.60517018599 / (rate * 0.3)). The tests pin the coefficient at host
 * rates, the fall time and the per-call crossing once the target is reached. They also check the
 * zero-rate jump, and that the split coefficient-and-step form agrees bit for bit.
 */
#include "dsp/MeterBallistics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// From state 1 towards target 0 the aim is 0, so one call leaves exactly coef.
double coefAt(double rate)
{
  double state = 1.0;
  return MeterBallistics(state, 0.0, rate);
}

TEST(MeterBallistics, CoefficientAtHostRates)
{
  struct Case {
    double rate, coef;
  };
  for (const Case c : {Case{44100, 0.999651975149}, Case{48000, 0.999680247647}, Case{96000, 0.999840111041}}) {
    EXPECT_NEAR(coefAt(c.rate), c.coef, 1e-12) << c.rate;
    // Exact equality, so the step must compute the coefficient in this very form, not merely a
    // value close to it.
    EXPECT_EQ(coefAt(c.rate), std::exp(-4.60517018599 / (c.rate * 0.3)));
  }
}

TEST(MeterBallistics, FallsTo1PercentIn300Milliseconds)
{
  double state = 1.0;
  // 14400 calls are 0.3 s at 48 kHz; toward an aim of 0 the state is 1 * coef^14400, which must
  // come to 0.01.
  for (int i = 0; i < 14400; ++i) MeterBallistics(state, 0.0, 48000.0);
  EXPECT_NEAR(state, 0.01, 1e-9);
}

TEST(MeterBallistics, OvershootsTheTargetThenSettlesFromAlternateSides)
{
  double state = 0.0;
  int calls = 0;
  // Rising toward 0.5 the aim is 0.50625, so the state passes 0.5 and the loop stops on the first
  // call above it; the call cap only stops a failing step from looping forever.
  while (state <= 0.5 && calls < 100000) {
    const double returned = MeterBallistics(state, 0.5, 48000.0);
    EXPECT_EQ(returned, state);
    ++calls;
  }
  EXPECT_EQ(calls, 13742);
  // Each call moves it by about (1 - coef) * 0.0125 * 0.5 = 2e-6 across the
  // target; the two-call cycle settles symmetric about it, within 1e-6.
  bool above = true;
  for (int i = 1; i <= 40000; ++i) {
    MeterBallistics(state, 0.5, 48000.0);
    ASSERT_NE(state > 0.5, above) << i;  // crosses every call
    above = state > 0.5;
    ASSERT_NEAR(state, 0.5, 2e-6) << i;
    if (i > 20000) {
      ASSERT_NEAR(state, 0.5, 1.001e-6) << i;
    }
  }
}

TEST(MeterBallistics, TargetActsAsItsMagnitude)
{
  for (double start : {0.0, 0.2, 0.3, 0.9}) {
    double a = start, b = start;
    EXPECT_EQ(MeterBallistics(a, -0.3, 44100.0), MeterBallistics(b, 0.3, 44100.0)) << start;
  }
}

TEST(MeterBallistics, TargetEqualToStateAimsLow)
{
  double state = 0.4;
  const double coef = coefAt(44100.0);
  MeterBallistics(state, 0.4, 44100.0);
  EXPECT_LT(state, 0.4);
  // With the state equal to the target the aim is 0.4 * 0.9875 = 0.395, so the state moves down.
  EXPECT_EQ(state, (0.4 - 0.4 * 0.9875) * coef + 0.4 * 0.9875);
}

TEST(MeterBallistics, ZeroRateJumpsToTheAim)
{
  double state = 0.0;
  EXPECT_EQ(MeterBallistics(state, 0.5, 0.0), 0.5 * 1.0125);
}

}  // namespace

namespace {

TEST(MeterBallistics, SplitFormMatchesBitForBit)
{
  for (double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
    const double coef = MeterBallisticsCoef(rate);
    double a = 1.0, b = 1.0;
    for (int i = 0; i < 20000; ++i) {
      // The target switches every 3000 calls between values near 0.25 and -0.6, so both rising and
      // falling aims and a negative target are covered.
      const double target = (i / 3000) % 2 == 0 ? 0.25 + 1e-5 * (i % 7) : -0.6;
      ASSERT_EQ(MeterBallistics(a, target, rate), MeterBallisticsStep(b, target, coef)) << i;
    }
  }
}

}  // namespace

/*
 * Checks the envelope follower, which tracks the input's magnitude in env. It holds a peak for
 * holdSamples calls and otherwise moves toward the input with the attack or release coefficient.
 * Each coefficient is 0.01^(1 / samples), so a time in ms covers 99% of a step in ms * rate / 1000
 * samples. setup sets the rate and the three times and zeroes env and the hold count. The setters
 * cache their pow result, and the cache tests require every coefficient to match an uncached pow
 * bit for bit.
 */
#include "dsp/envFollower.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "tests/dsp/LiteralDsp.h"

namespace {

namespace literal = drixtest::literal;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(envFollower, DefaultConstruction)
{
  envFollower e;
  EXPECT_NEAR(e.attackCoef, 0.979331458261, 1e-12);
  // 220.5 samples is 5 ms at 44100 Hz, so the default attack is 5 ms.
  EXPECT_EQ(e.attackCoef, std::pow(0.01, 1.0 / 220.5));
  EXPECT_NEAR(e.releaseCoef, 0.997913666869, 1e-12);
  EXPECT_EQ(e.env, 0.0);
  EXPECT_EQ(e.sampleRate, 44100.0);
  EXPECT_EQ(e.holdCounter, 0);
  EXPECT_EQ(e.holdSamples, 0);
  EXPECT_EQ(e.mode, 0);
}

struct CoefCase {
  double rate, ms;
  bool attack;
  double expected;
};

class TimeCoefficient : public testing::TestWithParam<CoefCase> {};

TEST_P(TimeCoefficient, SetterAtRate)
{
  const CoefCase c = GetParam();
  envFollower e;
  e.setup(0, 10.0, 100.0, 0.0, c.rate);
  if (c.attack)
    e.setAttack(c.ms);
  else
    e.setRelease(c.ms);
  EXPECT_NEAR(c.attack ? e.attackCoef : e.releaseCoef, c.expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeCoefficient,
                         testing::Values(CoefCase{48000, 4, true, 0.976300098963},
                                         CoefCase{48000, 400, false, 0.999760176148},
                                         CoefCase{44100, 5, true, 0.979331458261},
                                         CoefCase{44100, 50, false, 0.997913666869}, CoefCase{48000, 0, true, 0.0}));

TEST(envFollower, SetupCoefficientsAtTheResetTimes)
{
  struct Case {
    double rate, attack, release;
  };
  // These are setup's 10 ms attack and 100 ms release; at 48 kHz, 0.01^(1/480) = 0.990452.
  for (const Case c : {Case{48000, 0.990452, 0.999041}, Case{44100, 0.989612, 0.998956}}) {
    envFollower e;
    e.env = 0.5;
    e.holdCounter = 7;
    e.setup(0, 10.0, 100.0, 0.0, c.rate);
    EXPECT_NEAR(e.attackCoef, c.attack, 1e-6);
    EXPECT_NEAR(e.releaseCoef, c.release, 1e-6);
    EXPECT_EQ(e.env, 0.0);
    EXPECT_EQ(e.holdCounter, 0);
    EXPECT_EQ(e.sampleRate, c.rate);
  }
}

TEST(envFollower, AttackCovers99PercentInItsTime)
{
  envFollower e;
  e.setup(0, 4.0, 400.0, 0.0, 48000.0);
  // 4 ms at 48 kHz is 192 samples. Rising from 0 toward 1 the gap left is coef^n, which first
  // reaches 0.01 at n = 192.
  for (int i = 0; i < 191; ++i) e.process(1.0);
  EXPECT_LT(e.env, 0.99);
  e.process(1.0);  // 192 samples = 4 ms
  EXPECT_NEAR(e.env, 0.99, 1e-9);
}

TEST(envFollower, ZeroTimeJumpsToTheInput)
{
  envFollower e;
  e.setup(0, 0.0, 0.0, 0.0, 48000.0);
  // The envelope is the magnitude, and a zero release coefficient drops it straight to 0.2.
  EXPECT_EQ(e.process(-0.7), 0.7);
  EXPECT_EQ(e.process(0.2), 0.2);
}

TEST(envFollower, HoldKeepsTheEnvelopeThenReleases)
{
  envFollower e;
  e.setup(0, 0.0, 10.0, 0.0, 48000.0);
  e.holdSamples = 3;
  EXPECT_EQ(e.process(1.0), 1.0);
  for (int i = 1; i <= 3; ++i) {
    // Each held call counts holdCounter up and returns the peak unchanged.
    EXPECT_EQ(e.process(0.1), 1.0) << i;
    EXPECT_EQ(e.holdCounter, i);
  }
  const double released = e.process(0.1);
  // With the count at holdSamples, the release runs as (env - x) * coef + x, and the counter stays
  // at 3.
  EXPECT_EQ(released, (1.0 - 0.1) * e.releaseCoef + 0.1);
  EXPECT_EQ(e.holdCounter, 3);

  // A rise during the hold restarts the count.
  e.setup(0, 0.0, 10.0, 0.0, 48000.0);
  e.holdSamples = 3;
  e.process(0.5);
  e.process(0.1);
  e.process(0.1);
  EXPECT_EQ(e.holdCounter, 2);
  // 0.8 is above the held 0.5, so the count restarts from 0 and the new peak is held for three
  // more calls.
  e.process(0.8);
  EXPECT_EQ(e.holdCounter, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(e.process(0.0), 0.8);
  EXPECT_LT(e.process(0.0), 0.8);
}

TEST(envFollower, HoldLengthFromTime)
{
  struct Case {
    double ms, rate;
    int32_t expected;
  };
  // The hold length is ms * rate / 1000 truncated toward zero, e.g. 0.06 * 44.1 = 2.646 gives 2.
  // NaN gives 0, and out-of-range values clamp to the int32 limits.
  const Case cases[] = {
      {0.0, 48000, 0},
      {1.0, 48000, 48},
      {0.0625, 48000, 3},
      {0.06, 44100, 2},  // 2.646 truncated toward zero
      {-0.06, 44100, -2},
      {kNaN, 48000, 0},                                    // no defined count: no hold
      {1e12, 48000, std::numeric_limits<int32_t>::max()},  // saturates instead of overflowing
      {kInf, 48000, std::numeric_limits<int32_t>::max()},
      {-kInf, 48000, std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) {
    envFollower e;
    e.sampleRate = c.rate;
    e.setHold(c.ms);
    EXPECT_EQ(e.holdSamples, c.expected) << c.ms;
    // setup must derive the same count from its hold argument.
    e.setup(0, 5.0, 50.0, c.ms, c.rate);
    EXPECT_EQ(e.holdSamples, c.expected) << c.ms;
  }
}

TEST(envFollower, NonFiniteInputLeavesNaNUntilSetup)
{
  for (double bad : {kInf, -kInf, kNaN}) {
    envFollower e;
    e.setup(0, 4.0, 400.0, 0.0, 48000.0);
    e.process(0.5);
    // One non-finite input turns env into NaN, every later input keeps it NaN, and only setup
    // brings it back to 0.
    EXPECT_TRUE(std::isnan(e.process(bad))) << bad;
    for (double x : {0.0, 0.3, 2.0}) EXPECT_TRUE(std::isnan(e.process(x))) << bad;
    e.setup(0, 4.0, 400.0, 0.0, 48000.0);
    EXPECT_EQ(e.env, 0.0);
    EXPECT_GT(e.process(0.3), 0.0);
  }
}

// --- the setter cache --------------------------------------------------------

TEST(envFollowerCache, RepeatedSetterKeepsThePowValue)
{
  envFollower e;
  e.setup(0, 10.0, 100.0, 0.0, 48000.0);
  for (int i = 0; i < 5; ++i) {
    e.setAttack(4.0);
    e.setRelease(400.0);
    EXPECT_EQ(e.attackCoef, literal::timeCoef(48000.0, 4.0));
    EXPECT_EQ(e.releaseCoef, literal::timeCoef(48000.0, 400.0));
  }
}

TEST(envFollowerCache, SetupInvalidatesTheCache)
{
  envFollower e;
  e.setup(0, 10.0, 100.0, 0.0, 48000.0);
  e.setAttack(4.0);
  e.setRelease(400.0);
  // Only the rate differs from the cached entries, so a cache keyed on time alone would return the
  // 48 kHz values.
  e.setup(0, 4.0, 400.0, 0.0, 96000.0);  // new rate, times equal to the cached ones
  EXPECT_EQ(e.attackCoef, literal::timeCoef(96000.0, 4.0));
  e.setAttack(4.0);
  e.setRelease(400.0);
  EXPECT_EQ(e.attackCoef, literal::timeCoef(96000.0, 4.0));
  EXPECT_EQ(e.releaseCoef, literal::timeCoef(96000.0, 400.0));
  // back to the first rate with the same times
  e.setup(0, 10.0, 100.0, 0.0, 48000.0);
  EXPECT_EQ(e.attackCoef, literal::timeCoef(48000.0, 10.0));
  // setAttack(4) at 48 kHz must recompute rather than reuse the value last cached for 4 ms at 96
  // kHz.
  e.setAttack(4.0);
  EXPECT_EQ(e.attackCoef, literal::timeCoef(48000.0, 4.0));
}

TEST(envFollowerCache, DirectWritesOfRateAndCoefficientAreHonoured)
{
  envFollower e;
  e.setup(0, 10.0, 100.0, 0.0, 48000.0);
  e.setAttack(4.0);
  e.sampleRate = 44100.0;
  e.setAttack(4.0);
  EXPECT_EQ(e.attackCoef, literal::timeCoef(44100.0, 4.0));
  // A coefficient written by hand is replaced on the next setter call, even with the time
  // unchanged.
  e.attackCoef = 0.123;
  e.setAttack(4.0);
  EXPECT_EQ(e.attackCoef, literal::timeCoef(44100.0, 4.0));
}

TEST(envFollowerCache, SignedZeroAndNaNTimesAreDistinguished)
{
  envFollower e;
  e.setup(0, 10.0, 100.0, 0.0, 48000.0);
  // +0 gives 0.01^inf = 0. Since 0 and -0 compare equal but give different coefficients, the cache
  // must tell them apart.
  e.setAttack(0.0);
  EXPECT_EQ(e.attackCoef, 0.0);
  e.setAttack(-0.0);  // 1 / -0 is -inf: pow(0.01, -inf) = +inf
  EXPECT_EQ(e.attackCoef, literal::timeCoef(48000.0, -0.0));
  EXPECT_EQ(e.attackCoef, kInf);
  e.setAttack(0.0);
  EXPECT_EQ(e.attackCoef, 0.0);
  // A NaN time must give a NaN coefficient on each call, including the repeated one.
  e.setRelease(kNaN);
  EXPECT_TRUE(std::isnan(e.releaseCoef));
  e.setRelease(kNaN);
  EXPECT_TRUE(std::isnan(e.releaseCoef));
  e.setRelease(400.0);
  EXPECT_EQ(e.releaseCoef, literal::timeCoef(48000.0, 400.0));
}

// Random interleavings of setters, setup, direct rate writes and detector
// steps: each coefficient is bit for bit what an uncached pow gives.
TEST(envFollowerCache, MatchesUncachedPowOverRandomOperations)
{
  std::mt19937_64 rng(0xcace);
  std::uniform_int_distribution<int> op(0, 99);
  // Both zero rates are used only for direct writes. setup picks from the first five rates and the
  // first four times.
  const double rates[] = {44100.0, 48000.0, 88200.0, 96000.0, 22050.0, -0.0, 0.0};
  const double times[] = {4.0, 400.0, 10.0, 100.0, 0.0, -0.0, 0.5, 3.9999999999999996, kNaN, kInf};
  std::uniform_int_distribution<int> rateIdx(0, 6), timeIdx(0, 9);
  std::uniform_real_distribution<double> amp(-1.0, 1.0);
  envFollower e;
  literal::Compressor ref;
  for (int i = 0; i < 200000; ++i) {
    const int o = op(rng);
    if (o < 40) {
      const double t = times[timeIdx(rng)];
      e.setAttack(t);
      ref.setAttack(t);
    } else if (o < 80) {
      const double t = times[timeIdx(rng)];
      e.setRelease(t);
      ref.setRelease(t);
    } else if (o < 85) {
      const double r = rates[rateIdx(rng)];
      e.sampleRate = r;
      ref.sampleRate = r;
    } else if (o < 88) {
      const double r = rates[rateIdx(rng) % 5];
      const double at = times[timeIdx(rng) % 4], rt = times[timeIdx(rng) % 4];
      e.setup(0, at, rt, 0.0, r);
      ref.setup(0, at, rt, 0.0, r);
    } else {
      const double x = amp(rng);
      ASSERT_TRUE(literal::sameDouble(e.process(x), ref.detect(x))) << i;
    }
    ASSERT_TRUE(literal::sameDouble(e.attackCoef, ref.attackCoef)) << i;
    ASSERT_TRUE(literal::sameDouble(e.releaseCoef, ref.releaseCoef)) << i;
  }
}

}  // namespace

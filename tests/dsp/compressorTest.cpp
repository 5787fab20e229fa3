/*
 * Checks a compressor built on the envelope follower, whose envelope computeGainDb turns into a
 * gain in dB. The gain depends on a threshold, a knee of width -(threshold * kneeFactor), and a
 * slope of 1 - 1/ratio, or 1 when limiting. process then scales the input by that gain in linear
 * terms, and setters run the knee update only when the value differs. Most tests compare bit for
 * bit against the literal transcription, called per sample as detector, gain, then every setter.
 * The block forms are compared the same way, with sample i's settings taking effect after its
 * gain.
 */
#include "dsp/compressor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tests/dsp/LiteralDsp.h"

namespace {

namespace literal = drixtest::literal;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// This is ln(10) / 20, so exp(dB * kNeperPerDb) is 10^(dB / 20), the linear gain.
constexpr double kNeperPerDb = 0.1151292546497;

// An envelope whose level is `db` (to within rounding).
double envAtDb(double db) { return std::exp(db * (std::log(10.0) / 20.0)); }

// Every field of the two, bit for bit (NaN equal to NaN).
testing::AssertionResult SameState(const compressor& c, const literal::Compressor& ref)
{
  // Eleven doubles in matching order; sampleRate and limitFlag are not compared here.
  const double mine[] = {c.attackCoef, c.releaseCoef, c.env,     c.gainDb,   c.kneeFactor, c.ratio,
                         c.threshold,  c.kneeWidth,   c.kneeLow, c.kneeHigh, c.slope};
  const double theirs[] = {ref.attackCoef, ref.releaseCoef, ref.env,     ref.gainDb,   ref.kneeFactor, ref.ratio,
                           ref.threshold,  ref.kneeWidth,   ref.kneeLow, ref.kneeHigh, ref.slope};
  for (int f = 0; f < 11; ++f)
    if (!literal::sameDouble(mine[f], theirs[f])) return testing::AssertionFailure() << "field " << f;
  if (c.holdCounter != ref.holdCounter) return testing::AssertionFailure() << "holdCounter";
  if (c.holdSamples != ref.holdSamples) return testing::AssertionFailure() << "holdSamples";
  return testing::AssertionSuccess();
}

TEST(compressor, DefaultConstruction)
{
  compressor c;
  // These are 5 ms attack and 50 ms release at 44100 Hz, as the follower's coefficient cases show.
  EXPECT_NEAR(c.attackCoef, 0.979331458261, 1e-12);
  EXPECT_NEAR(c.releaseCoef, 0.997913666869, 1e-12);
  EXPECT_EQ(c.env, 0.0);
  EXPECT_EQ(c.sampleRate, 44100.0);
  EXPECT_EQ(c.holdSamples, 0);
  EXPECT_EQ(c.gainDb, 0.0);
  EXPECT_EQ(c.kneeFactor, 0.0);
  EXPECT_EQ(c.ratio, 4.0);
  EXPECT_EQ(c.threshold, 0.0);
  EXPECT_EQ(c.kneeWidth, 0.0);
  EXPECT_TRUE(std::signbit(c.kneeWidth));  // -0: no knee
  EXPECT_EQ(c.kneeLow, 0.0);
  EXPECT_EQ(c.kneeHigh, 0.0);
  EXPECT_EQ(c.slope, 0.75);
  EXPECT_EQ(c.limitFlag, 0);
}

TEST(compressor, KneeFollowsThresholdAndFactor)
{
  compressor c;
  c.setThreshold(-15.0);
  c.setKnee(0.3);
  // The width is -(-15 * 0.3) = 4.5, so the knee spans 2.25 dB on each side of the threshold, from
  // -17.25 to -12.75.
  EXPECT_NEAR(c.kneeWidth, 4.5, 1e-12);
  EXPECT_NEAR(c.kneeLow, -17.25, 1e-12);
  EXPECT_NEAR(c.kneeHigh, -12.75, 1e-12);
  EXPECT_EQ(c.kneeWidth, -(-15.0 * 0.3));
  EXPECT_EQ(c.kneeLow, -15.0 - c.kneeWidth * 0.5);
  EXPECT_EQ(c.kneeHigh, -15.0 + c.kneeWidth * 0.5);
}

struct GainCase {
  const char* name;
  double threshold, kneeFactor, ratio;
  int limit;
  double envDb, expectedDb;
  friend void PrintTo(const GainCase& c, std::ostream* os) { *os << c.name; }
};

class GainComputer : public testing::TestWithParam<GainCase> {};

TEST_P(GainComputer, GainForEnvelope)
{
  const GainCase g = GetParam();
  compressor c;
  c.setRatio(g.ratio);
  c.setThreshold(g.threshold);
  c.setKnee(g.kneeFactor);
  c.setLimit(g.limit);
  c.env = envAtDb(g.envDb);
  EXPECT_NEAR(c.computeGainDb(), g.expectedDb, 1e-9);
  // computeGainDb stores its result in gainDb, and a second call with nothing changed gives the
  // same bits.
  EXPECT_EQ(c.gainDb, c.computeGainDb());
  EXPECT_LE(c.gainDb, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GainComputer,
    testing::Values(GainCase{"AboveKnee", -15, 0.3, 4, 0, -6.0, -6.75},
                    GainCase{"InsideKneeAtThreshold", -15, 0.3, 4, 0, -15.0, -0.421875},
                    GainCase{"InsideKneeNearLowEdge", -15, 0.3, 4, 0, -17.0, -0.75 * 0.25 * 0.25 / 9.0},
                    GainCase{"BelowKnee", -15, 0.3, 4, 0, -20.0, 0.0},
                    GainCase{"AtUpperEdgeBothBranchesMeet", -15, 0.3, 4, 0, -12.75, -0.75 * 4.5 / 2.0},
                    GainCase{"HardKnee", -10, 0.0, 4, 0, -4.0, -4.5},
                    GainCase{"RatioOneNeverCompresses", -15, 0.3, 1, 0, 0.0, 0.0},
                    GainCase{"LimiterIgnoresRatio", -10, 0.3, 4, 1, -4.0, -6.0},
                    GainCase{"PositiveEnvelope", -15, 0.3, 4, 0, 6.0, -15.75}),
    [](const testing::TestParamInfo<GainCase>& info) { return std::string(info.param.name); });

TEST(compressor, CurveIsContinuousAndMonotonic)
{
  compressor c;
  c.setThreshold(-15.0);
  c.setKnee(0.3);
  double previous = 0.0;
  // A 0.001 dB step can move the gain by at most slope * 0.001 = 0.00075 dB, so a larger drop
  // would mean a jump at a knee edge.
  for (double db = -40.0; db <= 10.0; db += 0.001) {
    c.env = envAtDb(db);
    const double g = c.computeGainDb();
    EXPECT_LE(g, previous + 1e-12) << db;
    EXPECT_GT(g, previous - 0.001) << db;  // no jump at the knee edges
    previous = g;
  }
}

TEST(compressor, GainUsesTheRatioSetJustBefore)
{
  compressor c;
  c.setThreshold(-10.0);
  c.setRatio(2.0);
  c.env = envAtDb(0.0);
  // (-10 - 0) * 0.5 = -5: the slope follows the ratio at once, not on a later call.
  EXPECT_NEAR(c.computeGainDb(), -5.0, 1e-9);
  EXPECT_EQ(c.slope, 0.5);
}

TEST(compressor, SilenceAndNaNGiveNoGainChange)
{
  compressor c;
  c.setThreshold(-15.0);
  c.setKnee(0.3);
  c.env = 0.0;  // -inf dB
  // Both -inf dB and NaN must come out as exactly 0 dB rather than NaN.
  EXPECT_EQ(c.computeGainDb(), 0.0);
  c.env = kNaN;
  EXPECT_EQ(c.computeGainDb(), 0.0);
  c.setThreshold(0.0);
  c.setRatio(1.0);  // slope 0: (0 - -inf) * 0 is NaN
  c.env = 0.0;
  EXPECT_EQ(c.computeGainDb(), 0.0);
}

TEST(compressor, SettersChangeOnlyOnADifferentValue)
{
  compressor c;
  c.setThreshold(-0.0);  // -0 equals 0: nothing changes, the threshold stays +0
  EXPECT_FALSE(std::signbit(c.threshold));
  EXPECT_TRUE(std::signbit(c.kneeWidth));

  c.kneeWidth = 9.0;  // written directly, outside the invariant
  c.kneeLow = -1.0;
  // 4 is the default ratio, so no knee update runs and the hand-written fields survive.
  c.setRatio(4.0);
  EXPECT_EQ(c.kneeWidth, 9.0);
  EXPECT_EQ(c.kneeLow, -1.0);
  // 0 equals the default knee factor, so again nothing runs.
  c.setKnee(0.0);
  EXPECT_EQ(c.kneeWidth, 9.0);

  c.setRatio(2.0);  // a change runs the knee update
  EXPECT_EQ(c.ratio, 2.0);
  EXPECT_TRUE(std::signbit(c.kneeWidth));
  EXPECT_EQ(c.kneeLow, 0.0);

  c.setThreshold(kNaN);  // NaN differs from everything, even itself
  EXPECT_TRUE(std::isnan(c.kneeLow));
  c.setThreshold(-6.0);
  c.setKnee(0.5);
  EXPECT_EQ(c.kneeWidth, 3.0);
}

TEST(compressor, SetLimitRecomputesTheSlope)
{
  compressor c;
  c.setRatio(10.0);
  c.setLimit(1);
  // Limiting forces the slope to 1 whatever the ratio; turning it off gives back 1 - 1/10 = 0.9.
  EXPECT_EQ(c.slope, 1.0);
  c.setLimit(0);
  EXPECT_EQ(c.slope, 1.0 - 1.0 / 10.0);
}

TEST(compressor, SettersLeaveTheEnvelopeAlone)
{
  compressor c;
  // Attack 4 ms, release 400 ms, no hold, 48 kHz. With holdSamples 5, the two detector steps leave
  // a nonzero envelope and a hold count in progress.
  c.setup(0, 4.0, 400.0, 0.0, 48000.0);
  c.holdSamples = 5;
  c.envFollower::process(0.6);
  c.envFollower::process(0.1);
  const double env = c.env;
  const int32_t hold = c.holdCounter;
  c.setAttack(1.0);
  c.setRelease(2.0);
  c.setHold(3.0);
  c.setRatio(3.0);
  c.setThreshold(-3.0);
  c.setKnee(0.2);
  c.setLimit(1);
  EXPECT_EQ(c.env, env);
  EXPECT_EQ(c.holdCounter, hold);
}

TEST(compressor, SetupKeepsTheGainComputerSettings)
{
  compressor c;
  c.setRatio(8.0);
  c.setThreshold(-20.0);
  c.setKnee(0.3);
  // setup resets the detector and rate but leaves ratio, threshold and knee factor as they were.
  c.setup(0, 10.0, 100.0, 0.0, 96000.0);
  EXPECT_EQ(c.ratio, 8.0);
  EXPECT_EQ(c.threshold, -20.0);
  EXPECT_EQ(c.kneeFactor, 0.3);
  EXPECT_EQ(c.sampleRate, 96000.0);
}

TEST(compressor, ProcessAppliesTheLinearGain)
{
  compressor c;
  // Zero attack makes the envelope jump to |x| on the first call.
  c.setup(0, 0.0, 400.0, 0.0, 48000.0);
  c.setThreshold(-6.0);
  c.setRatio(2.0);
  // envelope jumps to 1.0 (0 dB): gain (-6 - 0) * 0.5 = -3 dB
  const double y = c.process(-1.0);
  EXPECT_NEAR(c.gainDb, -3.0, 1e-12);
  EXPECT_EQ(y, -1.0 * std::exp(c.gainDb * kNeperPerDb));

  c.gainDb = -6.0;
  EXPECT_NEAR(std::exp(c.gainDb * kNeperPerDb), 0.501187, 1e-6);
}

TEST(compressor, ProcessThroughTheBaseIsTheOverride)
{
  compressor c;
  c.setup(0, 0.0, 400.0, 0.0, 48000.0);
  c.setThreshold(-12.0);
  envFollower& base = c;
  // process is virtual: through the base reference it still returns the input scaled by the gain.
  // With an envelope near -0.9 dB over a -12 dB threshold, that gain is below 1.
  EXPECT_LT(base.process(0.9), 0.9);  // the compressor's gain, not the envelope
}

// The plug-in's per-sample pattern (detector, gain, then every setter) with
// occasional resets, against the literal transcription: every field bit for
// bit, non-finite side-chain values included.
TEST(compressor, MatchesLiteralInThePluginsCallPattern)
{
  std::mt19937_64 rng(0xc0de);
  std::uniform_real_distribution<double> amp(-1.5, 1.5);
  std::uniform_int_distribution<int> pick(0, 9999);
  const double depths[] = {0.0, 15.0, 7.5, 0.0, 30.0};
  const double rates[] = {44100.0, 48000.0, 96000.0};
  compressor c;
  literal::Compressor ref;
  // This sets the gain computer fields by hand to ratio 10, threshold 0, knee factor 10 and slope
  // 0.9. That is the same state restartGainComputer(10, 0, 10) gives in the last test.
  auto resetBoth = [&](double rate) {
    c.setup(0, 10.0, 100.0, 0.0, rate);
    ref.setup(0, 10.0, 100.0, 0.0, rate);
    c.gainDb = ref.gainDb = 0.0;
    c.kneeFactor = ref.kneeFactor = 10.0;
    c.ratio = ref.ratio = 10.0;
    c.threshold = ref.threshold = 0.0;
    c.kneeWidth = ref.kneeWidth = -0.0;
    c.kneeLow = ref.kneeLow = 0.0;
    c.kneeHigh = ref.kneeHigh = 0.0;
    c.slope = ref.slope = 0.9;
    c.limitFlag = ref.limitFlag = 0;
  };
  resetBoth(48000.0);
  double depth = 15.0;
  for (int i = 0; i < 300000; ++i) {
    const int p = pick(rng);
    // About one sample in 10000 resets at a cycled rate and one in 500 picks a new depth; depth 0
    // means ratio 1, so no compression.
    if (p == 0) resetBoth(rates[i % 3]);
    if (p < 20) depth = depths[p % 5];
    double x = amp(rng) * (1 + (i / 5000) % 4);
    if (p == 9999) x = kNaN;
    if (p == 9998) x = kInf;

    // Detector, then gain, then the setters: each sample's gain uses the settings applied after
    // the previous sample.
    c.envFollower::process(x);
    ref.detect(x);
    const double g = c.computeGainDb(), gr = ref.computeGainDb();
    ASSERT_TRUE(literal::sameDouble(g, gr)) << i;

    const double r = depth == 0.0 ? 1.0 : 4.0;
    c.setAttack(4.0);
    c.setRelease(400.0);
    c.setHold(0.0);
    c.setRatio(r);
    c.setThreshold(-depth);
    c.setKnee(0.3);
    c.setLimit(0);
    ref.setAttack(4.0);
    ref.setRelease(400.0);
    ref.setHold(0.0);
    ref.setRatio(r);
    ref.setThreshold(-depth);
    ref.setKnee(0.3);
    ref.setLimit(0);

    ASSERT_TRUE(SameState(c, ref)) << "sample " << i;
  }
}

// The block forms (processBlock, then computeGainDbBlock) over blocks of 1 to
// 32 samples against the literal transcription driven sample by sample: the
// same envelope, gain and fields, whether the settings hold through a block or
// change within it (depth, knee factor, limiting), non-finite inputs included.
TEST(compressor, BlockFormsMatchLiteralSampleBySample)
{
  struct Next {
    double ratio, thresholdDb, kneeFactor;
    int32_t limit;
  };
  std::mt19937_64 rng(0xb10c);
  std::uniform_real_distribution<double> amp(-1.5, 1.5);
  std::uniform_int_distribution<int> pick(0, 999), length(1, 32);
  const double depths[] = {0.0, 15.0, 7.5, 0.0, 30.0};
  compressor c;
  literal::Compressor ref;
  c.setup(0, 10.0, 100.0, 0.0, 48000.0);
  ref.setup(0, 10.0, 100.0, 0.0, 48000.0);
  Next now{4.0, -15.0, 0.3, 0};
  // Counts blocks whose settings hold and blocks where some change; both must exceed 1000 so each
  // path is exercised.
  int blocksHeld = 0, blocksChanging = 0;
  for (int block = 0; block < 20000; ++block) {
    const int n = length(rng);
    double x[32], envelopes[32], envDb[32], gains[32];
    Next next[32];
    bool changes = false;
    for (int i = 0; i < n; ++i) {
      const int p = pick(rng);
      if (p < 8) {
        // p < 8 changes the depth, p == 8 toggles the knee factor and p == 9 toggles limiting.
        // next[i] records the settings in force after sample i.
        now.ratio = depths[p % 5] == 0.0 ? 1.0 : 4.0;
        now.thresholdDb = -depths[p % 5];
      }
      if (p == 8) now.kneeFactor = now.kneeFactor == 0.3 ? 0.5 : 0.3;
      if (p == 9) now.limit = 1 - now.limit;
      changes |= p < 10;
      next[i] = now;
      x[i] = amp(rng) * (1 + (block / 500) % 4);
      if (p == 998) x[i] = std::numeric_limits<double>::quiet_NaN();
      if (p == 999) x[i] = kInf;
    }
    (changes ? blocksChanging : blocksHeld) += 1;

    // The coefficients are passed in, computed by the For helpers for the same times the
    // reference's setters use.
    c.processBlock(
        n, [&](int i) { return x[i]; }, [&](int i, double env) { envelopes[i] = env; }, c.attackCoefFor(4.0),
        c.releaseCoefFor(400.0), c.holdSamplesFor(0.0));
    for (int i = 0; i < n; ++i) envDb[i] = compressor::envelopeDb(envelopes[i]);
    // The lambda gives each sample's settings; as the reference loop below shows, sample i's gain
    // is computed before next[i] is applied.
    c.computeGainDbBlock(envDb, gains, n, [&](int i) {
      return compressor::Settings{next[i].ratio, next[i].thresholdDb, next[i].kneeFactor, next[i].limit};
    });

    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(literal::sameDouble(envelopes[i], ref.detect(x[i]))) << block << ":" << i;
      ASSERT_TRUE(literal::sameDouble(gains[i], ref.computeGainDb())) << block << ":" << i;
      ref.setAttack(4.0);
      ref.setRelease(400.0);
      ref.setHold(0.0);
      ref.setRatio(next[i].ratio);
      ref.setThreshold(next[i].thresholdDb);
      ref.setKnee(next[i].kneeFactor);
      ref.setLimit(next[i].limit);
    }
    ASSERT_TRUE(SameState(c, ref)) << "block " << block;
    ASSERT_EQ(c.limitFlag, ref.limitFlag);
  }
  EXPECT_GT(blocksHeld, 1000);
  EXPECT_GT(blocksChanging, 1000);
}

// The reset path's settings: every field as setting them one by one through
// the literal transcription's fields and knee update gives.
TEST(compressor, RestartGainComputerSetsTheSettingsWhateverTheyWere)
{
  compressor c;
  c.setRatio(4.0);
  c.setThreshold(-15.0);
  c.setKnee(0.3);
  c.setLimit(1);
  c.gainDb = -6.0;
  // Whatever ratio, threshold, knee, limiting and gain came before, the restart sets ratio 10,
  // threshold 0, knee factor 10, limiting off and gain 0 dB.
  c.restartGainComputer(10.0, 0.0, 10.0);
  literal::Compressor ref;
  ref.ratio = 10.0;
  ref.threshold = 0.0;
  ref.kneeFactor = 10.0;
  ref.kneeUpdate();
  ref.setLimit(0);
  const double mine[] = {c.gainDb, c.kneeFactor, c.ratio, c.threshold, c.kneeWidth, c.kneeLow, c.kneeHigh, c.slope};
  const double theirs[] = {0.0,           ref.kneeFactor, ref.ratio,    ref.threshold,
                           ref.kneeWidth, ref.kneeLow,    ref.kneeHigh, ref.slope};
  for (int f = 0; f < 8; ++f) EXPECT_TRUE(literal::sameDouble(mine[f], theirs[f])) << "field " << f;
  EXPECT_TRUE(std::signbit(c.kneeWidth)) << "-0: no knee";
  // 1 - 1/10 = 0.9, and kneeWidth is -(0 * 10) = -0.
  EXPECT_EQ(c.slope, 0.9);
  EXPECT_EQ(c.limitFlag, 0);
}

}  // namespace

// DRIX's render against the literal transcription of the chain, bit for bit, and the invariants that follow:
// the block size does not matter, and a non-finite input sample does not poison the chain.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/plugin/DrixProbe.h"
#include "tests/plugin/ReferenceChain.h"

namespace {

namespace reference = drixtest::reference;
using drixtest::DrixProbe;
using drixtest::TestSignal;

// The same rate goes to the plugin and the reference chain, so their coefficients agree.
constexpr double kRate = 48000.0;

// Compares bit patterns, which is stricter than ==: it separates +0 from -0 and matches a NaN only
// to the same NaN.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Goes through the host path for every parameter, so the plugin's clamping and rounding apply. The
// int fields are passed as doubles.
void Apply(DrixProbe& p, const reference::Settings& s)
{
  p.Set(kInput, s.inputDb);
  p.Set(kOutput, s.outputDb);
  p.Set(kCompression, s.compression);
  p.Set(kLowGain, s.lowDb);
  p.Set(kMidGain, s.midDb);
  p.Set(kMidFrequency, s.midKHz);
  p.Set(kHighGain, s.highDb);
  p.Set(kEqualizerIn, s.eqIn);
  p.Set(kCompressorIn, s.compIn);
  p.Set(kOversampling, s.oversampling);
}

// resetFirst resets both the plugin and the chain after the segment's settings are applied, before
// any of its frames.
struct Segment {
  int frames;
  reference::Settings settings;
  bool resetFirst = false;
};

struct ReferenceCase {
  const char* name;
  // The cycle runs on across segments, and a block is cut short at a segment's end.
  std::vector<int> blockSizes;  // cycled through
  std::vector<Segment> segments;
};

// Every gain is away from 0 dB and the compressor is active, so each section affects the output.
reference::Settings Full()
{
  reference::Settings s;
  s.inputDb = 7.3;
  s.outputDb = -2.2;
  s.compression = 10.0;
  s.lowDb = 4.5;
  s.midDb = -6.1;
  s.midKHz = 1.25;
  s.highDb = 3.3;
  return s;
}

reference::Settings With(reference::Settings s, int oversampling, int eqIn = 1, int compIn = 1)
{
  s.oversampling = oversampling;
  s.eqIn = eqIn;
  s.compIn = compIn;
  return s;
}

reference::Settings Compressing(double compression, double inputDb)
{
  reference::Settings s = Full();
  s.compression = compression;
  s.inputDb = inputDb;
  return s;
}

class MatchesTheLiteralChain : public ::testing::TestWithParam<ReferenceCase> {};

// The plugin and the chain get the same settings, resets and block cuts. Latency is compared after
// every block, and the samples and the internal state at the end.
TEST_P(MatchesTheLiteralChain, BitForBit)
{
  const ReferenceCase& c = GetParam();
  DrixProbe plugin;
  plugin.OnHostReset(kRate);
  reference::Chain chain(kRate);

  int total = 0;
  for (const Segment& s : c.segments) total += s.frames;
  const std::vector<double> inL = TestSignal(total, 0), inR = TestSignal(total, 1);
  std::vector<double> outL(total), outR(total), refL(total), refR(total);

  int pos = 0;
  size_t blockIndex = 0;
  for (const Segment& s : c.segments) {
    Apply(plugin, s.settings);
    chain.Apply(s.settings);
    if (s.resetFirst) {
      plugin.ResetDsp();
      chain.Reset();
    }
    for (int done = 0; done < s.frames;) {
      // In SwitchesBetweenBlocks, the cycle 100, 7, 64, 1, 250 covers 844 of the first 1000 frames
      // after two rounds. Then 100 and 7 reach 951, and 64 is cut to 49. The next segment starts
      // with 1.
      const int n = std::min(c.blockSizes[blockIndex++ % c.blockSizes.size()], s.frames - done);
      plugin.Render(&inL[pos], &inR[pos], &outL[pos], &outR[pos], n);
      chain.Render(&inL[pos], &inR[pos], &refL[pos], &refR[pos], n);
      ASSERT_EQ(plugin.GetLatency(), chain.latency) << "at " << pos;
      done += n;
      pos += n;
    }
  }
  int mismatches = 0;
  // At most five mismatches are reported, to keep a failing run readable.
  for (int i = 0; i < total && mismatches < 5; ++i)
    if (!SameBits(outL[i], refL[i]) || !SameBits(outR[i], refR[i])) {
      ADD_FAILURE() << "sample " << i << ": " << outL[i] << " / " << refL[i] << ", " << outR[i] << " / " << refR[i];
      ++mismatches;
    }
  EXPECT_TRUE(SameBits(plugin.meterValue.load(), chain.meterValue));
  EXPECT_TRUE(SameBits(plugin.meterState, chain.meterState));
  EXPECT_TRUE(SameBits(plugin.gainReductionDb, chain.gainReductionDb));
  EXPECT_TRUE(SameBits(plugin.comp.env, chain.comp.env));
  EXPECT_TRUE(SameBits(plugin.antiDenormal, chain.antiDenormal));
  // Only the left interpolator and decimator histories are compared; their contents depend on
  // every sample so far.
  for (int j = 0; j < HalfBandFir::kTaps; ++j)
    ASSERT_TRUE(SameBits(plugin.oversampleUpL.cell(j), chain.upL.cell(j))) << "interpolator cell " << j;
  for (int j = 0; j < HalfBandDecimator::kSpan; ++j)
    ASSERT_TRUE(SameBits(plugin.eqDecimatorL.cell(j), chain.decL.cell(j))) << "decimator cell " << j;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, MatchesTheLiteralChain,
    ::testing::Values(
        ReferenceCase{"Defaults", {512}, {{4096, reference::Settings{}}}},
        ReferenceCase{"FullOversamplingOff", {512}, {{4096, Full()}}},
        ReferenceCase{"FullOversamplingOn", {512}, {{4096, With(Full(), 1)}}},
        ReferenceCase{"SectionsOut", {333}, {{3000, With(Full(), 1, 0, 0)}}},
        ReferenceCase{"SwitchesBetweenBlocks",
                      {100, 7, 64, 1, 250},
                      {{1000, Full()},
                       {1000, With(Full(), 1)},
                       {500, With(Full(), 1, 0, 1)},
                       {700, With(Full(), 0, 1, 0)},
                       {800, With(Full(), 1, 1, 1), true},
                       {300, reference::Settings{}}}},
        // the compressor's settings move at the first sample after each change, within a sub-block or at its start
        ReferenceCase{"CompressionMovesBetweenBlocks",
                      {45, 32, 3, 97},
                      {{700, Compressing(10.0, 7.3)},
                       {600, Compressing(3.7, 12.0)},
                       {500, Compressing(0.0, 12.0)},
                       {800, Compressing(22.0, -3.0)},
                       {400, Compressing(30.0, 24.0)}}}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });

// The same stream in blocks of 1, 7, 64 and 512 frames, oversampling switched on and back off at a sample index
// that all four block sizes share, gives identical bits.
TEST(DrixRender, BlockSizeDoesNotChangeTheResult)
{
  // 3584 is divisible by 1, 7, 64 and 512, and kFrames = 10752 too, so every run ends on a full
  // block and the switches land at block starts.
  constexpr int kSwitchAt = 7 * 512;  // a multiple of every block size
  constexpr int kFrames = 3 * kSwitchAt;
  const std::vector<double> inL = TestSignal(kFrames, 0), inR = TestSignal(kFrames, 1);
  std::vector<std::vector<double>> results;
  for (int blockSize : {1, 7, 64, 512}) {
    DrixProbe p;
    p.OnHostReset(kRate);
    p.Set(kCompression, 12.0);
    p.Set(kMidGain, 5.0);
    p.Set(kInput, 4.0);
    std::vector<double> outL(kFrames), outR(kFrames);
    for (int pos = 0; pos < kFrames; pos += blockSize) {
      if (pos == kSwitchAt) p.Set(kOversampling, 1.0);
      if (pos == 2 * kSwitchAt) p.Set(kOversampling, 0.0);
      p.Render(&inL[pos], &inR[pos], &outL[pos], &outR[pos], blockSize);
    }
    // The right channel is appended to the left, so one comparison covers both.
    outL.insert(outL.end(), outR.begin(), outR.end());
    results.push_back(outL);
  }
  for (size_t r = 1; r < results.size(); ++r)
    for (size_t i = 0; i < results[0].size(); ++i)
      ASSERT_TRUE(SameBits(results[r][i], results[0][i])) << "block size case " << r << " sample " << i;
}

class NonFiniteInput : public ::testing::TestWithParam<double> {};

// One bad block, then a clean one: the bad samples enter as silence, so the output stays finite throughout and,
// once the filters have forgotten the gap, matches an instance that was fed silence in their place.
TEST_P(NonFiniteInput, EntersAsSilenceAndTheChainRunsOn)
{
  for (int oversampling : {0, 1}) {
    DrixProbe bad, clean;
    for (DrixProbe* p : {&bad, &clean}) {
      p->OnHostReset(kRate);
      p->Set(kCompression, 10.0);
      p->Set(kOversampling, oversampling);
    }
    constexpr int kBlock = 256;
    const std::vector<double> x = TestSignal(kBlock * 3, 0);
    std::vector<double> badL(x), badR(x), cleanL(x), cleanR(x);
    for (int i = kBlock; i < 2 * kBlock; ++i) {
      // Every third sample of the middle block is bad. The float maximum and -1e31 are finite but
      // beyond 1e30, which the chain's entry check also turns into 0.
      badL[i] = (i % 3 == 0) ? GetParam() : x[i];  // the left channel carries the bad samples
      cleanL[i] = (i % 3 == 0) ? 0.0 : x[i];
    }
    std::vector<double> outBadL(3 * kBlock), outBadR(3 * kBlock), outCleanL(3 * kBlock), outCleanR(3 * kBlock);
    for (int b = 0; b < 3; ++b) {
      const int at = b * kBlock;
      bad.Render(&badL[at], &badR[at], &outBadL[at], &outBadR[at], kBlock);
      clean.Render(&cleanL[at], &cleanR[at], &outCleanL[at], &outCleanR[at], kBlock);
    }
    for (int i = 0; i < 3 * kBlock; ++i) {
      ASSERT_TRUE(std::isfinite(outBadL[i]) && std::isfinite(outBadR[i])) << GetParam() << " at " << i;
      // The bad samples enter as exact zeros, so the two instances agree bit for bit at every
      // sample, not just after the gap.
      ASSERT_TRUE(SameBits(outBadL[i], outCleanL[i]) && SameBits(outBadR[i], outCleanR[i])) << i;
    }
    EXPECT_TRUE(std::isfinite(bad.comp.env));
    EXPECT_LT(bad.gainReductionDb, 0.0) << "the compressor still works";
  }
}

// Both signs of infinity, NaN and two finite values beyond the 1e30 limit, each run with
// oversampling off and on.
INSTANTIATE_TEST_SUITE_P(Values, NonFiniteInput,
                         ::testing::Values(std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity(),
                                           static_cast<double>(std::numeric_limits<float>::max()), -1e31));

}  // namespace

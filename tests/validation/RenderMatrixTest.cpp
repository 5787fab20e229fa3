// Check 2: one second of noise at every rate, block size and channel layout with every section switched in and
// oversampling on, and every switch combination at 48 kHz in blocks of 512. Check 8: silence after loud noise
// with every boost at maximum. Every output sample finite, none subnormal, |y| within the gains' bound.

#include <sstream>

#include "tests/host/ModuleSession.h"
#include "tests/validation/BlockRender.h"
#include "tests/validation/ValidationParams.h"

namespace {

using namespace drixtest;

// Seven rates times ten block sizes times two layouts make 140 cases per module, and the last rate
// is deliberately not a whole number of hertz.
constexpr double kRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 45678.9};
constexpr int32_t kBlocks[] = {1, 7, 17, 64, 511, 512, 513, 2027, 4096, 8192};
constexpr float kNoisePeak = 0.5f;

// Judges a finished render by its output summary and by the report's counters of unwritten
// samples, guard hits and input changes, each of which must be zero.
void ExpectCleanOutput(const ModuleUnderTest& module, const Settings& settings, const RenderReport& report,
                       double inputPeak)
{
  const SignalSummary summary = Summarise(report.output);
  // The bound comes from the settings passed in, not from the instance, so callers must pass
  // exactly the settings the instance was given for the check to mean anything.
  const double bound = module.outputBound(settings, inputPeak);
  EXPECT_EQ(summary.nonFinite, 0) << "non-finite output samples";
  EXPECT_EQ(summary.subnormal, 0) << "subnormal output samples";
  EXPECT_LE(summary.peak, bound) << "peak above the bound the gains allow";
  EXPECT_EQ(report.unwrittenSamples, 0);
  EXPECT_EQ(report.guardHits, 0);
  EXPECT_EQ(report.inputChanges, 0);
}

struct MatrixCase {
  const ModuleUnderTest* module;
  double rate;
  int32_t block;
  int channels;
};

// Cases run module, then rate, then block, then layout, with the layout varying fastest; with the
// two modules of ModulesUnderTest this gives 280 cases.
std::vector<MatrixCase> MatrixCases()
{
  std::vector<MatrixCase> cases;
  for (const auto& module : ModulesUnderTest()) {
    for (double rate : kRates) {
      for (int32_t block : kBlocks) {
        for (int channels : {1, 2}) cases.push_back({&module, rate, block, channels});
      }
    }
  }
  if (!kSanitized) return cases;
  // a stride prime to the table's periods, so the subset still meets every rate, block and layout
  std::vector<MatrixCase> strided;
  // Each module's 140 cases start at a multiple of 7, so each module keeps 20 cases at offsets 7k
  // for k = 0..19. Their remainders mod 20 cover every block and layout pair once, and their
  // rates, floor(7k/20), run through all seven.
  for (size_t i = 0; i < cases.size(); i += 7) strided.push_back(cases[i]);
  return strided;
}

std::string MatrixCaseName(const testing::TestParamInfo<MatrixCase>& info)
{
  std::ostringstream name;
  // The rate is written in tenths of a hertz and truncated to an integer so the name stays digits
  // only; for example, 44100 Hz becomes 441000dHz.
  name << info.param.module->name << '_' << static_cast<int64_t>(info.param.rate * 10) << "dHz_" << info.param.block
       << "frames_" << (info.param.channels == 1 ? "mono" : "stereo");
  return name.str();
}

class RenderMatrix : public testing::TestWithParam<MatrixCase> {};

TEST_P(RenderMatrix, OneSecondOfNoiseEverySectionIn)
{
  const MatrixCase& c = GetParam();
  SCOPED_TRACE("seed " + std::to_string(Seed()));
  ModuleSession session(c.module->path);
  auto instance = session.NewInstance(c.channels, c.rate, c.module->everySectionIn);
  // One second of input: the frame count is the rate cast down, so the fractional rate renders
  // 45678 frames.
  const Planar input = Noise(c.channels, static_cast<int64_t>(c.rate), Seed(), kNoisePeak);
  RenderOptions options;
  options.blockSizes = {c.block};
  ExpectCleanOutput(*c.module, c.module->everySectionIn, Render(*instance, input, options), kNoisePeak);
}

// the instance name says which table ran
#ifdef DRIX_VALIDATION_SANITIZED
INSTANTIATE_TEST_SUITE_P(StridedUnderSanitizer, RenderMatrix, testing::ValuesIn(MatrixCases()), MatrixCaseName);
#else
INSTANTIATE_TEST_SUITE_P(Full, RenderMatrix, testing::ValuesIn(MatrixCases()), MatrixCaseName);
#endif

using SwitchMatrix = ModuleTest;

// Drix has four switches and so 16 combinations, and the fixture has one switch and so two; each
// combination renders once in mono and once in stereo, each time on a fresh instance built with
// that combination.
TEST_P(SwitchMatrix, EverySwitchCombinationAt48kHzInBlocksOf512)
{
  ModuleSession session(UnderTest().path);
  for (const Settings& settings : SwitchCombinations(UnderTest(), UnderTest().everySectionIn)) {
    SCOPED_TRACE(Describe(settings));
    for (int channels : {1, 2}) {
      auto instance = session.NewInstance(channels, 48000.0, settings);
      const Planar input = Noise(channels, 48000, Seed() + 1, kNoisePeak);
      ExpectCleanOutput(UnderTest(), settings, Render(*instance, input), kNoisePeak);
    }
  }
}

DRIX_VALIDATE_EVERY_MODULE(SwitchMatrix);

class SilenceAfterNoise : public ModuleTest {
protected:
  void Run(double rate)
  {
    ModuleSession session(UnderTest().path);
    // The instance starts from its defaults, and only the boosts are then raised, so the bound is
    // computed from the boosts alone.
    auto instance = session.NewInstance(2, rate);
    const Settings boosts = EveryBoostAtMaximum(*instance, UnderTest());
    ApplySettings(*instance, boosts);
    const float loud = 0.9f;
    // Noise and then silence go through the same instance, so the filters carry the loud tail into
    // the silence. This is why the silent render is bounded by the loud peak and not by zero.
    ExpectCleanOutput(UnderTest(), boosts, Render(*instance, Noise(2, static_cast<int64_t>(rate), Seed() + 2, loud)),
                      loud);
    // At 192 kHz, twenty seconds of silence is 3,840,000 frames per channel.
    const RenderReport silence = Render(*instance, Silence(2, static_cast<int64_t>(20.0 * rate)));
    ExpectCleanOutput(UnderTest(), boosts, silence, loud);
  }
};

TEST_P(SilenceAfterNoise, TwentySecondsAt44100HzEveryBoostAtMaximumNoSubnormal) { Run(44100.0); }
TEST_P(SilenceAfterNoise, TwentySecondsAt192000HzEveryBoostAtMaximumNoSubnormal) { Run(192000.0); }

DRIX_VALIDATE_EVERY_MODULE(SilenceAfterNoise);

}  // namespace

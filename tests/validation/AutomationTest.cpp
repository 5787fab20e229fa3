// Check 9: while the audio thread renders, the host sets up to ten random parameters every 32 frames. The
// output stays finite and bounded, and the host reads back the value each parameter holds.

#include <atomic>
#include <random>
#include <thread>

#include "tests/host/ModuleSession.h"
#include "tests/validation/BlockRender.h"
#include "tests/validation/ValidationParams.h"

namespace {

using namespace drixtest;

constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 32;

using AutomationFuzz = ModuleTest;

TEST_P(AutomationFuzz, RandomParametersEvery32FramesWhileAudioRuns)
{
  ModuleSession session(UnderTest().path);
  auto instance = session.NewInstance(2, kRate);
  const auto parameters = instance->Parameters();
  ASSERT_FALSE(parameters.empty());
  const int64_t frames = kSanitized ? static_cast<int64_t>(kRate / 4) : static_cast<int64_t>(kRate);
  const Planar input = Noise(2, frames, Seed() + 11);

  // Lockstep with overlap: the host's turn k runs while the audio thread renders block k, and block k + 1 waits
  // until turn k - 1 is done, so every 32 frames get their changes whatever the two threads' speeds.
  std::atomic<int64_t> blocksStarted{0};
  std::atomic<int64_t> turnsDone{0};
  std::atomic<bool> finished{false};
  RenderReport report;
  std::thread audio([&] {
    RenderOptions options;
    options.blockSizes = {kBlock};
    options.beforeBlock = [&](int64_t, int32_t) {
      const int64_t block = blocksStarted.load(std::memory_order_relaxed);
      while (turnsDone.load(std::memory_order_acquire) + 1 < block) std::this_thread::yield();
      blocksStarted.store(block + 1, std::memory_order_release);
    };
    report = Render(*instance, input, options);
    finished.store(true, std::memory_order_release);
  });

  std::mt19937 random(Seed() + 12);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> howMany(1, 10);
  std::uniform_int_distribution<size_t> which(0, parameters.size() - 1);
  int64_t seen = 0;
  int64_t mismatches = 0;
  int64_t updates = 0;
  while (!finished.load(std::memory_order_acquire)) {
    if (blocksStarted.load(std::memory_order_acquire) == seen) {
      std::this_thread::yield();
      continue;
    }
    ++seen;
    for (int n = howMany(random); n > 0; --n) {
      const auto& parameter = parameters[which(random)];
      const double normalized = unit(random);
      instance->Apply(parameter.id, normalized);
      ++updates;
      // what the host should read back: the value the normalised one stands for, constrained
      double value = 0.0, expected = 0.0;
      ASSERT_EQ(instance->Effect().GetParameterValueFromNormalized(parameter.id.c_str(), normalized, &value),
                AAX_SUCCESS);
      ASSERT_EQ(instance->Effect().GetParameterNormalizedFromValue(parameter.id.c_str(), value, &expected),
                AAX_SUCCESS);
      const double held = instance->NormalizedValue(parameter.id);
      if (held != expected) {
        ++mismatches;
        ADD_FAILURE() << parameter.name << " set to " << normalized << " reads back " << held << ", expected "
                      << expected;
      }
    }
    instance->Pump();
    turnsDone.store(seen, std::memory_order_release);
  }
  audio.join();

  // the audio thread never waits for the turns of its last two blocks
  EXPECT_GE(seen, static_cast<int64_t>(frames / kBlock) - 2) << "host turns that missed their block";
  EXPECT_GT(updates, 0);
  EXPECT_EQ(mismatches, 0);
  const SignalSummary summary = Summarise(report.output);
  EXPECT_EQ(summary.nonFinite, 0);
  EXPECT_EQ(summary.subnormal, 0);
  EXPECT_LE(summary.peak, UnderTest().outputBound(EveryBoostAtMaximum(*instance, UnderTest()), 0.5) *
                              UnderTest().changeTransientFactor);
  EXPECT_EQ(report.unwrittenSamples, 0);
  EXPECT_EQ(report.guardHits, 0);
}

DRIX_VALIDATE_EVERY_MODULE(AutomationFuzz);

}  // namespace

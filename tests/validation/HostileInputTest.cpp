// Check 7: one block of hostile input on the left channel (NaN, infinities, huge values, full-scale DC), then
// normal audio. The output must be finite at once and from then on, on both channels.

#include <cmath>
#include <limits>

#include "tests/host/ModuleSession.h"
#include "tests/validation/BlockRender.h"
#include "tests/validation/ValidationParams.h"

namespace {

using namespace drixtest;

struct HostileCase {
  const char* name;
  float value;  // every sample of the block; 0 means alternating +-1e6
};

const HostileCase kHostile[] = {
    {"NaN", std::numeric_limits<float>::quiet_NaN()},
    {"PlusInfinity", std::numeric_limits<float>::infinity()},
    {"MinusInfinity", -std::numeric_limits<float>::infinity()},
    {"PlusMinusOneMillion", 0.0f},
    {"FullScaleDC", 1.0f},
};

constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 512;

using HostileInput = ModuleTest;

TEST_P(HostileInput, OneBadBlockThenNormalAudioStaysFiniteOnBothChannels)
{
  if (!UnderTest().cleansHostileInput) GTEST_SKIP() << UnderTest().name << " passes its input through unchecked";
  ModuleSession session(UnderTest().path);
  for (const HostileCase& hostile : kHostile) {
    SCOPED_TRACE(hostile.name);
    auto instance = session.NewInstance(2, kRate, UnderTest().everySectionIn);
    Render(*instance, Noise(2, 4096, Seed() + 8));

    Planar bad = Noise(2, kBlock, Seed() + 9);
    for (int32_t i = 0; i < kBlock; ++i) {
      bad[0][static_cast<size_t>(i)] = hostile.value != 0.0f ? hostile.value : (i % 2 ? 1e6f : -1e6f);
    }
    const RenderReport during = Render(*instance, bad);
    const RenderReport afterwards = Render(*instance, Noise(2, static_cast<int64_t>(kRate), Seed() + 10));

    for (int channel : {0, 1}) {
      SCOPED_TRACE(channel == 0 ? "left (fed the bad block)" : "right (fed normal audio)");
      EXPECT_EQ(Summarise(during.output[static_cast<size_t>(channel)]).nonFinite, 0) << "during the bad block";
      const SignalSummary after = Summarise(afterwards.output[static_cast<size_t>(channel)]);
      EXPECT_EQ(after.nonFinite, 0) << "non-finite samples in the second of normal audio after it";
      EXPECT_EQ(after.subnormal, 0);
    }
  }
}

DRIX_VALIDATE_EVERY_MODULE(HostileInput);

}  // namespace

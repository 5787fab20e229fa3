// Check 12: the state record through the chunk calls. Save, load, save gives the same bytes; a fresh instance
// loaded from a saved chunk renders bit-identical audio; every truncated prefix and megabytes of random bytes
// load without harm, leaving every parameter within range; loading while the audio thread renders is safe.
// Runs once the module answers the chunk calls with its 'DRX1' record.

#include <atomic>
#include <random>
#include <thread>

#include "tests/host/ModuleSession.h"
#include "tests/validation/BlockRender.h"
#include "tests/validation/ChunkIO.h"
#include "tests/validation/ValidationParams.h"

namespace {

using namespace drixtest;

// Every instance in these tests runs at this one rate, so a chunk saved from one instance is
// always loaded into an instance at the same rate.
constexpr double kRate = 48000.0;

class StateRecord : public ModuleTest {
protected:
  // The skip in SetUp skips the whole test body. The probe instance ends with SetUp, while the
  // session stays alive for the test.
  void SetUp() override
  {
    mSession = std::make_unique<ModuleSession>(UnderTest().path);
    auto probe = mSession->NewInstance(2, kRate);
    if (!HasStateChunk(*probe)) {
      GTEST_SKIP() << UnderTest().name << " does not answer the chunk calls with a 'DRX1' state record";
    }
  }
  std::unique_ptr<ModuleSession> mSession;
};

// A chunk saved with every section in is loaded into a default instance. Saving again must give
// the same bytes, CompareActiveChunk must call the result equal, and reloading the chunk into the
// original must leave its own save unchanged.
TEST_P(StateRecord, SaveLoadSaveIsByteIdentical)
{
  auto original = mSession->NewInstance(2, kRate, UnderTest().everySectionIn);
  const Bytes saved = SaveChunk(*original, kStateChunkID);
  ASSERT_FALSE(saved.empty());
  auto loaded = mSession->NewInstance(2, kRate);
  ASSERT_EQ(LoadChunk(*loaded, kStateChunkID, saved), AAX_SUCCESS);
  EXPECT_EQ(SaveChunk(*loaded, kStateChunkID), saved);
  AAX_SPlugInChunk chunk{static_cast<int32_t>(saved.size()), kStateChunkID, const_cast<uint8_t*>(saved.data())};
  int32_t isEqual = 0;
  ASSERT_EQ(loaded->Effect().CompareActiveChunk(&chunk, static_cast<uint32_t>(saved.size()), &isEqual), AAX_SUCCESS);
  EXPECT_NE(isEqual, 0) << "the loaded instance does not compare equal to the chunk it loaded";
  ASSERT_EQ(LoadChunk(*original, kStateChunkID, saved), AAX_SUCCESS);
  EXPECT_EQ(SaveChunk(*original, kStateChunkID), saved);
}

TEST_P(StateRecord, FreshInstanceLoadedFromAChunkRendersBitIdentically)
{
  for (const Settings& settings : SwitchCombinations(UnderTest(), UnderTest().everySectionIn)) {
    SCOPED_TRACE(Describe(settings));
    auto original = mSession->NewInstance(2, kRate, settings);
    auto loaded = mSession->NewInstance(2, kRate);
    // The loaded instance starts from defaults, so any difference in its render can only come from
    // what the chunk failed to restore.
    ASSERT_EQ(LoadChunk(*loaded, kStateChunkID, SaveChunk(*original, kStateChunkID)), AAX_SUCCESS);
    // the host keeps the master bypass itself, outside the plug-in's chunk
    if (settings.count("Master Bypass")) ApplySettings(*loaded, {{"Master Bypass", settings.at("Master Bypass")}});
    const Planar input = Noise(2, 24000, Seed() + 14);
    // A result of -1 is required, meaning the two half-second renders must not differ in any
    // sample.
    EXPECT_EQ(FirstDifference(Render(*original, input).output, Render(*loaded, input).output), -1);
  }
}

TEST_P(StateRecord, EveryTruncatedPrefixLoadsWithParametersInRange)
{
  auto original = mSession->NewInstance(2, kRate);
  // Every boost is set to its maximum so the record holds values far from the defaults.
  ApplySettings(*original, EveryBoostAtMaximum(*original, UnderTest()));
  const Bytes saved = SaveChunk(*original, kStateChunkID);
  // Lengths run from 0, the empty chunk, up to and including the whole record, and each length is
  // loaded into a fresh instance. The load result is ignored, because only parameter ranges and
  // finite output are required.
  for (size_t length = 0; length <= saved.size(); ++length) {
    SCOPED_TRACE("prefix of " + std::to_string(length) + " bytes");
    auto instance = mSession->NewInstance(2, kRate);
    LoadChunk(*instance, kStateChunkID, Bytes(saved.begin(), saved.begin() + static_cast<ptrdiff_t>(length)));
    EXPECT_EQ(FirstParameterOutOfRange(*instance), "");
    EXPECT_EQ(Summarise(Render(*instance, Noise(2, 512, Seed() + 15)).output).nonFinite, 0);
  }
}

TEST_P(StateRecord, ThreeMegabytesOfRandomBytesLoadWithParametersInRange)
{
  // All three rounds load into one instance, so whatever state a bad load leaves behind meets the
  // next load. Each round is 1,048,576 bytes, keeping the low byte of each 32-bit draw.
  std::mt19937 random(Seed() + 16);
  auto instance = mSession->NewInstance(2, kRate);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Bytes garbage(1 << 20);
    for (auto& byte : garbage) byte = static_cast<uint8_t>(random());
    LoadChunk(*instance, kStateChunkID, garbage);
    EXPECT_EQ(FirstParameterOutOfRange(*instance), "");
    EXPECT_EQ(Summarise(Render(*instance, Noise(2, 2048, Seed() + 17)).output).nonFinite, 0);
  }
}

TEST_P(StateRecord, SetChunkFromASecondThreadWhileAudioRuns)
{
  auto instance = mSession->NewInstance(2, kRate);
  // The instances a and b only supply two different records to alternate between: one with every
  // section in, and one with every boost at maximum.
  auto a = mSession->NewInstance(2, kRate, UnderTest().everySectionIn);
  auto b = mSession->NewInstance(2, kRate);
  ApplySettings(*b, EveryBoostAtMaximum(*b, UnderTest()));
  const Bytes chunks[] = {SaveChunk(*a, kStateChunkID), SaveChunk(*b, kStateChunkID)};
  std::atomic<bool> finished{false};
  // The render starts only after the first load, so that on a busy machine at least one load meets it running.
  std::atomic<bool> loading{false};
  RenderReport report;
  std::thread audio([&] {
    while (!loading.load(std::memory_order_acquire)) std::this_thread::yield();
    RenderOptions options;
    options.blockSizes = {64};
    report = Render(*instance, Noise(2, kSanitized ? 12000 : 48000, Seed() + 18), options);
    finished.store(true, std::memory_order_release);
  });
  int loads = 0;
  while (!finished.load(std::memory_order_acquire)) {
    // The loads continue until the render ends. The loading flag is set only after the first load
    // has returned, so the audio thread cannot start before at least one load.
    EXPECT_EQ(LoadChunk(*instance, kStateChunkID, chunks[loads++ % 2]), AAX_SUCCESS);
    loading.store(true, std::memory_order_release);
  }
  audio.join();
  EXPECT_GT(loads, 0);
  const SignalSummary summary = Summarise(report.output);
  EXPECT_EQ(summary.nonFinite, 0);
  // The render sees settings switch between the two records, so the bound for every boost at
  // maximum with a 0.5 peak is widened by the module's change transient factor, which is about 251
  // for Drix (48 dB).
  EXPECT_LE(summary.peak, UnderTest().outputBound(EveryBoostAtMaximum(*instance, UnderTest()), 0.5) *
                              UnderTest().changeTransientFactor);
  EXPECT_EQ(FirstParameterOutOfRange(*instance), "");
}

DRIX_VALIDATE_EVERY_MODULE(StateRecord);

}  // namespace

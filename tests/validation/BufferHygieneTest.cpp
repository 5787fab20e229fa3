// Checks 3 to 6: the buffer contract (every output written, guards and inputs untouched, in place equal to out
// of place), block-split invariance, zero-length blocks and a block longer than any before.

#include <random>

#include "tests/host/ModuleSession.h"
#include "tests/validation/BlockRender.h"
#include "tests/validation/ValidationParams.h"

namespace {

using namespace drixtest;

constexpr double kRate = 48000.0;
constexpr int64_t kFrames = 48000;

// Out-of-place reports only, since in place Render counts no input changes and sets no markers.
void ExpectHygiene(const RenderReport& report)
{
  EXPECT_EQ(report.unwrittenSamples, 0) << "output samples left unwritten";
  EXPECT_EQ(report.guardHits, 0) << "writes outside the buffers";
  EXPECT_EQ(report.inputChanges, 0) << "input samples changed";
}

// b must have at least as many channels as a.
Planar Concatenate(const Planar& a, const Planar& b)
{
  Planar joined = a;
  for (size_t c = 0; c < joined.size(); ++c) joined[c].insert(joined[c].end(), b[c].begin(), b[c].end());
  return joined;
}

// Frames from begin up to end, end not included, on every channel.
Planar Slice(const Planar& audio, int64_t begin, int64_t end)
{
  Planar part;
  for (const auto& channel : audio) part.emplace_back(channel.begin() + begin, channel.begin() + end);
  return part;
}

using BufferHygiene = ModuleTest;

TEST_P(BufferHygiene, InPlaceEqualsOutOfPlaceEveryLayoutAndSwitchCombination)
{
  ModuleSession session(UnderTest().path);
  for (const Settings& settings : SwitchCombinations(UnderTest(), UnderTest().everySectionIn)) {
    SCOPED_TRACE(Describe(settings));
    for (int channels : {1, 2}) {
      // kFrames / 4 = 12000 frames. The table below sums to 1041, so 11 rounds cover 11451 frames,
      // then blocks of 511, 17 and 21.
      const Planar input = Noise(channels, kFrames / 4, Seed() + 3);
      RenderOptions outOfPlace;
      outOfPlace.blockSizes = {511, 17, 512, 1};
      RenderOptions inPlace = outOfPlace;
      inPlace.inPlace = true;
      auto a = session.NewInstance(channels, kRate, settings);
      // Two fresh instances, so neither run's state carries into the other.
      auto b = session.NewInstance(channels, kRate, settings);
      const RenderReport separate = Render(*a, input, outOfPlace);
      const RenderReport shared = Render(*b, input, inPlace);
      ExpectHygiene(separate);
      // In place, only the guards can be checked (see Render).
      EXPECT_EQ(shared.guardHits, 0);
      EXPECT_EQ(FirstDifference(separate.output, shared.output), -1) << "first differing frame";
    }
  }
}

TEST_P(BufferHygiene, RandomBlocksOfZeroTo512FramesAreBitIdenticalToBlocksOf512)
{
  ModuleSession session(UnderTest().path);
  std::mt19937 random(Seed() + 4);
  // Zero is included, so the random table also sends zero-length blocks.
  std::uniform_int_distribution<int32_t> size(0, 512);
  for (const Settings& settings : SwitchCombinations(UnderTest(), UnderTest().everySectionIn)) {
    SCOPED_TRACE(Describe(settings));
    const Planar input = Noise(2, kFrames, Seed() + 5);
    RenderOptions randomBlocks;
    randomBlocks.blockSizes.clear();
    for (int i = 0; i < 4096; ++i) randomBlocks.blockSizes.push_back(size(random));
    auto reference = session.NewInstance(2, kRate, settings);
    auto split = session.NewInstance(2, kRate, settings);
    // Default options: blocks of 512.
    const RenderReport whole = Render(*reference, input);
    const RenderReport pieces = Render(*split, input, randomBlocks);
    ExpectHygiene(pieces);
    EXPECT_EQ(FirstDifference(whole.output, pieces.output), -1) << "first differing frame";
  }
}

TEST_P(BufferHygiene, ZeroLengthBlockAfterASwitchWritesNothingMovesNothingReportsLatency)
{
  ModuleSession session(UnderTest().path);
  const Planar input = Noise(2, 8192, Seed() + 6);
  for (const Settings& before : SwitchCombinations(UnderTest(), UnderTest().everySectionIn)) {
    for (const std::string& flipped : UnderTest().switches) {
      Settings after = before;
      // 1.0 minus the value turns 0 into 1 and 1 into 0.
      after[flipped] = 1.0 - before.at(flipped);
      SCOPED_TRACE(Describe(before) + "then " + flipped + "=" + std::to_string(after[flipped]));
      auto reference = session.NewInstance(2, kRate, before);
      auto zeroed = session.NewInstance(2, kRate, before);

      // The reference gets the new settings between two halves, with no empty call in between.
      const Planar first = Render(*reference, Slice(input, 0, 4096)).output;
      ApplySettings(*reference, after);
      const Planar second = Render(*reference, Slice(input, 4096, 8192)).output;

      const Planar firstZ = Render(*zeroed, Slice(input, 0, 4096)).output;
      ApplySettings(*zeroed, after);
      // Zero frames make Render issue exactly one zero-length call.
      const RenderReport empty = Render(*zeroed, Silence(2, 0));
      EXPECT_EQ(empty.guardHits, 0) << "a zero-length block wrote into the buffers";
      // ASSERT, as the comparisons below only mean something if exactly one empty call happened.
      ASSERT_EQ(empty.blockFrames, std::vector<int32_t>{0});
      // Read after the empty call and before any audio, so the new switches' latency must already
      // be reported.
      const int32_t pendingLatency = zeroed->Latency();
      const Planar secondZ = Render(*zeroed, Slice(input, 4096, 8192)).output;

      EXPECT_EQ(pendingLatency, reference->Latency()) << "the latency of the new switches was not reported";
      EXPECT_EQ(FirstDifference(Concatenate(first, second), Concatenate(firstZ, secondZ)), -1)
          << "a zero-length block moved the state";
    }
  }
}

TEST_P(BufferHygiene, LongerBlockMidStreamResetsAndStaysCleanAndDeterministic)
{
  ModuleSession session(UnderTest().path);
  const Settings& settings = UnderTest().everySectionIn;
  const Planar input = Noise(2, 2 * kFrames, Seed() + 7);
  // 40 blocks of 512 = 20480, the frame where the long block begins.
  constexpr int64_t kLongAt = 512 * 40;
  RenderOptions steady;
  auto c = session.NewInstance(2, kRate, settings);
  // Reference run: blocks of 512 from start to end.
  const RenderReport steadyRun = Render(*c, input, steady);
  // 513 is just one frame over the earlier blocks; 32768 is far over.
  for (int32_t longBlock : {513, 8192, 32768}) {
    SCOPED_TRACE("a block of " + std::to_string(longBlock) + " frames after blocks of 512");
    RenderOptions withLongBlock;
    withLongBlock.blockSizes.assign(40, 512);
    withLongBlock.blockSizes.push_back(longBlock);
    // The table repeats over the 96000 frames, but only its first long block is longer than every
    // block before it.
    withLongBlock.blockSizes.push_back(512);
    auto a = session.NewInstance(2, kRate, settings);
    auto b = session.NewInstance(2, kRate, settings);
    const RenderReport longOnce = Render(*a, input, withLongBlock);
    const RenderReport longAgain = Render(*b, input, withLongBlock);
    ExpectHygiene(longOnce);
    const SignalSummary summary = Summarise(longOnce.output);
    EXPECT_EQ(summary.nonFinite, 0);
    EXPECT_EQ(summary.subnormal, 0);
    // 0.5 is Noise's default peak.
    EXPECT_LE(summary.peak, UnderTest().outputBound(settings, 0.5));
    EXPECT_TRUE(BitIdentical(longOnce.output, longAgain.output)) << "the same calls gave different output";
    const int64_t firstDifference = FirstDifference(steadyRun.output, longOnce.output);
    if (UnderTest().isDrix) {
      // the reset clears the saturation stage's half-band filters, which hold the recent signal
      EXPECT_GE(firstDifference, kLongAt) << "output changed before the longer block";
      EXPECT_NE(firstDifference, -1) << "no reset before the block longer than any before";
    } else {
      EXPECT_EQ(firstDifference, -1) << "the fixture has nothing to reset";
    }
  }
}

DRIX_VALIDATE_EVERY_MODULE(BufferHygiene);

}  // namespace

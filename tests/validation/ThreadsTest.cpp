// Check 13 (meant for the ThreadSanitizer build, run in every build): 500 blocks while one thread sets every
// parameter, another gets and sets the chunk and the creating thread serves the timers that read the meter; and
// eight instances rendering at once on eight threads, each identical to its render alone.

#include <atomic>
#include <thread>

#include "tests/host/ModuleSession.h"
#include "tests/validation/BlockRender.h"
#include "tests/validation/ChunkIO.h"
#include "tests/validation/ValidationParams.h"

namespace {

using namespace drixtest;

// At 48 kHz, 500 blocks of 512 frames come to 256,000 frames, about 5.3 seconds.
constexpr int kBlocks = 500;
constexpr int32_t kBlock = 512;

using Threads = ModuleTest;

TEST_P(Threads, FiveHundredBlocksWhileParametersChunksAndMeterRunOnOtherThreads)
{
  ModuleSession session(UnderTest().path);
  auto instance = session.NewInstance(2, 48000.0, UnderTest().everySectionIn);
  const auto parameters = instance->Parameters();
  // Without a state chunk the chunk thread only asks for the chunk count, so the test still runs
  // against such a module.
  const bool chunks = HasStateChunk(*instance);
  if (!chunks)
    std::printf("[ NOTE     ] %s has no 'DRX1' chunk yet: the chunk thread only asks\n", UnderTest().name.c_str());

  std::atomic<bool> finished{false};
  RenderReport report;
  std::thread audio([&] {
    RenderOptions options;
    options.blockSizes = {kBlock};
    report = Render(*instance, Noise(2, int64_t{kBlocks} * kBlock, Seed() + 19), options);
    finished.store(true, std::memory_order_release);
  });
  std::thread setter([&] {
    // Each round sets every parameter to the same normalised value, cycling through 0, 0.1, …,
    // 1.0; round 13, for example, gives 0.2. The number of rounds depends only on how long the
    // render takes.
    for (int round = 0; !finished.load(std::memory_order_acquire); ++round) {
      for (const auto& parameter : parameters) {
        instance->TryApply(parameter.id, (round % 11) / 10.0, AAX_eUpdateSource_Automation);
      }
    }
  });
  std::thread chunker([&] {
    while (!finished.load(std::memory_order_acquire)) {
      int32_t count = 0;
      instance->Effect().GetNumberOfChunks(&count);
      // The chunk thread saves the instance's own state and loads it straight back in, racing the
      // setter's changes.
      if (chunks)
        LoadChunk(*instance, kStateChunkID, SaveChunk(*instance, kStateChunkID));
      else
        std::this_thread::yield();
    }
  });
  // The creating thread serves the timers until the render ends, and it joins the threads only
  // afterwards.
  while (!finished.load(std::memory_order_acquire)) {
    instance->Effect().TimerWakeup();
    std::this_thread::yield();
  }
  audio.join();
  setter.join();
  chunker.join();

  const SignalSummary summary = Summarise(report.output);
  EXPECT_EQ(summary.nonFinite, 0);
  // This uses the same bound as the state test, because the parameters change under the render.
  EXPECT_LE(summary.peak, UnderTest().outputBound(EveryBoostAtMaximum(*instance, UnderTest()), 0.5) *
                              UnderTest().changeTransientFactor);
}

TEST_P(Threads, EightInstancesOnEightThreadsMatchTheirSoloRenders)
{
  constexpr double kRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 45678.9, 32000.0};
  const int64_t frames = kSanitized ? 12000 : 48000;
  ModuleSession session(UnderTest().path);
  // The together vector is sized to eight up front, so each thread writes only its own slot and
  // never resizes it.
  std::vector<Planar> inputs, solo, together(8);
  for (int i = 0; i < 8; ++i) {
    inputs.push_back(Noise(1 + i % 2, frames, Seed() + 20 + static_cast<uint32_t>(i)));
    // Even indices are mono and odd indices are stereo, each at its own rate. The solo renders run
    // one after another on instances separate from the ones later rendered together.
    auto instance = session.NewInstance(1 + i % 2, kRates[i], UnderTest().everySectionIn);
    solo.push_back(Render(*instance, inputs.back()).output);
  }
  std::vector<std::unique_ptr<drixhost::PluginInstance>> instances;
  for (int i = 0; i < 8; ++i)
    instances.push_back(session.NewInstance(1 + i % 2, kRates[i], UnderTest().everySectionIn));
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // Only the index is captured by value; the instances, inputs and outputs are shared by
    // reference.
    threads.emplace_back([&, i] {
      together[static_cast<size_t>(i)] =
          Render(*instances[static_cast<size_t>(i)], inputs[static_cast<size_t>(i)]).output;
    });
  }
  for (auto& thread : threads) thread.join();
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(FirstDifference(solo[static_cast<size_t>(i)], together[static_cast<size_t>(i)]), -1)
        << "instance " << i << " at " << kRates[i] << " Hz differs from its solo render";
  }
}

DRIX_VALIDATE_EVERY_MODULE(Threads);

}  // namespace

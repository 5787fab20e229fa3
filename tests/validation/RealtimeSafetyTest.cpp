// Check 11: no heap call and no mutex lock inside the render callback, counted by the test binary's interposed
// allocator and lock, in every block except one that grows the block size past every block before it. Switches
// change between blocks, so latency changes are inside the count.

#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/render/OfflineRender.h"
#include "tests/host/ModuleSession.h"
#include "tests/validation/BlockRender.h"
#include "tests/validation/ValidationParams.h"

namespace {

using namespace drixtest;

using RealtimeSafety = ModuleTest;

TEST_P(RealtimeSafety, NoHeapCallOrLockOnTheAudioThreadExceptWhenTheBlockGrows)
{
  if (!RealtimeCountingAvailable()) GTEST_SKIP() << "the sanitizer runtime owns the allocator; counted in release";
  ModuleSession session(UnderTest().path);
  const auto combinations = SwitchCombinations(UnderTest(), UnderTest().everySectionIn);
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels == 1 ? "mono" : "stereo");
    auto instance = session.NewInstance(channels, 48000.0, UnderTest().everySectionIn);
    RenderOptions options;
    options.blockSizes = {512, 1, 7, 0, 64, 511, 512, 600, 17, 600, 2027, 512, 0, 4096, 1, 8192, 513, 512, 512};
    size_t call = 0;
    std::vector<bool> bypassed;
    const std::string& bypassID = instance->MasterBypassID();
    // a new switch combination before every other block
    options.beforeBlock = [&](int64_t, int32_t) {
      if (call++ % 2 == 1) ApplySettings(*instance, combinations[(call / 2) % combinations.size()]);
      bypassed.push_back(!bypassID.empty() && instance->NormalizedValue(bypassID) >= 0.5);
    };
    const RenderReport report = Render(*instance, Noise(channels, 48000, Seed() + 13), options);
    // The block size grows with the longest block processed: a bypassed block only passes through the bypass
    // delay line, so the growth (and its reset) waits for the first longer block after the bypass.
    int32_t largest = 512;  // the framework's block size to begin with
    for (size_t b = 0; b < report.blockFrames.size(); ++b) {
      if (bypassed[b]) {
        EXPECT_EQ(report.realtimePerBlock[b].Total(), 0u) << "bypassed block " << b;
        continue;
      }
      const bool grows = report.blockFrames[b] > largest;
      largest = std::max(largest, report.blockFrames[b]);
      if (grows) continue;
      const RealtimeCounts& counts = report.realtimePerBlock[b];
      EXPECT_EQ(counts.Total(), 0u) << "block " << b << " of " << report.blockFrames[b]
                                    << " frames: " << counts.allocations << " allocations, " << counts.frees
                                    << " frees, " << counts.locks << " locks";
    }
  }
}

TEST(RealtimeCounter, CountsOnlyInsideTheAudioCallScope)
{
  if (!RealtimeCountingAvailable()) GTEST_SKIP() << "the sanitizer runtime owns the allocator; counted in release";
  const RealtimeCounts before = CountsOnThisThread();
  int* volatile outside = new int(1);
  delete outside;
  std::mutex mutex;
  {
    AudioCallScope scope;
    int* volatile inside = new int(2);
    delete inside;
    void* volatile block = std::malloc(16);
    std::free(block);
    mutex.lock();
    mutex.unlock();
  }
  const RealtimeCounts after = CountsOnThisThread();
  EXPECT_EQ(after.allocations - before.allocations, 2u);
  EXPECT_EQ(after.frees - before.frees, 2u);
  EXPECT_EQ(after.locks - before.locks, 1u);
}

// The count must see into the module: making an instance there allocates.
TEST_P(RealtimeSafety, CounterSeesTheModulesOwnHeapCalls)
{
  if (!RealtimeCountingAvailable()) GTEST_SKIP() << "the sanitizer runtime owns the allocator; counted in release";
  ModuleSession session(UnderTest().path);
  const AAX_CreateObjectProc create = session.Effect().Proc(AAX_eProcID_CreateEffectParameters);
  ASSERT_NE(create, nullptr);
  const RealtimeCounts before = CountsOnThisThread();
  IACFUnknown* instance = nullptr;
  {
    AudioCallScope scope;
    instance = create();
  }
  const RealtimeCounts after = CountsOnThisThread();
  ASSERT_NE(instance, nullptr);
  instance->AddRef();
  instance->Release();  // the last reference: the instance ends
  EXPECT_GT(after.allocations - before.allocations, 0u) << "the module's allocations are not counted";
}

// drix-host's streaming render: the audio thread's whole job, the waits for chunks between the blocks included,
// makes no heap call and takes no lock. Blocks of 512 frames never grow the framework's block size.
TEST_P(RealtimeSafety, TheStreamingRendersAudioThreadMakesNoHeapCallOrLock)
{
  if (!RealtimeCountingAvailable()) GTEST_SKIP() << "the sanitizer runtime owns the allocator; counted in release";
  ModuleSession session(UnderTest().path);
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels == 1 ? "mono" : "stereo");
    auto instance = session.NewInstance(channels, 48000.0, UnderTest().everySectionIn);
    drixhost::RenderOptions options;
    options.blockSize = 512;
    RealtimeCounts counts;
    options.wrapAudioJob = [&counts](const std::function<void()>& job) {
      {
        AudioCallScope scope;
        job();
      }
      counts = CountsOnThisThread();  // the thread is the job's own: it counted nothing before
    };
    const Planar input = Noise(channels, 3 * 48000 + 77, Seed() + 29);
    const auto result = drixhost::RenderOffline(*instance, input, options);
    ASSERT_EQ(result.output.size(), static_cast<size_t>(channels));
    EXPECT_EQ(result.output[0].size(), input[0].size());
    EXPECT_EQ(counts.Total(), 0u) << counts.allocations << " allocations, " << counts.frees << " frees, "
                                  << counts.locks << " locks";
  }
}

// A module may report to the host from its render callback: traces, assertions, automation requests. The host
// answers them there without a heap call or a lock, whether the callback runs on the host thread (the block
// render) or on drix-host's own audio thread (the streaming render), and even once its queues are full; the host
// thread takes in what fitted and counts the rest. Sanitizer builds count nothing, but still see the threads meet.
TEST(RealtimeSafetyOfHostCallbacks, AModuleReportingFromItsRenderCallbackStaysRealtimeSafe)
{
  setenv("DRIX_FIXTURE_REPORTS_FROM_RENDER", "1", 1);
  ModuleSession session(DRIX_TEST_FIXTURE_MODULE);
  auto blockRendered = session.NewInstance(2, 48000.0);
  auto streamed = session.NewInstance(2, 48000.0);
  unsetenv("DRIX_FIXTURE_REPORTS_FROM_RENDER");
  // more blocks than any of the queues holds
  constexpr int64_t kFrames = 3 * 48000;
  const Planar input = Noise(2, kFrames, Seed() + 31);

  const RenderReport report = Render(*blockRendered, input);
  for (size_t b = 0; b < report.realtimePerBlock.size(); ++b) {
    const RealtimeCounts& counts = report.realtimePerBlock[b];
    ASSERT_EQ(counts.Total(), 0u) << "block " << b << ": " << counts.allocations << " allocations, " << counts.frees
                                  << " frees, " << counts.locks << " locks";
  }
  drixhost::HostServices& services = session.Module().Services();
  const auto blocks = static_cast<int64_t>(report.blockFrames.size());
  const auto traces = services.Traces();
  ASSERT_FALSE(traces.empty());
  EXPECT_EQ(traces.front().message, "rendered 512 frames");
  EXPECT_EQ(static_cast<int64_t>(traces.size() + services.Assertions().size()) + services.DroppedReports(), 2 * blocks);
  const auto requests = blockRendered->Automation().TakeRequests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[0].kind, drixhost::AutomationRequest::Kind::Touch);
  EXPECT_EQ(requests[1].parameterID, "1");
  EXPECT_EQ(static_cast<int64_t>(requests.size()) + blockRendered->Automation().DroppedRequests(), 3 * blocks);

  services.Clear();
  drixhost::RenderOptions options;
  RealtimeCounts counts;
  options.wrapAudioJob = [&counts](const std::function<void()>& job) {
    {
      AudioCallScope scope;
      job();
    }
    counts = CountsOnThisThread();
  };
  ASSERT_EQ(drixhost::RenderOffline(*streamed, input, options).output.size(), 2u);
  EXPECT_EQ(counts.Total(), 0u) << counts.allocations << " allocations, " << counts.frees << " frees, " << counts.locks
                                << " locks";
  EXPECT_FALSE(services.Traces().empty());
  EXPECT_GT(services.DroppedReports(), 0);
}

DRIX_VALIDATE_EVERY_MODULE(RealtimeSafety);

}  // namespace

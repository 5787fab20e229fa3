/*
 * Checks the host-facing plug-in base. A host value is stored and reported to OnParamChange at
 * once, while its delivery to the controls waits for a timer on the thread's RunLoop that drains a
 * bounded ParamChangeQueue. TimedPlugin records each hook so the tests can check order and
 * contents, and the fixture switches the loop to a manual clock so that only AdvanceBy or
 * OnTimerTick makes deliveries happen. The queue is also tested on its own, for its drop-newest
 * rule when full and for ordering under several concurrent producers.
 */
#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/ParamChangeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <utility>
#include <vector>

using iplug::IPlugAPIBase;
using iplug::ParamChangeQueue;
using iplug::PluginConfig;
using iplug::RunLoop;
using namespace std::chrono_literals;

namespace {

PluginConfig TwoParams()
{
  PluginConfig config;
  config.paramCount = 2;
  config.hasEditor = true;
  return config;
}

class TimedPlugin : public IPlugAPIBase {
public:
  TimedPlugin() : IPlugAPIBase(TwoParams())
  {
    GetParam(0)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
    GetParam(1)->InitInt("Switch", 1, 0, 1);
  }
  void OnParamChange(int paramIdx, iplug::EParamSource source, int) override
  {
    changes.push_back({paramIdx, source});
    // Reads the stored value inside the hook, to show that storing happens before the call.
    storedWhenCalled.push_back(GetParam(paramIdx)->Value());
  }
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override
  {
    // Controls must receive plain values, never normalised ones.
    EXPECT_FALSE(normalized);
    toControls.push_back({paramIdx, value});
  }
  // Counts timer ticks, giving the tests a tick counter for the timer's 20 ms period.
  void RefreshMeter() override { ++idleTicks; }

  std::vector<std::pair<int, iplug::EParamSource>> changes;
  std::vector<double> storedWhenCalled;
  std::vector<std::pair<int, double>> toControls;
  int idleTicks = 0;
};

class APIBase : public ::testing::Test {
protected:
  void SetUp() override { RunLoop::Current().UseManualClock(); }
};

TEST_F(APIBase, HostUpdateStoresQueuesThenCallsTheHook)
{
  TimedPlugin plugin;
  // Normalised 0.75 on the -24 to 24 gain is 12.
  plugin.SetParameterValueFromHost(0, 0.75);
  ASSERT_EQ(plugin.changes.size(), 1u);
  EXPECT_EQ(plugin.changes[0], std::make_pair(0, iplug::kHost));
  EXPECT_EQ(plugin.storedWhenCalled[0], 12.0) << "stored before the hook runs";
  EXPECT_TRUE(plugin.toControls.empty()) << "the controls hear it on the timer, not at once";

  plugin.SetParameterValueFromHost(1, 0.2);
  // Indices 11 and -1 lie outside the two parameters.
  plugin.SetParameterValueFromHost(11, 0.5);
  plugin.SetParameterValueFromHost(-1, 0.5);
  EXPECT_EQ(plugin.changes.size(), 2u) << "indices outside the list are ignored";

  // With a 20 ms period, 19 ms leaves the timer idle, and one more millisecond fires it once and
  // delivers both queued values; the switch's 0.2 arrives as 0. The further 40 ms gives two more
  // ticks, with nothing new to send.
  RunLoop::Current().AdvanceBy(19ms);
  EXPECT_EQ(plugin.idleTicks, 0);
  RunLoop::Current().AdvanceBy(1ms);
  EXPECT_EQ(plugin.idleTicks, 1);
  const std::vector<std::pair<int, double>> expected = {{0, 12.0}, {1, 0.0}};
  EXPECT_EQ(plugin.toControls, expected);
  RunLoop::Current().AdvanceBy(40ms);
  EXPECT_EQ(plugin.idleTicks, 3);
  EXPECT_EQ(plugin.toControls.size(), 2u);
}

TEST_F(APIBase, OverflowingQueueResendsEveryValue)
{
  TimedPlugin plugin;
  // Pushing capacity plus 10 changes overfills the queue.
  for (int i = 0; i < IPlugAPIBase::kParamChangeQueueCapacity + 10; ++i)
    plugin.SetParameterValueFromHost(0, (i % 2) ? 1.0 : 0.0);
  plugin.SetParameterValueFromHost(1, 0.0);  // dropped: the queue is full
  // One tick drains what fitted, then, because the queue overflowed, sends every parameter's
  // current value.
  plugin.OnTimerTick();
  ASSERT_GE(plugin.toControls.size(), 2u);
  // the last two deliveries are the resend of every parameter's current value
  const auto n = plugin.toControls.size();
  EXPECT_EQ(plugin.toControls[n - 2], std::make_pair(0, plugin.GetParam(0)->Value()));
  // The switch is sent as 0 from the dropped update: the value was stored at once even though its
  // queue entry was lost.
  EXPECT_EQ(plugin.toControls[n - 1], std::make_pair(1, 0.0));
}

TEST_F(APIBase, TimerStopsWithTheInstance)
{
  const int before = RunLoop::Current().NumTimers();
  {
    TimedPlugin plugin;
    // Each instance adds one timer to the loop and removes it when destroyed, so advancing
    // afterwards calls nothing that has been freed.
    EXPECT_EQ(RunLoop::Current().NumTimers(), before + 1);
  }
  EXPECT_EQ(RunLoop::Current().NumTimers(), before);
  RunLoop::Current().AdvanceBy(100ms);  // nothing left to call into
}

TEST(ParamChangeQueue, DropsTheNewestWhenFull)
{
  ParamChangeQueue queue(4);
  EXPECT_EQ(queue.Capacity(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(queue.Push(i, i * 0.5));
  // A fifth push fails and raises an overflow flag, which TakeOverflow reports once and then
  // clears.
  EXPECT_FALSE(queue.Push(9, 9.0));
  EXPECT_TRUE(queue.TakeOverflow());
  EXPECT_FALSE(queue.TakeOverflow());
  ParamChangeQueue::Entry e;
  for (int i = 0; i < 4; ++i) {
    // Entries come out in the order they were pushed.
    ASSERT_TRUE(queue.Pop(e));
    EXPECT_EQ(e.paramIdx, i);
    EXPECT_EQ(e.value, i * 0.5);
  }
  EXPECT_FALSE(queue.Pop(e));
  EXPECT_TRUE(queue.Push(5, 1.0)) << "room again after draining";
}

TEST(ParamChangeQueue, ManyProducersOneConsumerLoseNothingThatFits)
{
  // Four threads push 20000 pairs each into a 1024-slot queue while this thread pops. Every pair
  // must be either received or counted as dropped, and each producer's values must arrive
  // increasing.
  constexpr int kProducers = 4;
  constexpr int kEach = 20000;
  ParamChangeQueue queue(1024);
  std::atomic<int> dropped{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < kEach; ++i)
        if (!queue.Push(p, i)) dropped.fetch_add(1);
    });
  std::vector<int> last(kProducers, -1);
  int received = 0;
  std::atomic<int> finished{0};
  // The watcher joins the producers, so the pop loop can learn they are done without blocking on
  // them itself.
  std::thread watcher([&] {
    for (auto& t : producers) t.join();
    finished = 1;
  });
  ParamChangeQueue::Entry e;
  while (true) {
    if (queue.Pop(e)) {
      ++received;
      EXPECT_GT(static_cast<int>(e.value), last[e.paramIdx]) << "each producer's pairs arrive in order";
      last[e.paramIdx] = static_cast<int>(e.value);
    } else if (finished.load()) {
      // Once the producers are done, an empty pop means the queue is drained and the loop ends.
      if (!queue.Pop(e)) break;
      ++received;
    }
  }
  watcher.join();
  EXPECT_EQ(received + dropped.load(), kProducers * kEach);
}

}  // namespace

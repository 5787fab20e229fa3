/*
 * Checks timers on the per-thread RunLoop. With a manual clock, AdvanceBy runs each timer once for
 * each period that falls due, in due order. Callbacks may stop or destroy timers, or create new
 * ones that start counting from that moment. Timer::Create registers with the current thread's
 * loop and returns an owning pointer, and destroying it or calling Stop takes the timer out of the
 * loop. Two tests run on a new thread, to show that each thread has its own loop and that the
 * steady clock runs nothing early.
 */
#include "platform/iplug/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using iplug::RunLoop;
using iplug::Timer;
using namespace std::chrono_literals;

namespace {

class ManualClock : public ::testing::Test {
protected:
  void SetUp() override
  {
    loop = &RunLoop::Current();
    loop->UseManualClock();
  }
  RunLoop* loop = nullptr;
};

TEST_F(ManualClock, TimerFiresOncePerPeriodAsTheClockAdvances)
{
  int ticks = 0;
  auto timer = Timer::Create([&](Timer&) { ++ticks; }, 20);
  EXPECT_EQ(loop->NumTimers(), 1);
  const struct {
    int advanceMs;
    int ticksAfter;
  } steps[] = {{19, 0}, {1, 1}, {0, 1}, {100, 6}, {5, 6}, {15, 7}};
  for (const auto& s : steps) {
    loop->AdvanceBy(std::chrono::milliseconds(s.advanceMs));
    EXPECT_EQ(ticks, s.ticksAfter) << "after " << s.advanceMs << " ms";
  }
  loop->Pump();  // nothing due at the current time
  EXPECT_EQ(ticks, 7);
  // The last tick was at 140, so the next is due at 160, 20 ms ahead.
  EXPECT_EQ(loop->TimeUntilNextDue(), 20ms);
}

TEST_F(ManualClock, TimersRunInDueOrder)
{
  std::string order;
  auto slow = Timer::Create([&](Timer&) { order += 's'; }, 30);
  auto fast = Timer::Create([&](Timer&) { order += 'f'; }, 20);
  loop->AdvanceBy(60ms);
  // due at 20 f, 30 s, 40 f, 60 s and f (the older timer first)
  EXPECT_EQ(order, "fsfsf");
}

TEST_F(ManualClock, CallbacksMayStopOrDestroyTimers)
{
  int ticks = 0;
  std::unique_ptr<Timer> self;
  self = Timer::Create(
      [&](Timer&) {
        ++ticks;
        // Destroying the owner from inside its own callback must not disturb the loop; the timer
        // runs only once.
        self.reset();  // a timer ending itself from its own callback
      },
      20);
  int otherTicks = 0;
  auto other = Timer::Create(
      [&](Timer& t) {
        if (++otherTicks == 2) t.Stop();
      },
      10);
  loop->AdvanceBy(100ms);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(otherTicks, 2);
  EXPECT_EQ(loop->NumTimers(), 0);
  // With no timers left, the time until the next due timer is the maximum duration.
  EXPECT_EQ(loop->TimeUntilNextDue(), std::chrono::nanoseconds::max());
}

TEST_F(ManualClock, TimerMadeByACallbackStartsFromThatMoment)
{
  std::vector<std::unique_ptr<Timer>> made;
  std::vector<long> firedAt;
  const auto start = loop->Now();
  auto maker = Timer::Create(
      [&](Timer& t) {
        t.Stop();
        made.push_back(Timer::Create([&](Timer&) { firedAt.push_back((loop->Now() - start) / 1ms); }, 20));
      },
      10);
  // The maker fires at 10 ms and creates a 20 ms timer whose first due time is 10 + 20 = 30, then
  // 50; 55 ms leaves no third tick.
  loop->AdvanceBy(55ms);
  EXPECT_EQ(firedAt, (std::vector<long>{30, 50}));
}

TEST(RunLoop, EachThreadHasItsOwnLoop)
{
  RunLoop* main = &RunLoop::Current();
  RunLoop* other = nullptr;
  int otherTimers = -1;
  // A new thread gets a loop distinct from the main thread's, and the timer made there counts only
  // in that loop.
  std::thread t([&] {
    other = &RunLoop::Current();
    auto timer = Timer::Create([](Timer&) {}, 20);
    otherTimers = RunLoop::Current().NumTimers();
  });
  t.join();
  EXPECT_NE(main, other);
  EXPECT_EQ(otherTimers, 1);
}

TEST(RunLoop, SteadyClockPumpRunsOnlyWhatIsDue)
{
  // A new thread keeps the steady clock, which the manual-clock tests on the main thread do not; a
  // 10 s period cannot already be due, so Pump runs nothing.
  std::thread t([] {
    int ticks = 0;
    auto timer = Timer::Create([&](Timer&) { ++ticks; }, 10000);
    RunLoop::Current().Pump();
    EXPECT_EQ(ticks, 0);
    EXPECT_GT(RunLoop::Current().TimeUntilNextDue(), 0ns);
  });
  t.join();
}

}  // namespace

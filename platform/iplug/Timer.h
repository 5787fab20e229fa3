#pragma once
// Timers served by a per-thread run loop. A timer belongs to the loop of the thread that creates it and fires
// only when that thread pumps its loop, so a timer callback never runs concurrently with the owning thread's
// other work. Each loop has its own clock: the steady clock by default, or a manual clock that tests advance
// by hand, so timing never makes a test flaky.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace iplug {

class RunLoop;

class Timer {
public:
  using Callback = std::function<void(Timer&)>;

  // Starts a timer on the calling thread's run loop; the callback runs on that thread from RunLoop::Pump.
  static std::unique_ptr<Timer> Create(Callback callback, uint32_t periodMs);

  ~Timer();  // stops the timer; must run on the owning thread
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void Stop();
  uint32_t PeriodMs() const { return mPeriodMs; }

private:
  friend class RunLoop;
  Timer(RunLoop& loop, Callback callback, uint32_t periodMs);

  RunLoop* mLoop;
  Callback mCallback;
  uint32_t mPeriodMs;
  std::chrono::nanoseconds mNextDue{};
  bool mRunning = true;
};

class RunLoop {
public:
  // The calling thread's loop, made on first use.
  static RunLoop& Current();

  // Runs every timer that is due at the loop's clock, each at most once per due period, in due order.
  void Pump();
  // Switches this loop to a manual clock that starts at zero and moves only through AdvanceBy.
  void UseManualClock();
  // Manual clock: advances it by delta, running each timer as many times as its period fell due, in order.
  void AdvanceBy(std::chrono::milliseconds delta);
  // Time until the next timer falls due (for a host's event wait); max() when no timer runs.
  std::chrono::nanoseconds TimeUntilNextDue() const;
  std::chrono::nanoseconds Now() const;
  int NumTimers() const;

private:
  // implementation details are the run loop's own
  struct Impl;
  RunLoop();
  ~RunLoop();
  std::unique_ptr<Impl> mImpl;
  friend class Timer;
};

}  // namespace iplug

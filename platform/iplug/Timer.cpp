#include "platform/iplug/Timer.h"

#include <algorithm>
#include <vector>

namespace iplug {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

struct RunLoop::Impl {
  std::vector<Timer*> timers;  // running timers, in creation order (ties fire in this order)
  bool manual = false;
  nanoseconds manualNow{0};
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  nanoseconds Now() const
  {
    return manual ? manualNow : std::chrono::duration_cast<nanoseconds>(std::chrono::steady_clock::now() - start);
  }

  // The running timer due first at or before `limit`, or nullptr.
  Timer* NextDue(nanoseconds limit) const
  {
    Timer* next = nullptr;
    for (Timer* t : timers)
      if (t->mNextDue <= limit && (!next || t->mNextDue < next->mNextDue)) next = t;
    return next;
  }

  void Remove(Timer* timer) { timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end()); }

  // Runs one timer's callback. The next due time is set first, so the callback may stop or even destroy its
  // own timer, and a callback never runs twice for one due time.
  static void Fire(Timer* timer, nanoseconds now)
  {
    const nanoseconds period = milliseconds(timer->mPeriodMs);
    timer->mNextDue += period;
    if (timer->mNextDue <= now)  // fell behind: skip the missed periods rather than firing in a burst
      timer->mNextDue = now + period - (now - timer->mNextDue) % period;
    timer->mCallback(*timer);
  }
};

std::unique_ptr<Timer> Timer::Create(Callback callback, uint32_t periodMs)
{
  return std::unique_ptr<Timer>(new Timer(RunLoop::Current(), std::move(callback), periodMs));
}

Timer::Timer(RunLoop& loop, Callback callback, uint32_t periodMs)
  : mLoop(&loop), mCallback(std::move(callback)), mPeriodMs(std::max<uint32_t>(periodMs, 1))
{
  mNextDue = loop.Now() + milliseconds(mPeriodMs);
  loop.mImpl->timers.push_back(this);
}

Timer::~Timer() { Stop(); }

void Timer::Stop()
{
  if (mRunning && mLoop) mLoop->mImpl->Remove(this);
  mRunning = false;
}

RunLoop& RunLoop::Current()
{
  static thread_local RunLoop loop;
  return loop;
}

RunLoop::RunLoop() : mImpl(std::make_unique<Impl>()) {}

RunLoop::~RunLoop()
{
  // timers that outlive their thread's loop stop quietly
  for (Timer* t : mImpl->timers) {
    t->mRunning = false;
    t->mLoop = nullptr;
  }
}

void RunLoop::Pump()
{
  const nanoseconds now = Now();
  // each timer that is due now runs once, in due order; timers made by a callback wait for the next pump
  std::vector<Timer*> due;
  for (Timer* t : mImpl->timers)
    if (t->mNextDue <= now) due.push_back(t);
  std::stable_sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) { return a->mNextDue < b->mNextDue; });
  for (Timer* t : due) {
    // a callback before this one may have stopped or destroyed it
    if (std::find(mImpl->timers.begin(), mImpl->timers.end(), t) == mImpl->timers.end()) continue;
    Impl::Fire(t, now);
  }
}

void RunLoop::UseManualClock()
{
  if (mImpl->manual) return;
  const nanoseconds now = mImpl->Now();
  mImpl->manual = true;
  mImpl->manualNow = nanoseconds(0);
  // running timers keep the time they had left
  for (Timer* t : mImpl->timers) t->mNextDue = std::max(t->mNextDue - now, nanoseconds(0));
}

void RunLoop::AdvanceBy(milliseconds delta)
{
  if (!mImpl->manual) {
    Pump();  // the steady clock cannot be moved: run what is due
    return;
  }
  const nanoseconds target = mImpl->manualNow + std::max(delta, milliseconds(0));
  // every due time up to the target, one after another, with the clock standing at each
  while (Timer* t = mImpl->NextDue(target)) {
    mImpl->manualNow = std::max(mImpl->manualNow, t->mNextDue);
    Impl::Fire(t, mImpl->manualNow);
  }
  mImpl->manualNow = target;
}

nanoseconds RunLoop::TimeUntilNextDue() const
{
  const nanoseconds now = Now();
  nanoseconds next = nanoseconds::max();
  for (const Timer* t : mImpl->timers) next = std::min(next, std::max(t->mNextDue - now, nanoseconds(0)));
  return next;
}

nanoseconds RunLoop::Now() const { return mImpl->Now(); }

int RunLoop::NumTimers() const { return static_cast<int>(mImpl->timers.size()); }

}  // namespace iplug

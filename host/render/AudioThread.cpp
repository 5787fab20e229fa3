/*
 * Runs one worker thread that executes the jobs the host thread hands over through a mutex-guarded
 * slot. mBusy is true from Start until the job returns, so Start, WaitFor and the destructor all
 * wait on it through the same condition variable. The destructor sets mQuit only after the running
 * job ends.
 */
#include "host/render/AudioThread.h"

#include "host/io/SignalBlock.h"

namespace drixhost {

AudioThread::AudioThread()
{
  // the host's signals are handled on the host thread only, never in the middle of a render call
  const SignalBlock held;
  mThread = std::thread([this] { Run(); });
}

AudioThread::~AudioThread()
{
  {
    std::unique_lock<std::mutex> lock(mMutex);
    // mQuit is set only once no job is pending, so a job already handed over still runs before the
    // thread ends.
    mChanged.wait(lock, [this] { return !mBusy; });
    mQuit = true;
  }
  mChanged.notify_all();
  mThread.join();
}

void AudioThread::Start(std::function<void()> job)
{
  {
    std::unique_lock<std::mutex> lock(mMutex);
    // The host waits here until the previous job is done.
    mChanged.wait(lock, [this] { return !mBusy; });
    mJob = std::move(job);
    mBusy = true;
  }
  mChanged.notify_all();
}

bool AudioThread::WaitFor(std::chrono::milliseconds timeout)
{
  std::unique_lock<std::mutex> lock(mMutex);
  return mChanged.wait_for(lock, timeout, [this] { return !mBusy; });
}

void AudioThread::Run()
{
  std::unique_lock<std::mutex> lock(mMutex);
  for (;;) {
    // A pending job is checked before mQuit, so a job handed over still runs first.
    mChanged.wait(lock, [this] { return mBusy || mQuit; });
    if (mBusy) {
      std::function<void()> job = std::move(mJob);
      // The lock is released while the job runs, so the host thread can call WaitFor and pump in
      // the meantime.
      lock.unlock();
      job();
      lock.lock();
      mBusy = false;
      mChanged.notify_all();
    } else if (mQuit) {
      return;
    }
  }
}

}  // namespace drixhost

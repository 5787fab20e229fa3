#pragma once
// The host's audio thread: it runs one job at a time (a stretch of render calls) while the host thread waits,
// pumping the instance's timers. Both threads take a lock for the hand-over, the audio thread only between jobs;
// the render calls inside a job take none.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace drixhost {

class AudioThread {
public:
  AudioThread();
  ~AudioThread();  // waits for a running job, then ends the thread
  AudioThread(const AudioThread&) = delete;
  AudioThread& operator=(const AudioThread&) = delete;

  // host thread: hands job over; the previous job must be done
  void Start(std::function<void()> job);
  // host thread: true once the job is done, waiting at most timeout
  bool WaitFor(std::chrono::milliseconds timeout);

private:
  void Run();

  std::mutex mMutex;
  std::condition_variable mChanged;
  std::function<void()> mJob;
  bool mBusy = false;
  bool mQuit = false;
  std::thread mThread;
};

}  // namespace drixhost

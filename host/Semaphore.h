#pragma once
// A counting semaphore on the POSIX one: a post and an untimed wait are an atomic count and, only when a thread
// sleeps, a futex call, with no mutex and no polling, so the audio thread may use it; a timed wait sleeps in the
// kernel until it is posted or the deadline passes. (The standard library's timed wait polls with short sleeps,
// which leaves the host thread late for every chunk.)

#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace drixhost {

class Semaphore {
public:
  Semaphore();
  ~Semaphore();
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  // any thread
  void Release();
  // any thread, the audio thread included: waits until the count is above 0, then takes one
  void Acquire();
  // host thread: true when one was taken before the deadline
  bool AcquireUntil(std::chrono::steady_clock::time_point deadline);

private:
  sem_t mSemaphore;
  // What the releasing thread wrote before a release is seen by the thread that takes it through this count's
  // release and acquire, in the language's own terms (and for ThreadSanitizer, which sees no timed wait).
  std::atomic<uint32_t> mReleases{0};
};

}  // namespace drixhost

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
  // Release adds to this count before it posts, and a timed wait reads it once it has taken one, so that what the
  // releasing thread wrote before is seen by the timed waiter in the language's own terms (and by ThreadSanitizer,
  // which does not see sem_clockwait). The untimed wait leaves it alone: ThreadSanitizer sees sem_wait.
  std::atomic<uint32_t> mReleases{0};
};

}  // namespace drixhost

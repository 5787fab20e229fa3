/*
 * Wraps an unnamed, process-private POSIX semaphore that starts at 0; AcquireUntil turns a
 * steady_clock deadline into an absolute CLOCK_MONOTONIC time for sem_clockwait.
 */
#include "host/render/Semaphore.h"

#include <cerrno>
#include <ctime>

namespace drixhost {

Semaphore::Semaphore() { sem_init(&mSemaphore, 0, 0); }

Semaphore::~Semaphore() { sem_destroy(&mSemaphore); }

void Semaphore::Release()
{
  mReleases.fetch_add(1, std::memory_order_release);
  sem_post(&mSemaphore);
}

void Semaphore::Acquire()
{
  // EINTR restarts the wait, so a signal never counts as a post.
  while (sem_wait(&mSemaphore) != 0 && errno == EINTR) {}
}

bool Semaphore::AcquireUntil(std::chrono::steady_clock::time_point deadline)
{
  // steady_clock is CLOCK_MONOTONIC here, which sem_clockwait takes
  const auto since = deadline.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
  // Example: 12.345678901 s past the clock's epoch gives {12, 345678901}.
  const timespec until{
      static_cast<time_t>(seconds.count()),
      static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())};
  while (sem_clockwait(&mSemaphore, CLOCK_MONOTONIC, &until) != 0) {
    // Retries after EINTR reuse the same absolute deadline, so they do not lengthen the wait.
    if (errno != EINTR) return false;
  }
  mReleases.load(std::memory_order_acquire);
  return true;
}

}  // namespace drixhost

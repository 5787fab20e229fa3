#pragma once
// Counts what the audio path must never do: heap calls (malloc, calloc, realloc, free, aligned allocation,
// operator new and delete) and mutex locks. The test binary interposes them; a call is counted only on a
// thread inside an AudioCallScope, which the suite opens around each render callback.

#include <cstdint>

namespace drixtest {

struct RealtimeCounts {
  uint64_t allocations = 0;  // malloc, calloc, realloc, aligned allocation, operator new
  uint64_t frees = 0;        // free, operator delete
  uint64_t locks = 0;        // pthread_mutex_lock / trylock (std::mutex goes through them)

  uint64_t Total() const { return allocations + frees + locks; }
};

class AudioCallScope {
public:
  AudioCallScope();
  ~AudioCallScope();
  AudioCallScope(const AudioCallScope&) = delete;
  AudioCallScope& operator=(const AudioCallScope&) = delete;
};

// The counts of the calling thread since it started.
RealtimeCounts CountsOnThisThread();

// false in sanitizer builds, whose runtimes own the allocator: there nothing is interposed or counted.
bool RealtimeCountingAvailable();

}  // namespace drixtest

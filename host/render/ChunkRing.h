#pragma once
// The few fixed chunks a streaming render passes round between the host thread, which fills them with input and
// takes their output, and the audio thread, which renders them. Every buffer is allocated at construction, and a
// chunk changes hands through a semaphore (an atomic count, and a futex call only when a thread sleeps), so the
// audio thread never allocates or locks.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "host/render/Semaphore.h"

namespace drixhost {

class ChunkRing {
public:
  static constexpr int64_t kNumChunks = 4;

  struct Chunk {
    std::vector<float*> input;   // one buffer of ChunkFrames() per input channel
    std::vector<float*> output;  // one per output channel
    int64_t frames = 0;          // set by the host thread before it hands the chunk over
    bool last = false;           // the end of the stream: a chunk without frames that ends the audio thread's job
  };

  ChunkRing(int32_t inputChannels, int32_t outputChannels, int64_t chunkFrames);
  ChunkRing(const ChunkRing&) = delete;
  ChunkRing& operator=(const ChunkRing&) = delete;

  int64_t ChunkFrames() const { return mChunkFrames; }
  // The chunk that the index-th hand-over carries; both threads count hand-overs from 0.
  Chunk& At(int64_t index) { return mChunks[static_cast<size_t>(index % kNumChunks)]; }

  // host thread: the next chunk is filled (at most kNumChunks in flight)
  void HandToAudio() { mFilled.Release(); }
  // audio thread: waits for the next filled chunk; false once the host has stopped the stream
  bool WaitForInput()
  {
    mFilled.Acquire();
    return !mStopped.load(std::memory_order_acquire);
  }
  // audio thread: the chunk taken last is rendered
  void HandToHost() { mRendered.Release(); }
  // host thread: true when the next chunk was rendered before the deadline
  bool WaitForOutput(std::chrono::steady_clock::time_point deadline) { return mRendered.AcquireUntil(deadline); }
  // host thread: ends the audio thread's job at its next wait
  void Stop()
  {
    mStopped.store(true, std::memory_order_release);
    mFilled.Release();
  }

private:
  int64_t mChunkFrames;
  std::vector<float> mSamples;  // every chunk's buffers in one allocation
  std::vector<Chunk> mChunks;
  Semaphore mFilled;
  Semaphore mRendered;
  std::atomic<bool> mStopped{false};
};

}  // namespace drixhost

#pragma once
// A fixed-capacity, lock-free queue of (parameter index, value) pairs from the threads that set parameters
// (the host's) to the thread that shows them (the framework's timer). Bounded multi-producer queue with one
// sequence number per cell: a producer claims a cell by advancing the tail, fills it and publishes it with the
// cell's sequence (release); the consumer reads a cell once its sequence says it is full (acquire).
// A full queue drops the newest pair and remembers that it did, so the consumer can resend every value.

#include <atomic>
#include <cstdint>
#include <memory>

namespace iplug {

class ParamChangeQueue {
public:
  struct Entry {
    int paramIdx = 0;
    double value = 0.0;
  };

  // capacity is rounded up to a power of two; the storage is allocated here and never again
  explicit ParamChangeQueue(int capacity);
  ParamChangeQueue(const ParamChangeQueue&) = delete;
  ParamChangeQueue& operator=(const ParamChangeQueue&) = delete;

  // any thread; false when the queue was full and the pair was dropped
  bool Push(int paramIdx, double value);
  // the one consumer thread; false when the queue is empty
  bool Pop(Entry& entry);
  // the consumer thread; whether a pair was dropped since the last call (and clears the mark)
  bool TakeOverflow() { return mOverflowed.exchange(false, std::memory_order_acquire); }

  int Capacity() const { return static_cast<int>(mMask + 1); }

private:
  struct Cell {
    std::atomic<uint64_t> sequence{0};
    Entry entry;
  };

  std::unique_ptr<Cell[]> mCells;
  uint64_t mMask = 0;
  alignas(64) std::atomic<uint64_t> mTail{0};  // next cell to fill
  alignas(64) std::atomic<uint64_t> mHead{0};  // next cell to read
  std::atomic<bool> mOverflowed{false};
};

}  // namespace iplug

#pragma once
// A fixed number of records that any thread may add and one thread at a time takes out, in the order they were
// added: the way reports leave the audio thread. Every slot exists from construction, and adding is a few atomic
// operations, so no producer allocates, locks or waits; a record that finds the queue full is counted and
// dropped. Each slot carries a sequence number that says whose turn it is: a producer claims the slot whose
// number equals its position, writes the record, then hands the slot to the consumer (position + 1); the consumer
// reads it and hands it back to the producer of the next lap (position + capacity).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace drixhost {

template <typename Record, size_t Capacity>
class BoundedQueue {
  static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "a power of two: positions wrap by masking");

public:
  BoundedQueue() : mSlots(new Slot[Capacity])
  {
    for (size_t i = 0; i < Capacity; ++i) mSlots[i].sequence.store(i, std::memory_order_relaxed);
  }
  BoundedQueue(const BoundedQueue&) = delete;
  BoundedQueue& operator=(const BoundedQueue&) = delete;

  // any thread; no allocation, no lock. write(Record&) fills the claimed slot in place. False, and counted, when
  // the queue is full.
  template <typename Write>
  bool Push(Write&& write)
  {
    size_t position = mTail.load(std::memory_order_relaxed);
    for (;;) {
      Slot& slot = mSlots[position & (Capacity - 1)];
      const size_t sequence = slot.sequence.load(std::memory_order_acquire);
      const auto lead = static_cast<std::ptrdiff_t>(sequence - position);
      if (lead == 0) {
        if (mTail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
          write(slot.record);
          slot.sequence.store(position + 1, std::memory_order_release);
          return true;
        }
      } else if (lead < 0) {
        // the consumer has not yet taken the record written a lap ago
        mDropped.fetch_add(1, std::memory_order_relaxed);
        return false;
      } else {
        position = mTail.load(std::memory_order_relaxed);  // another producer took this position
      }
    }
  }

  // the consumer (one thread at a time): read(const Record&) sees the oldest record, which then leaves the queue.
  // False when there is none, or when the oldest is still being written.
  template <typename Read>
  bool Pop(Read&& read)
  {
    const size_t position = mHead.load(std::memory_order_relaxed);
    Slot& slot = mSlots[position & (Capacity - 1)];
    if (slot.sequence.load(std::memory_order_acquire) != position + 1) return false;
    read(static_cast<const Record&>(slot.record));
    slot.sequence.store(position + Capacity, std::memory_order_release);
    mHead.store(position + 1, std::memory_order_relaxed);
    return true;
  }

  // any thread: the records dropped so far
  int64_t Dropped() const { return mDropped.load(std::memory_order_relaxed); }

private:
  struct Slot {
    std::atomic<size_t> sequence{0};
    Record record{};
  };

  std::unique_ptr<Slot[]> mSlots;
  std::atomic<size_t> mTail{0};  // the next position a producer claims
  std::atomic<size_t> mHead{0};  // the next position the consumer reads
  std::atomic<int64_t> mDropped{0};
};

}  // namespace drixhost

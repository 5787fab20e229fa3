#include "platform/iplug/ParamChangeQueue.h"

namespace iplug {

ParamChangeQueue::ParamChangeQueue(int capacity)
{
  uint64_t size = 2;
  while (size < static_cast<uint64_t>(capacity > 0 ? capacity : 1)) size <<= 1;
  mCells = std::make_unique<Cell[]>(size);
  mMask = size - 1;
  for (uint64_t i = 0; i < size; ++i) mCells[i].sequence.store(i, std::memory_order_relaxed);
}

bool ParamChangeQueue::Push(int paramIdx, double value)
{
  uint64_t tail = mTail.load(std::memory_order_relaxed);
  while (true) {
    Cell& cell = mCells[tail & mMask];
    const uint64_t sequence = cell.sequence.load(std::memory_order_acquire);
    // sequence == tail: the cell is free for this lap; below: the consumer has not read it yet (full)
    const int64_t lag = static_cast<int64_t>(sequence - tail);
    if (lag == 0) {
      if (mTail.compare_exchange_weak(tail, tail + 1, std::memory_order_relaxed)) {
        cell.entry = Entry{paramIdx, value};
        cell.sequence.store(tail + 1, std::memory_order_release);
        return true;
      }
    } else if (lag < 0) {
      mOverflowed.store(true, std::memory_order_release);
      return false;
    } else {
      tail = mTail.load(std::memory_order_relaxed);  // another producer took this cell
    }
  }
}

bool ParamChangeQueue::Pop(Entry& entry)
{
  const uint64_t head = mHead.load(std::memory_order_relaxed);
  Cell& cell = mCells[head & mMask];
  if (cell.sequence.load(std::memory_order_acquire) != head + 1) return false;
  entry = cell.entry;
  mHead.store(head + 1, std::memory_order_relaxed);
  // free the cell for the producers' next lap
  cell.sequence.store(head + mMask + 1, std::memory_order_release);
  return true;
}

}  // namespace iplug

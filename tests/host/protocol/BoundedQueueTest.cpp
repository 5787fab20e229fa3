/*
 * Tests a fixed-size queue whose Push hands a callback a slot to fill and whose Pop hands a
 * callback a slot to read. Push returns false and adds to Dropped when every slot is taken, and
 * Pop returns false without calling back when none is filled. One test runs on a single thread,
 * for order and for positions that wrap around the slots; the other has four producers against one
 * consumer.
 */
#include "host/protocol/BoundedQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using drixhost::BoundedQueue;

TEST(BoundedQueue, KeepsTheOrderLapAfterLapAndCountsWhatFindsItFull)
{
  BoundedQueue<int, 8> queue;
  // Of the pushes 0 to 10, the first 8 fill the 8 slots; 8, 9 and 10 find the queue full.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(queue.Push([i](int& slot) { slot = i; }), i < 8) << i;
  EXPECT_EQ(queue.Dropped(), 3);
  for (int expected = 0; expected < 8; ++expected) {
    int got = -1;
    ASSERT_TRUE(queue.Pop([&got](const int& slot) { got = slot; }));
    EXPECT_EQ(got, expected);
  }
  // The callback must not run on an empty queue.
  EXPECT_FALSE(queue.Pop([](const int&) { ADD_FAILURE() << "read from an empty queue"; }));

  // positions wrap round the slots many times
  int next = 0, expected = 0;
  // 2500 values pass through 8 slots with at most 5 held at a time, so no push finds the queue
  // full.
  for (int round = 0; round < 500; ++round) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(queue.Push([&next](int& slot) { slot = next++; }));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(queue.Pop([&expected](const int& slot) { EXPECT_EQ(slot, expected++); }));
  }
  // Still 3: pushes that succeed, and pops, leave the count as it was.
  EXPECT_EQ(queue.Dropped(), 3);
}

// Several producers against one consumer that takes records as they come: each producer's records arrive in
// its order, and every record either arrives or is counted as dropped.
TEST(BoundedQueue, ManyProducersAndOneConsumerLoseNothingUncounted)
{
  struct Record {
    int producer = 0;
    int index = 0;
    int check = 0;  // written last, with the rest: a torn record would not match
  };
  constexpr int kProducers = 4;
  constexpr int kPerProducer = 20000;
  BoundedQueue<Record, 64> queue;
  std::atomic<int> finished{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&queue, &finished, p] {
      for (int i = 0; i < kPerProducer; ++i) {
        queue.Push([p, i](Record& record) {
          record.producer = p;
          record.index = i;
          // Producer 2's record 7 carries 2 × 20000 + 7 = 40007.
          record.check = p * kPerProducer + i;
        });
      }
      finished.fetch_add(1, std::memory_order_release);
    });
  }
  std::vector<int> last(kProducers, -1);
  int64_t received = 0;
  const auto take = [&](const Record& record) {
    ASSERT_GE(record.producer, 0);
    ASSERT_LT(record.producer, kProducers);
    EXPECT_EQ(record.check, record.producer * kPerProducer + record.index);
    // Strictly greater, not one more: a dropped record leaves a gap in a producer's indexes.
    EXPECT_GT(record.index, last[static_cast<size_t>(record.producer)]);
    last[static_cast<size_t>(record.producer)] = record.index;
    ++received;
  };
  while (finished.load(std::memory_order_acquire) < kProducers) queue.Pop(take);
  for (auto& producer : producers) producer.join();
  // Records pushed just before the last producer finished are drained once all have been joined.
  while (queue.Pop(take)) {}
  // Every push either arrived or was counted, with none lost and none counted twice.
  EXPECT_EQ(received + queue.Dropped(), int64_t{kProducers} * kPerProducer);
  EXPECT_GT(received, 0);
}

}  // namespace

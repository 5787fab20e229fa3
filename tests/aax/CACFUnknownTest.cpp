/*
 * Tests CACFUnknown's reference counting. The count starts at zero, and InternalAddRef and
 * InternalRelease return the new count. The release that reaches zero calls FinalRelease once and
 * then deletes the object through its virtual destructor. A release at zero does nothing. A
 * process-wide count tracks the objects still alive. Counted records final releases and
 * destructions in counters that outlive the object, so tests can read them after deletion.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/aax/CACFUnknown.h"

namespace {

// The counters are atomic because the last release may run on any worker thread.
struct Counts {
  std::atomic<int> destroyed{0};
  std::atomic<int> finalReleases{0};
};

class Counted : public CACFUnknown {
public:
  explicit Counted(Counts& counts, bool touchInFinalRelease = false)
    : mCounts(counts), mTouchInFinalRelease(touchInFinalRelease)
  {
  }
  ~Counted() override { mCounts.destroyed.fetch_add(1); }

protected:
  void FinalRelease() override
  {
    mCounts.finalReleases.fetch_add(1);
    if (mTouchInFinalRelease) {
      // a final release that takes and drops a reference of its own must not delete twice
      InternalAddRef();
      InternalRelease();
    }
  }

private:
  // These counters are owned by the test and outlive the object.
  Counts& mCounts;
  bool mTouchInFinalRelease;
};

// The derived part of an object is destroyed too when the base deletes it.
class Derived : public Counted {
public:
  Derived(Counts& counts, bool& derivedGone) : Counted(counts), mDerivedGone(derivedGone) {}
  ~Derived() override { mDerivedGone = true; }

private:
  bool& mDerivedGone;
};

// The count goes 0, 1, 2, 1, 0, and only the step that reaches zero runs FinalRelease and deletes.
TEST(CACFUnknown, StartsAtZeroAndTheReleaseToZeroDeletesOnce)
{
  Counts counts;
  auto* object = new Counted(counts);
  EXPECT_EQ(object->RefCount(), 0u);
  EXPECT_EQ(object->InternalAddRef(), 1u);
  EXPECT_EQ(object->InternalAddRef(), 2u);
  EXPECT_EQ(object->InternalRelease(), 1u);
  EXPECT_EQ(counts.destroyed.load(), 0);
  EXPECT_EQ(object->InternalRelease(), 0u);
  EXPECT_EQ(counts.finalReleases.load(), 1);
  EXPECT_EQ(counts.destroyed.load(), 1);
}

TEST(CACFUnknown, DeletesTheWholeObjectThroughTheVirtualDestructor)
{
  Counts counts;
  bool derivedGone = false;
  CACFUnknown* base = new Derived(counts, derivedGone);
  base->InternalAddRef();
  base->InternalRelease();
  EXPECT_TRUE(derivedGone);
  EXPECT_EQ(counts.destroyed.load(), 1);
}

// Releasing at zero returns 0 and neither deletes nor calls FinalRelease. The object stays alive,
// and a later add-and-release pair deletes it normally.
TEST(CACFUnknown, AReleaseAtZeroDoesNothing)
{
  Counts counts;
  auto* object = new Counted(counts);
  EXPECT_EQ(object->InternalRelease(), 0u);
  EXPECT_EQ(counts.destroyed.load(), 0);
  EXPECT_EQ(counts.finalReleases.load(), 0);
  object->InternalAddRef();
  object->InternalRelease();
  EXPECT_EQ(counts.destroyed.load(), 1);
}

TEST(CACFUnknown, ReferencesTakenInsideTheFinalReleaseDoNotDeleteAgain)
{
  Counts counts;
  auto* object = new Counted(counts, true);
  object->InternalAddRef();
  object->InternalRelease();
  EXPECT_EQ(counts.finalReleases.load(), 1);
  EXPECT_EQ(counts.destroyed.load(), 1);
}

// Eight threads each run 20000 add-and-release pairs and then drop their own reference, over 20
// fresh objects. Exactly one final release and one deletion must happen each time.
TEST(CACFUnknown, ManyThreadsDeleteExactlyOnce)
{
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  for (int trial = 0; trial < 20; ++trial) {
    Counts counts;
    auto* object = new Counted(counts);
    object->InternalAddRef();  // the test's own reference
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (int t = 0; t < kThreads; ++t) {
      object->InternalAddRef();  // each thread's reference, dropped when it ends
      threads.emplace_back([&] {
        // Every thread spins until the flag is set, so all of them start together and contend on
        // the count.
        while (!go.load()) {}
        for (int i = 0; i < kRounds; ++i) {
          object->InternalAddRef();
          object->InternalRelease();
        }
        object->InternalRelease();
      });
    }
    object->InternalRelease();  // now the last release happens on one of the threads
    go.store(true);
    // The threads are joined before the counters are read. The counters live on this stack frame,
    // which outlives the threads.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(counts.finalReleases.load(), 1);
    EXPECT_EQ(counts.destroyed.load(), 1);
  }
}

TEST(CACFUnknown, CountsLiveObjects)
{
  // The count is process-wide, so it is measured against the starting value and not against zero.
  const int32_t before = CACFUnknown::NumLiveObjects();
  Counts counts;
  auto* first = new Counted(counts);
  auto* second = new Counted(counts);
  EXPECT_EQ(CACFUnknown::NumLiveObjects(), before + 2);
  first->InternalAddRef();
  first->InternalRelease();
  EXPECT_EQ(CACFUnknown::NumLiveObjects(), before + 1);
  second->InternalAddRef();
  second->InternalRelease();
  EXPECT_EQ(CACFUnknown::NumLiveObjects(), before);
}

}  // namespace

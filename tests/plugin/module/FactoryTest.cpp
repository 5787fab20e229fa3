// The factory and the instance lifetime, white-box: constructions one at a time, a failed construction and
// the next, and the last release destroying the instance once.

#include <atomic>
#include <barrier>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/aax/CACFUnknown.h"
#include "plugin/DRIX.h"
#include "plugin/Factory.h"

namespace {

std::atomic<int> constructing{0};
std::atomic<int> mostAtOnce{0};
std::atomic<bool> throwNext{false};

void CountingHook(bool before)
{
  if (before) {
    const int now = constructing.fetch_add(1) + 1;
    int most = mostAtOnce.load();
    while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {}
    std::this_thread::yield();  // give another creation a chance to overlap, were the lock missing
  } else {
    constructing.fetch_sub(1);
  }
}

void ThrowingHook(bool before)
{
  if (before && throwNext.exchange(false)) throw std::runtime_error("construction failed");
}

class FactoryTest : public ::testing::Test {
protected:
  void TearDown() override { drix::testing::SetFactoryHook(nullptr); }
};

TEST_F(FactoryTest, ConcurrentCreationsGetWholeDistinctInstancesOneAtATime)
{
  drix::testing::SetFactoryHook(&CountingHook);
  constexpr int kThreads = 4;
  constexpr int kRounds = 3;
  std::vector<AAX_CEffectParameters*> made(kThreads * kRounds, nullptr);
  std::barrier start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        start.arrive_and_wait();
        made[static_cast<size_t>(t * kRounds + r)] = CreateEffectParameters();
      }
      start.arrive_and_wait();  // every instance made is alive at once, so their addresses must differ
      // the instance's timer belongs to this thread: it ends here too
      for (int r = 0; r < kRounds; ++r) {
        AAX_CEffectParameters* effect = made[static_cast<size_t>(t * kRounds + r)];
        if (!effect) continue;
        int32_t count = 0;
        EXPECT_EQ(effect->GetNumberOfParameters(&count), AAX_SUCCESS);  // whole: it answers the host
        effect->AddRef();
        effect->Release();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_NE(made[i], nullptr);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(made[i], made[j]);
  }
  EXPECT_EQ(mostAtOnce.load(), 1);
}

TEST_F(FactoryTest, FailedConstructionReturnsNullAndTheNextSucceeds)
{
  drix::testing::SetFactoryHook(&ThrowingHook);
  const int32_t liveBefore = CACFUnknown::NumLiveObjects();
  throwNext = true;
  EXPECT_EQ(CreateEffectParameters(), nullptr);
  EXPECT_EQ(CACFUnknown::NumLiveObjects(), liveBefore);
  AAX_CEffectParameters* next = CreateEffectParameters();  // the lock was left: this one does not hang
  ASSERT_NE(next, nullptr);
  next->AddRef();
  next->Release();
  EXPECT_EQ(CACFUnknown::NumLiveObjects(), liveBefore);
}

// Counts destructions of the whole object.
class CountedDrix : public DRIX {
public:
  explicit CountedDrix(std::atomic<int>& destroyed) : DRIX(iplug::InstanceInfo{}), mDestroyed(destroyed) {}
  ~CountedDrix() override { mDestroyed.fetch_add(1); }

private:
  std::atomic<int>& mDestroyed;
};

TEST_F(FactoryTest, LastReleaseDestroysTheWholeInstanceOnce)
{
  std::atomic<int> destroyed{0};
  auto* instance = new CountedDrix(destroyed);
  AAX_IEffectParameters* effect = static_cast<AAX_CEffectParameters*>(instance);
  void* queried = nullptr;
  ASSERT_EQ(effect->QueryInterface(AAX_IEffectParameters::kInterfaceID, &queried), AAX_SUCCESS);
  EXPECT_EQ(queried, effect);
  effect->AddRef();
  EXPECT_EQ(effect->Release(), 1u);
  EXPECT_EQ(destroyed.load(), 0);
  EXPECT_EQ(effect->Release(), 0u);
  EXPECT_EQ(destroyed.load(), 1);
}

}  // namespace

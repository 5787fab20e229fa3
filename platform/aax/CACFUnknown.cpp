#include "platform/aax/CACFUnknown.h"

namespace {
std::atomic<int32_t> gLiveObjects{0};
}  // namespace

CACFUnknown::CACFUnknown() { gLiveObjects.fetch_add(1, std::memory_order_relaxed); }

CACFUnknown::~CACFUnknown() { gLiveObjects.fetch_sub(1, std::memory_order_release); }

int32_t CACFUnknown::NumLiveObjects() { return gLiveObjects.load(std::memory_order_acquire); }

uint32_t CACFUnknown::InternalAddRef() { return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t CACFUnknown::InternalRelease()
{
  uint32_t count = mRefCount.load(std::memory_order_relaxed);
  do {
    if (count == 0) return 0;  // unbalanced release: never delete twice
  } while (!mRefCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel, std::memory_order_relaxed));
  if (count > 1) return count - 1;

  // Only this thread saw the count reach 0. Hold a guard reference so that references taken and dropped inside
  // FinalRelease cannot reach 0 again.
  mRefCount.store(1, std::memory_order_relaxed);
  try {
    FinalRelease();
  } catch (...) {
  }
  delete this;
  return 0;
}

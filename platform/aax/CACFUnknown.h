#pragma once
// The reference count behind every object the module hands to a host. It starts at 0; the host adds the first
// reference. The release that brings it to 0 runs FinalRelease and then deletes the whole object through the
// virtual destructor, once. Every object alive counts towards the library's live objects, which ACFCanUnloadNow
// reports.

#include <atomic>
#include <cstdint>

class CACFUnknown {
public:
  CACFUnknown();
  virtual ~CACFUnknown();
  CACFUnknown(const CACFUnknown&) = delete;
  CACFUnknown& operator=(const CACFUnknown&) = delete;

  // any thread; atomic. Each returns the count after the change. A release of an object whose count is already
  // 0 changes nothing and returns 0.
  uint32_t InternalAddRef();
  uint32_t InternalRelease();
  uint32_t RefCount() const { return mRefCount.load(std::memory_order_relaxed); }

  // any thread; objects of this library constructed and not yet destroyed
  static int32_t NumLiveObjects();

protected:
  // any thread: the release that reached 0, just before the delete. It may add and drop references of its own.
  // An exception from it is swallowed: the object is deleted all the same.
  virtual void FinalRelease() {}

private:
  std::atomic<uint32_t> mRefCount{0};
};

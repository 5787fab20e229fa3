#pragma once
// Reference counting and interface query for the host's own protocol objects. The host owns them as ordinary
// C++ objects; the count only records the references the module holds, so tests can see that it gave back what
// it took.

#include <atomic>
#include <cstdint>

#include "platform/aax/AAX_HostInterfaces.h"

namespace drixhost {

template <class Interface>
class HostUnknown : public Interface {
public:
  // The host owns its objects through pointers to its own classes, which tests derive from to inject failures:
  // deleting such an object through its base must reach the derived destructor.
  virtual ~HostUnknown() = default;

  // any thread
  AAX_Result QueryInterface(AAX_CInterfaceID interfaceID, void** object) override
  {
    if (!object) return AAX_ERROR_NULL_ARGUMENT;
    if (interfaceID == IACFUnknown::kInterfaceID || interfaceID == Interface::kInterfaceID) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return AAX_SUCCESS;
    }
    *object = nullptr;
    return AAX_ERROR_UNKNOWN_INTERFACE;
  }
  uint32_t AddRef() override { return mReferences.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Release() override
  {
    uint32_t count = mReferences.load(std::memory_order_relaxed);
    do {
      if (count == 0) return 0;
    } while (!mReferences.compare_exchange_weak(count, count - 1, std::memory_order_relaxed));
    return count - 1;
  }

  uint32_t References() const { return mReferences.load(std::memory_order_relaxed); }

private:
  std::atomic<uint32_t> mReferences{0};
};

}  // namespace drixhost

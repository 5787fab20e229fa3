#pragma once
// The plug-in side's wrapper of a host effect descriptor: one effect's names, category, algorithm setups and
// create procedures. Every call answers AAX_ERROR_NULL_OBJECT when the host object is missing.

#include <memory>
#include <vector>

#include "platform/aax/AAX_HostInterfaces.h"
#include "platform/aax/AAX_VComponentDescriptor.h"

class AAX_VEffectDescriptor {
public:
  explicit AAX_VEffectDescriptor(AAX_IHostEffectDescriptor* hostDescriptor) : mHost(hostDescriptor) {}
  AAX_VEffectDescriptor(const AAX_VEffectDescriptor&) = delete;
  AAX_VEffectDescriptor& operator=(const AAX_VEffectDescriptor&) = delete;

  // host thread, during the registration
  // A new component descriptor, owned by this wrapper; null when the host gives none.
  AAX_VComponentDescriptor* NewComponentDescriptor();
  AAX_Result AddComponent(AAX_VComponentDescriptor* component);
  AAX_Result AddName(const char* name);
  AAX_Result AddCategory(uint32_t category);
  AAX_Result AddProcPtr(AAX_CreateObjectProc proc, int32_t procID);

  AAX_IHostEffectDescriptor* HostDescriptor() const { return mHost; }

private:
  AAX_IHostEffectDescriptor* mHost;
  std::vector<std::unique_ptr<AAX_VComponentDescriptor>> mComponents;
};

#pragma once
// The plug-in side's wrapper of the host's description collection, which the registration hands to the
// plug-in's description function. Every call answers AAX_ERROR_NULL_OBJECT when the host object is missing.

#include <memory>
#include <vector>

#include "platform/aax/AAX_HostInterfaces.h"
#include "platform/aax/AAX_VEffectDescriptor.h"

class AAX_VCollection {
public:
  explicit AAX_VCollection(AAX_IHostCollection* hostCollection) : mHost(hostCollection) {}
  AAX_VCollection(const AAX_VCollection&) = delete;
  AAX_VCollection& operator=(const AAX_VCollection&) = delete;

  // host thread, during the registration
  // A new effect descriptor, owned by this wrapper; null when the host gives none.
  AAX_VEffectDescriptor* NewDescriptor();
  AAX_Result AddEffect(const char* effectID, AAX_VEffectDescriptor* descriptor);
  AAX_Result SetManufacturerName(const char* name);
  AAX_Result AddPackageName(const char* name);
  AAX_Result SetPackageVersion(uint32_t version);

  AAX_IHostCollection* HostCollection() const { return mHost; }

private:
  AAX_IHostCollection* mHost;
  std::vector<std::unique_ptr<AAX_VEffectDescriptor>> mDescriptors;
};

#pragma once
// The plug-in side's wrapper of a host property map. Every call answers AAX_ERROR_NULL_OBJECT when the host
// object is missing.

#include "platform/aax/AAX_HostInterfaces.h"

class AAX_VPropertyMap {
public:
  explicit AAX_VPropertyMap(AAX_IHostPropertyMap* hostMap) : mHost(hostMap) {}

  // host thread, during the registration (as every wrapper of the registration's objects)
  AAX_Result AddProperty(int32_t propertyID, AAX_CPropertyValue value);
  AAX_Result GetProperty(int32_t propertyID, AAX_CPropertyValue* value) const;

  AAX_IHostPropertyMap* HostMap() const { return mHost; }

private:
  AAX_IHostPropertyMap* mHost;
};

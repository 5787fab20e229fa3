#pragma once
// The plug-in side's wrapper of a host component descriptor: one algorithm setup's context fields, render
// callback and properties. Every call answers AAX_ERROR_NULL_OBJECT when the host object is missing.

#include <memory>
#include <vector>

#include "platform/aax/AAX_HostInterfaces.h"
#include "platform/aax/AAX_VPropertyMap.h"

class AAX_VComponentDescriptor {
public:
  explicit AAX_VComponentDescriptor(AAX_IHostComponentDescriptor* hostComponent) : mHost(hostComponent) {}
  AAX_VComponentDescriptor(const AAX_VComponentDescriptor&) = delete;
  AAX_VComponentDescriptor& operator=(const AAX_VComponentDescriptor&) = delete;

  // host thread, during the registration
  AAX_Result AddAudioIn(AAX_CFieldIndex field);
  AAX_Result AddAudioOut(AAX_CFieldIndex field);
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field);
  AAX_Result AddBypassFlag(AAX_CFieldIndex field);
  AAX_Result AddDataField(AAX_CFieldIndex field, uint32_t sizeBytes);
  AAX_Result AddMIDINode(AAX_CFieldIndex field, int32_t nodeKind, const char* name, uint32_t channelMask);
  AAX_Result AddPrivateData(AAX_CFieldIndex field, uint32_t sizeBytes);

  // A new property map, owned by this wrapper; null when the host gives none.
  AAX_VPropertyMap* NewPropertyMap();
  // properties may be null: the setup then has no properties.
  AAX_Result AddProcessProc(AAX_CProcessProc proc, AAX_VPropertyMap* properties);

  AAX_IHostComponentDescriptor* HostComponent() const { return mHost; }

private:
  AAX_IHostComponentDescriptor* mHost;
  std::vector<std::unique_ptr<AAX_VPropertyMap>> mPropertyMaps;
};

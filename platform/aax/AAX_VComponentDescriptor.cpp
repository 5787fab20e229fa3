/*
 * Forwards one algorithm setup's description to the host component descriptor: audio,
 * buffer-length, bypass, data, MIDI and private-data fields by index, property maps and render
 * callbacks. Each call answers AAX_ERROR_NULL_OBJECT without a host, AAX_ERROR_NULL_ARGUMENT for a
 * null name or callback, and otherwise the host's own result. Property maps are made here, kept
 * alive by this descriptor, filled, and handed back to AddProcessProc.
 */
#include "platform/aax/AAX_VComponentDescriptor.h"

AAX_Result AAX_VComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
  return mHost ? mHost->AddAudioIn(field) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
  return mHost ? mHost->AddAudioOut(field) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
  return mHost ? mHost->AddAudioBufferLength(field) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddBypassFlag(AAX_CFieldIndex field)
{
  return mHost ? mHost->AddBypassFlag(field) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddDataField(AAX_CFieldIndex field, uint32_t sizeBytes)
{
  return mHost ? mHost->AddDataField(field, sizeBytes) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, int32_t nodeKind, const char* name,
                                                 uint32_t channelMask)
{
  if (!mHost) return AAX_ERROR_NULL_OBJECT;
  if (!name) return AAX_ERROR_NULL_ARGUMENT;
  return mHost->AddMIDINode(field, nodeKind, name, channelMask);
}

AAX_Result AAX_VComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, uint32_t sizeBytes)
{
  return mHost ? mHost->AddPrivateData(field, sizeBytes) : AAX_ERROR_NULL_OBJECT;
}

AAX_VPropertyMap* AAX_VComponentDescriptor::NewPropertyMap()
{
  if (!mHost) return nullptr;
  AAX_IHostPropertyMap* hostMap = mHost->NewPropertyMap();
  if (!hostMap) return nullptr;
  // Owned by mPropertyMaps, so the returned pointer stays valid until this descriptor is
  // destroyed, however many more maps are added.
  mPropertyMaps.push_back(std::make_unique<AAX_VPropertyMap>(hostMap));
  return mPropertyMaps.back().get();
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc(AAX_CProcessProc proc, AAX_VPropertyMap* properties)
{
  if (!mHost) return AAX_ERROR_NULL_OBJECT;
  if (!proc) return AAX_ERROR_NULL_ARGUMENT;
  // A null map reaches the host as a null host map, unlike a null callback, which is refused
  // above.
  return mHost->AddProcessProc(proc, properties ? properties->HostMap() : nullptr);
}

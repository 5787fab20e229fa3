/*
 * Wraps the host's collection so that the plug-in's description code can create effect descriptors
 * and register them by ID, along with manufacturer and package details. Each call checks the host
 * pointer first and its pointer arguments second, then forwards to the host.
 */
#include "platform/aax/AAX_VCollection.h"

AAX_VEffectDescriptor* AAX_VCollection::NewDescriptor()
{
  if (!mHost) return nullptr;
  AAX_IHostEffectDescriptor* hostDescriptor = mHost->NewDescriptor();
  if (!hostDescriptor) return nullptr;
  // Each wrapper lives on the heap behind a unique_ptr, so the returned pointer stays valid as the
  // vector grows, until this collection is destroyed.
  mDescriptors.push_back(std::make_unique<AAX_VEffectDescriptor>(hostDescriptor));
  return mDescriptors.back().get();
}

AAX_Result AAX_VCollection::AddEffect(const char* effectID, AAX_VEffectDescriptor* descriptor)
{
  if (!mHost) return AAX_ERROR_NULL_OBJECT;
  // A descriptor whose wrapper holds no host object counts as a missing object, not a bad
  // argument; this check comes before the ID check.
  if (!descriptor || !descriptor->HostDescriptor()) return AAX_ERROR_NULL_OBJECT;
  if (!effectID) return AAX_ERROR_NULL_ARGUMENT;
  return mHost->AddEffect(effectID, descriptor->HostDescriptor());
}

AAX_Result AAX_VCollection::SetManufacturerName(const char* name)
{
  if (!mHost) return AAX_ERROR_NULL_OBJECT;
  if (!name) return AAX_ERROR_NULL_ARGUMENT;
  return mHost->SetManufacturerName(name);
}

AAX_Result AAX_VCollection::AddPackageName(const char* name)
{
  if (!mHost) return AAX_ERROR_NULL_OBJECT;
  if (!name) return AAX_ERROR_NULL_ARGUMENT;
  return mHost->AddPackageName(name);
}

AAX_Result AAX_VCollection::SetPackageVersion(uint32_t version)
{
  return mHost ? mHost->SetPackageVersion(version) : AAX_ERROR_NULL_OBJECT;
}

/*
 * Builds one effect's description on the host's effect descriptor. Component descriptors are made
 * and owned here, filled through their wrappers, and then attached with AddComponent, alongside
 * names, categories and create procedures. Missing host objects give AAX_ERROR_NULL_OBJECT; null
 * names or procedures give AAX_ERROR_NULL_ARGUMENT.
 */
#include "platform/aax/AAX_VEffectDescriptor.h"

AAX_VComponentDescriptor* AAX_VEffectDescriptor::NewComponentDescriptor()
{
  if (!mHost) return nullptr;
  AAX_IHostComponentDescriptor* hostComponent = mHost->NewComponentDescriptor();
  if (!hostComponent) return nullptr;
  mComponents.push_back(std::make_unique<AAX_VComponentDescriptor>(hostComponent));
  return mComponents.back().get();
}

AAX_Result AAX_VEffectDescriptor::AddComponent(AAX_VComponentDescriptor* component)
{
  if (!mHost) return AAX_ERROR_NULL_OBJECT;
  // A component whose wrapper holds no host object is reported as a missing object, not a bad
  // argument.
  if (!component || !component->HostComponent()) return AAX_ERROR_NULL_OBJECT;
  return mHost->AddComponent(component->HostComponent());
}

AAX_Result AAX_VEffectDescriptor::AddName(const char* name)
{
  if (!mHost) return AAX_ERROR_NULL_OBJECT;
  if (!name) return AAX_ERROR_NULL_ARGUMENT;
  return mHost->AddName(name);
}

AAX_Result AAX_VEffectDescriptor::AddCategory(uint32_t category)
{
  return mHost ? mHost->AddCategory(category) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VEffectDescriptor::AddProcPtr(AAX_CreateObjectProc proc, int32_t procID)
{
  if (!mHost) return AAX_ERROR_NULL_OBJECT;
  if (!proc) return AAX_ERROR_NULL_ARGUMENT;
  return mHost->AddProcPtr(proc, procID);
}

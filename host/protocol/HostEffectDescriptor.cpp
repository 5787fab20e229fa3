/*
 * Builds one effect's record. Component descriptors made here stay owned by the effect.
 * AddComponent copies a component's setup into the record, so changes made to a component after it
 * is added are not seen.
 */
#include "host/protocol/HostEffectDescriptor.h"

namespace drixhost {

AAX_IHostComponentDescriptor* HostEffectDescriptor::NewComponentDescriptor()
{
  mComponents.push_back(std::make_unique<HostComponentDescriptor>());
  return mComponents.back().get();
}

AAX_Result HostEffectDescriptor::AddComponent(AAX_IHostComponentDescriptor* component)
{
  if (!component) return AAX_ERROR_NULL_ARGUMENT;
  for (const auto& own : mComponents) {
    if (own.get() == component) {
      // No duplicate check here: adding the same component twice appends two setups.
      mRecord.setups.push_back(own->Record());
      return AAX_SUCCESS;
    }
  }
  return AAX_ERROR_INVALID_ARGUMENT;
}

AAX_Result HostEffectDescriptor::AddName(const char* name)
{
  if (!name) return AAX_ERROR_NULL_ARGUMENT;
  if (name[0] == '\0') return AAX_ERROR_INVALID_ARGUMENT;
  mRecord.names.emplace_back(name);
  return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddCategory(uint32_t category)
{
  // Categories are kept in call order, repeats included.
  mRecord.categories.push_back(category);
  return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddProcPtr(AAX_CreateObjectProc proc, int32_t procID)
{
  if (!proc) return AAX_ERROR_NULL_ARGUMENT;
  // A second procedure for an id already present is refused, and the first stays.
  if (mRecord.Proc(procID)) return AAX_ERROR_DUPLICATE_ID;
  mRecord.procs.push_back({procID, proc});
  return AAX_SUCCESS;
}

}  // namespace drixhost

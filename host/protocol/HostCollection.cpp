/*
 * Collects the module's registration. Descriptors made here stay owned by the collection.
 * AddEffect copies one such descriptor's record, tagged with its identifier, into the registration
 * record, which Record() returns with the result attached.
 */
#include "host/protocol/HostCollection.h"

namespace drixhost {

AAX_IHostEffectDescriptor* HostCollection::NewDescriptor()
{
  mDescriptors.push_back(std::make_unique<HostEffectDescriptor>());
  return mDescriptors.back().get();
}

AAX_Result HostCollection::AddEffect(const char* effectID, AAX_IHostEffectDescriptor* descriptor)
{
  if (!effectID || !descriptor) return AAX_ERROR_NULL_ARGUMENT;
  if (effectID[0] == '\0') return AAX_ERROR_INVALID_ARGUMENT;
  // Identifiers are compared as text, so the same text is refused on a second AddEffect even with
  // another descriptor.
  for (const auto& effect : mRecord.effects) {
    if (effect.id == effectID) return AAX_ERROR_DUPLICATE_ID;
  }
  // Only descriptors this collection made are accepted; the effect is copied as it stands, so
  // later changes to the descriptor do not reach it.
  for (const auto& own : mDescriptors) {
    if (own.get() == descriptor) {
      EffectRecord effect = own->Record();
      effect.id = effectID;
      mRecord.effects.push_back(std::move(effect));
      return AAX_SUCCESS;
    }
  }
  return AAX_ERROR_INVALID_ARGUMENT;
}

AAX_Result HostCollection::SetManufacturerName(const char* name)
{
  if (!name) return AAX_ERROR_NULL_ARGUMENT;
  mRecord.manufacturerName = name;
  return AAX_SUCCESS;
}

AAX_Result HostCollection::AddPackageName(const char* name)
{
  if (!name) return AAX_ERROR_NULL_ARGUMENT;
  // Names accumulate in call order, repeats included.
  mRecord.packageNames.emplace_back(name);
  return AAX_SUCCESS;
}

AAX_Result HostCollection::SetPackageVersion(uint32_t version)
{
  mRecord.packageVersion = version;
  return AAX_SUCCESS;
}

RegistrationRecord HostCollection::Record(AAX_Result result) const
{
  RegistrationRecord record = mRecord;
  record.result = result;
  return record;
}

}  // namespace drixhost

#pragma once
// The host's effect descriptor: one effect's names, categories, setups and create procedures.

#include <memory>
#include <vector>

#include "host/protocol/HostComponentDescriptor.h"
#include "host/protocol/HostUnknown.h"
#include "host/protocol/RegistrationRecord.h"

namespace drixhost {

class HostEffectDescriptor : public HostUnknown<AAX_IHostEffectDescriptor> {
public:
  // host thread, during the registration
  AAX_IHostComponentDescriptor* NewComponentDescriptor() override;
  // copies the component's setup as it stands; a component of another descriptor is refused
  AAX_Result AddComponent(AAX_IHostComponentDescriptor* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  // one procedure per id (AAX_ERROR_DUPLICATE_ID)
  AAX_Result AddProcPtr(AAX_CreateObjectProc proc, int32_t procID) override;

  // the effect without its identifier, which the collection gives it
  const EffectRecord& Record() const { return mRecord; }

private:
  EffectRecord mRecord;
  std::vector<std::unique_ptr<HostComponentDescriptor>> mComponents;
};

}  // namespace drixhost

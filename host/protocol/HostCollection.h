#pragma once
// The host's description collection, handed to ACFRegisterPlugin. After the registration, Record() holds what
// it delivered.

#include <memory>
#include <vector>

#include "host/protocol/HostEffectDescriptor.h"
#include "host/protocol/HostUnknown.h"
#include "host/protocol/RegistrationRecord.h"

namespace drixhost {

class HostCollection : public HostUnknown<AAX_IHostCollection> {
public:
  // host thread, during the registration
  AAX_IHostEffectDescriptor* NewDescriptor() override;
  // copies the effect as it stands; an empty or repeated identifier, or a descriptor of another collection, is
  // refused
  AAX_Result AddEffect(const char* effectID, AAX_IHostEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  // result: the registration's result, stored in the record
  RegistrationRecord Record(AAX_Result result) const;
  int32_t NumDescriptorsMade() const { return static_cast<int32_t>(mDescriptors.size()); }

private:
  std::vector<std::unique_ptr<HostEffectDescriptor>> mDescriptors;
  RegistrationRecord mRecord;
};

}  // namespace drixhost

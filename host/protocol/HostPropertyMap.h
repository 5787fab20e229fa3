#pragma once
// The host's property map: (id, value) pairs in the order sent.

#include <vector>

#include "host/protocol/HostUnknown.h"
#include "host/protocol/RegistrationRecord.h"

namespace drixhost {

class HostPropertyMap : public HostUnknown<AAX_IHostPropertyMap> {
public:
  // host thread, during the registration
  AAX_Result AddProperty(int32_t propertyID, AAX_CPropertyValue value) override;
  AAX_Result GetProperty(int32_t propertyID, AAX_CPropertyValue* value) override;

  const std::vector<PropertyRecord>& Properties() const { return mProperties; }

private:
  std::vector<PropertyRecord> mProperties;
};

}  // namespace drixhost

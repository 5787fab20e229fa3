#pragma once
// The host's component descriptor: one algorithm setup as the module registers it. It checks what it is
// handed (field indices in range and used once, sizes, names, one render callback) and answers with result
// codes.

#include <memory>
#include <vector>

#include "host/protocol/HostPropertyMap.h"
#include "host/protocol/HostUnknown.h"
#include "host/protocol/RegistrationRecord.h"

namespace drixhost {

class HostComponentDescriptor : public HostUnknown<AAX_IHostComponentDescriptor> {
public:
  static constexpr uint32_t kMaxFieldBytes = 65536;

  // host thread, during the registration
  AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
  AAX_Result AddBypassFlag(AAX_CFieldIndex field) override;
  AAX_Result AddDataField(AAX_CFieldIndex field, uint32_t sizeBytes) override;
  AAX_Result AddMIDINode(AAX_CFieldIndex field, int32_t nodeKind, const char* name, uint32_t channelMask) override;
  AAX_Result AddPrivateData(AAX_CFieldIndex field, uint32_t sizeBytes) override;
  AAX_IHostPropertyMap* NewPropertyMap() override;
  AAX_Result AddProcessProc(AAX_CProcessProc proc, AAX_IHostPropertyMap* properties) override;

  const SetupRecord& Record() const { return mRecord; }

private:
  AAX_Result AddField(FieldRecord field);

  SetupRecord mRecord;
  std::vector<std::unique_ptr<HostPropertyMap>> mPropertyMaps;
};

}  // namespace drixhost

#pragma once
// Everything a module's registration delivered, as plain values: the host's registration objects fill it, and
// describe, the instance driver and the tests read it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/aax/AAX_HostInterfaces.h"

namespace drixhost {

struct FieldRecord {
  enum class Kind { AudioIn, AudioOut, BufferLength, Bypass, Data, Node, PrivateData };
  AAX_CFieldIndex index = 0;
  Kind kind = Kind::Data;
  uint32_t sizeBytes = 0;    // Data, PrivateData
  int32_t nodeKind = 0;      // Node
  std::string name;          // Node
  uint32_t channelMask = 0;  // Node
};

struct PropertyRecord {
  int32_t id = 0;
  AAX_CPropertyValue value = 0;
};

// One algorithm setup (component): its fields in the order registered and its properties in the order sent.
struct SetupRecord {
  std::vector<FieldRecord> fields;
  std::vector<PropertyRecord> properties;
  AAX_CProcessProc process = nullptr;

  // the last value sent for id
  std::optional<AAX_CPropertyValue> Property(int32_t id) const;
  int32_t InputChannels() const;  // from the input stem format; 0 when none was sent
  int32_t OutputChannels() const;
  const FieldRecord* Field(FieldRecord::Kind kind) const;  // the first field of that kind
};

struct ProcRecord {
  int32_t id = 0;
  AAX_CreateObjectProc proc = nullptr;
};

struct EffectRecord {
  std::string id;
  std::vector<std::string> names;
  std::vector<uint32_t> categories;
  std::vector<SetupRecord> setups;
  std::vector<ProcRecord> procs;

  AAX_CreateObjectProc Proc(int32_t procID) const;  // null when none was registered
  // the setup with channels inputs and outputs, the first registered; throws HostError when there is none
  const SetupRecord& SetupFor(int32_t channels) const;
  // the first setup registered; throws HostError when there is none
  const SetupRecord& FirstSetup() const;
};

struct RegistrationRecord {
  AAX_Result result = AAX_SUCCESS;
  std::vector<EffectRecord> effects;
  std::vector<std::string> packageNames;
  std::optional<std::string> manufacturerName;
  std::optional<uint32_t> packageVersion;

  // throws HostError when the registration failed
  void CheckSucceeded() const;
  // the module's one effect, registered successfully; throws HostError otherwise
  const EffectRecord& Effect() const;
};

}  // namespace drixhost

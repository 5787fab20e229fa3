/*
 * Lookups over what a module's registration recorded: properties by id, the channel counts of the
 * stem formats, fields by kind and create procedures by id.
 */
#include "host/RegistrationRecord.h"

namespace drixhost {

std::optional<AAX_CPropertyValue> SetupRecord::Property(int32_t id) const
{
  std::optional<AAX_CPropertyValue> value;
  for (const auto& property : properties) {
    // There is no early return, so when an id appears more than once the last value wins.
    if (property.id == id) value = property.value;
  }
  return value;
}

int32_t SetupRecord::InputChannels() const
{
  const auto stem = Property(AAX_eProperty_InputStemFormat);
  return stem ? AAX_StemFormatChannelCount(*stem) : 0;
}

int32_t SetupRecord::OutputChannels() const
{
  const auto stem = Property(AAX_eProperty_OutputStemFormat);
  return stem ? AAX_StemFormatChannelCount(*stem) : 0;
}

// Returns the first field of the kind, or nullptr when none has it.
const FieldRecord* SetupRecord::Field(FieldRecord::Kind kind) const
{
  for (const auto& field : fields) {
    if (field.kind == kind) return &field;
  }
  return nullptr;
}

AAX_CreateObjectProc EffectRecord::Proc(int32_t procID) const
{
  for (const auto& proc : procs) {
    if (proc.id == procID) return proc.proc;
  }
  return nullptr;
}

}  // namespace drixhost

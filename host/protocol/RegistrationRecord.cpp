/*
 * Searches a registration record's plain values: properties by id, fields by kind, create
 * procedures by id and setups by channel count. Lookups on a setup or effect return null or
 * nothing when no entry matches, while SetupFor, FirstSetup and Effect throw HostError. Effect
 * checks the registration result before anything else.
 */
#include "host/protocol/RegistrationRecord.h"

#include "host/protocol/HostError.h"

namespace drixhost {

std::optional<AAX_CPropertyValue> SetupRecord::Property(int32_t id) const
{
  std::optional<AAX_CPropertyValue> value;
  for (const auto& property : properties) {
    // The scan does not stop, so a property sent twice yields its last value.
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

// Input and output counts must both equal channels; setups are tried in registration order.
const SetupRecord& EffectRecord::SetupFor(int32_t channels) const
{
  for (const auto& setup : setups) {
    if (setup.InputChannels() == channels && setup.OutputChannels() == channels) return setup;
  }
  throw HostError("effect " + id + " has no setup for " + std::to_string(channels) + " channel" +
                  (channels == 1 ? "" : "s"));
}

const SetupRecord& EffectRecord::FirstSetup() const
{
  if (setups.empty()) throw HostError("effect " + id + " has no setup");
  return setups.front();
}

void RegistrationRecord::CheckSucceeded() const
{
  if (result != AAX_SUCCESS) {
    throw HostError(std::string("the module's registration failed: ") + AAX_ResultName(result) + " (" +
                    std::to_string(result) + ")");
  }
}

const EffectRecord& RegistrationRecord::Effect() const
{
  // A failed registration is reported even when effects were delivered.
  CheckSucceeded();
  if (effects.empty()) throw HostError("the module registers no effect");
  return effects.front();
}

}  // namespace drixhost

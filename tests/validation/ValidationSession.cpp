/*
 * Loads one module, requires a successful registration with at least one effect, and builds
 * instances of that first effect for a channel count, with named settings applied through the
 * instance's parameter list. Free helpers look up a parameter's identifier by name and check
 * whether an instance lists the state chunk.
 */
#include "tests/validation/ValidationSession.h"

#include "host/HostError.h"

namespace drixtest {

// mRecord comes from mModule.Register(), so mModule must stay declared before mRecord; the empty
// check keeps Effect()'s front() valid.
ValidationSession::ValidationSession(const ModuleUnderTest& module)
  : mUnderTest(module), mModule(module.path), mRecord(mModule.Register())
{
  if (mRecord.result != AAX_SUCCESS || mRecord.effects.empty()) {
    throw drixhost::HostError("module " + module.path + " registered no effect");
  }
}

const drixhost::SetupRecord& ValidationSession::Setup(int channels) const
{
  for (const auto& setup : Effect().setups) {
    // The first setup with equal input and output counts wins.
    if (setup.InputChannels() == channels && setup.OutputChannels() == channels) return setup;
  }
  throw drixhost::HostError(mUnderTest.name + " has no setup with " + std::to_string(channels) + " channels");
}

std::unique_ptr<drixhost::PluginInstance> ValidationSession::NewInstance(int channels, double sampleRate,
                                                                         const Settings& settings)
{
  auto instance = std::make_unique<drixhost::PluginInstance>(Effect(), Setup(channels), static_cast<float>(sampleRate));
  ApplySettings(*instance, settings);
  return instance;
}

std::string ParameterID(drixhost::PluginInstance& instance, const std::string& name)
{
  const auto parameter = instance.FindParameterByName(name);
  if (!parameter) throw drixhost::HostError("no parameter named " + name);
  return parameter->id;
}

void ApplySettings(drixhost::PluginInstance& instance, const Settings& settings)
{
  if (settings.empty()) return;
  const auto parameters = instance.Parameters();
  for (const auto& [name, value] : settings) {
    const drixhost::ParameterInfo* found = nullptr;
    for (const auto& parameter : parameters) {
      // Without a break, the later of two same-named parameters is used.
      if (parameter.name == name) found = &parameter;
    }
    if (!found) throw drixhost::HostError("no parameter named " + name);
    instance.Apply(found->id, instance.NormalizedFromValue(found->id, value));
  }
}

bool HasStateChunk(drixhost::PluginInstance& instance)
{
  int32_t count = 0;
  // A failing count call reads as no state chunk.
  if (instance.Effect().GetNumberOfChunks(&count) != AAX_SUCCESS) return false;
  for (int32_t i = 0; i < count; ++i) {
    AAX_CTypeID id = 0;
    if (instance.Effect().GetChunkIDFromIndex(i, &id) == AAX_SUCCESS && id == kStateChunkID) return true;
  }
  return false;
}

}  // namespace drixtest

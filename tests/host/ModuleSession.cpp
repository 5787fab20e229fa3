/*
 * Loads one module, keeps its registration record and builds instances of its first effect for a
 * given channel count. Settings are then applied by name through the instance's host parameter
 * list.
 */
#include "tests/host/ModuleSession.h"

#include "host/protocol/HostError.h"

namespace drixtest {

ModuleSession::ModuleSession(const std::string& path) : mModule(path), mRecord(mModule.Register())
{
  // A failed result and an empty effect list are both refused, so Effect() can always take
  // front().
  if (mRecord.result != AAX_SUCCESS || mRecord.effects.empty()) {
    throw drixhost::HostError("module " + path + " registered no effect");
  }
}

const drixhost::SetupRecord& ModuleSession::Setup(int channels) const { return Effect().SetupFor(channels); }

std::unique_ptr<drixhost::PluginInstance> ModuleSession::NewInstance(int channels, double sampleRate,
                                                                     const Settings& settings)
{
  // The sample rate is narrowed to float for the instance.
  auto instance = std::make_unique<drixhost::PluginInstance>(Effect(), Setup(channels), static_cast<float>(sampleRate));
  ApplySettings(*instance, settings);
  return instance;
}

const drixhost::ParameterInfo& NamedParameter(const std::vector<drixhost::ParameterInfo>& parameters,
                                              const std::string& name)
{
  for (const auto& parameter : parameters) {
    if (parameter.name == name) return parameter;
  }
  throw drixhost::HostError("no parameter named " + name);
}

void ApplySettings(drixhost::PluginInstance& instance, const Settings& settings)
{
  if (settings.empty()) return;
  // The list is fetched once per call. A std::map applies the settings in name order, and an
  // unknown name throws after the earlier ones were already applied.
  const auto parameters = instance.Parameters();
  for (const auto& [name, value] : settings) {
    const std::string& id = NamedParameter(parameters, name).id;
    // Each value is given in the parameter's own unit and is turned into its normalized form by
    // the instance.
    instance.Apply(id, instance.NormalizedFromValue(id, value));
  }
}

}  // namespace drixtest

#pragma once
// One module loaded and registered as a host does it, for the tests that drive a module through the host-side
// interfaces only: instances of its mono or stereo setup, with settings applied through the host parameter list.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/protocol/PluginInstance.h"
#include "host/protocol/PluginModule.h"
#include "host/protocol/RegistrationRecord.h"

namespace drixtest {

// parameter name -> value in the parameter's own unit
using Settings = std::map<std::string, double>;

class ModuleSession {
public:
  // host thread; throws HostError when the module does not load or registers no effect
  explicit ModuleSession(const std::string& path);

  drixhost::PluginModule& Module() { return mModule; }
  const drixhost::RegistrationRecord& Record() const { return mRecord; }
  const drixhost::EffectRecord& Effect() const { return mRecord.effects.front(); }
  // the setup with channels inputs and outputs (1 or 2); throws when there is none
  const drixhost::SetupRecord& Setup(int channels) const;

  std::unique_ptr<drixhost::PluginInstance> NewInstance(int channels, double sampleRate, const Settings& settings = {});

private:
  drixhost::PluginModule mModule;
  drixhost::RegistrationRecord mRecord;
};

// host thread: each setting by parameter name, in the parameter's own unit; throws on an unknown name
void ApplySettings(drixhost::PluginInstance& instance, const Settings& settings);
// the parameter of that name in a list fetched once; throws HostError when there is none
const drixhost::ParameterInfo& NamedParameter(const std::vector<drixhost::ParameterInfo>& parameters,
                                              const std::string& name);

}  // namespace drixtest

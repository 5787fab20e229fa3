#pragma once
// One module loaded and registered for a test, and instances of its mono or stereo setup with settings applied
// through the host parameter list, as a host applies them.

#include <memory>
#include <string>

#include "host/PluginInstance.h"
#include "host/PluginModule.h"
#include "host/RegistrationRecord.h"
#include "tests/validation/ModuleUnderTest.h"

namespace drixtest {

class ValidationSession {
public:
  explicit ValidationSession(const ModuleUnderTest& module);

  drixhost::PluginModule& Module() { return mModule; }
  const drixhost::RegistrationRecord& Record() const { return mRecord; }
  const drixhost::EffectRecord& Effect() const { return mRecord.effects.front(); }
  // the setup with channels inputs and outputs (1 or 2); throws when there is none
  const drixhost::SetupRecord& Setup(int channels) const;

  std::unique_ptr<drixhost::PluginInstance> NewInstance(int channels, double sampleRate, const Settings& settings = {});

private:
  const ModuleUnderTest& mUnderTest;
  drixhost::PluginModule mModule;
  drixhost::RegistrationRecord mRecord;
};

// host thread: each setting by parameter name, in the parameter's own unit; throws on an unknown name
void ApplySettings(drixhost::PluginInstance& instance, const Settings& settings);
std::string ParameterID(drixhost::PluginInstance& instance, const std::string& name);

// The chunk identifier of DRIX's state record.
constexpr uint32_t kStateChunkID = 0x44525831;  // 'DRX1'
// true when the instance answers the chunk calls with the state record
bool HasStateChunk(drixhost::PluginInstance& instance);

}  // namespace drixtest

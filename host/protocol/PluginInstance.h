#pragma once
// One instance of an effect, driven as a host drives it: made through the effect's create procedure,
// initialised with a controller and an automation delegate, its parameters reached through the effect-parameters
// interface and its audio through the setup's render callback, with a context record built exactly as the
// setup's fields say.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/protocol/HostAutomationDelegate.h"
#include "host/protocol/HostController.h"
#include "host/protocol/RegistrationRecord.h"
#include "platform/aax/AAX_PluginInterfaces.h"

namespace drixhost {

struct ParameterInfo {
  std::string id;
  std::string name;
  int32_t type = AAX_eParameterType_Continuous;
  int32_t steps = 0;
  bool automatable = false;
  double defaultNormalized = 0.0;
  double defaultValue = 0.0;  // in the parameter's own unit
  double minimum = 0.0;
  double maximum = 0.0;
  std::string defaultText;  // the value text at the default
};

class PluginInstance {
public:
  // host thread; throws HostError when the effect has no create procedure or render callback for the setup, or
  // the instance cannot be made or initialised.
  PluginInstance(const EffectRecord& effect, const SetupRecord& setup, float sampleRate);
  // host thread; uninitialises and releases the instance (its last reference: the instance ends)
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  AAX_IEffectParameters& Effect() { return *mEffect; }
  HostController& Controller() { return mController; }
  HostAutomationDelegate& Automation() { return mAutomation; }
  int32_t NumInputChannels() const { return static_cast<int32_t>(mInputPointers.size()); }
  int32_t NumOutputChannels() const { return static_cast<int32_t>(mOutputPointers.size()); }
  const std::string& MasterBypassID() const { return mMasterBypassID; }

  // host thread, the parameter queries; throw HostError when the instance refuses one
  std::vector<ParameterInfo> Parameters();
  std::optional<ParameterInfo> FindParameterByName(const std::string& name);
  double NormalizedFromValue(const std::string& id, double value);
  double NormalizedValue(const std::string& id);
  std::string ValueText(const std::string& id);

  // host thread; the host parameter update. Tracks the master bypass for the record's bypass flag.
  // Apply throws HostError on a failed result; TryApply returns it.
  void Apply(const std::string& id, double normalizedValue, int32_t source = AAX_eUpdateSource_Automation);
  AAX_Result TryApply(const std::string& id, double normalizedValue, int32_t source);

  // host thread; the instance's timers, then the set requests it posted, applied in order
  void Pump();

  // any thread; the latency the instance reported last
  int32_t Latency() const { return mController.Latency(); }

  // audio thread; no allocation, no lock. NumInputChannels() input and NumOutputChannels() output pointers to
  // frames samples each (frames >= 0).
  void Process(const float* const* inputs, float* const* outputs, int32_t frames);

private:
  SetupRecord mSetup;
  HostController mController;
  HostAutomationDelegate mAutomation;
  AAX_IEffectParameters* mEffect = nullptr;
  bool mInitialized = false;
  std::string mMasterBypassID;
  std::atomic<int32_t> mHostBypass{0};

  // the context record and the memory its slots point at
  std::vector<void*> mSlots;
  std::vector<float*> mInputPointers;
  std::vector<float*> mOutputPointers;
  int32_t mFrameCount = 0;
  int32_t mBypassFlag = 0;
  std::vector<std::vector<uint64_t>> mFieldBlocks;
};

}  // namespace drixhost

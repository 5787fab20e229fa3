#pragma once
// The framework's plug-in class for the host protocol: the host-facing base (parameters, state, timer), the
// processor, and the host's effect-parameters interface. It makes the host's parameter list at effect
// initialisation, carries host updates to the framework's parameters and editor changes to the host, renders
// the host's buffers through the processor and tells the host of latency changes.

#include <atomic>

#include "platform/aax/AAX_CParameter.h"
#include "platform/iplug/AAX_CIPlugParameters.h"
#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/IPlugProcessor.h"
#include "platform/iplug/PluginConfig.h"

namespace iplug {

class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_CIPlugParameters {
public:
  // constructing thread (the host's), which then owns the framework's timer
  IPlugAAX(const InstanceInfo& info, const PluginConfig& config);
  ~IPlugAAX() override;

  // host thread (the constructing one); serves the framework's timers
  AAX_Result TimerWakeup() override;

protected:
  // host thread, inside the host parameter update: the master bypass sets the processor's bypass; any other
  // host parameter's value goes to the framework's parameter of its index (SetParameterRealValueFromHost).
  void HostParameterUpdated(AAX_CParamID parameterID, AAX_IParameter& parameter) override;

  // host thread, effect initialisation: the host's parameter list (master bypass first), the sample rate and
  // the reset, then the channel counts of the host's stem formats
  AAX_Result EffectInit() override;

  // audio thread; no allocation, no lock
  void RenderAudio(const float* const* inputs, float* const* outputs, int nChannels, int nFrames,
                   bool hostBypass) override;
  // audio thread; the new latency goes to the host's controller
  void InformHostOfLatencyChange(int latency) override;

  // editor thread; a control's value goes to the host as a set request, inside a touch / release gesture
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
  void EndInformHostOfParamChangeFromUI(int paramIdx) override;

private:
  AAX_IParameter* HostParameter(int paramIdx) const;
  void AddHostParameters();

  std::atomic<bool> mMasterBypass{false};
};

}  // namespace iplug

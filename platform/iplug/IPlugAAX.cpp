/*
 * Connects the framework plug-in to the host protocol. At effect initialisation it builds the
 * host's parameter list: the master bypass first, then one host parameter for each declared
 * framework parameter, found later by the identifier ParamIDFromIndex makes for its index. It also
 * applies the host's sample rate and stem formats. Host updates come in through
 * HostParameterUpdated and go either to the bypass flag or to the framework parameter. Editor
 * values and gestures go the other way by the same identifier. RenderAudio joins the two bypass
 * sources and hands the host's buffers to ProcessBlockFloat.
 */
#include "platform/iplug/IPlugAAX.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/aax/AAX_Boundary.h"
#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CLinearTaperDelegate.h"
#include "platform/aax/AAX_CNumberDisplayDelegate.h"
#include "platform/aax/AAX_CUnitDisplayDelegateDecorator.h"
#include "platform/iplug/AAX_CIPlugTaperDelegate.h"
#include "platform/iplug/Timer.h"

namespace iplug {

namespace {

// Step count reported for every host parameter except the bypass, real and integer alike.
constexpr uint32_t kHostParameterSteps = 128;

// The framework parameter index of a host identifier ("1" .. "11" -> 0 .. 10), or -1 for one that is not the
// decimal text of an index + 1.
int ParamIndexFromID(AAX_CParamID parameterID)
{
  // Requiring a first character of 1 to 9 rejects null, empty, sign, whitespace and leading-zero
  // text, all of which strtol would otherwise accept: "0", "01", " 1" and "-1" all give -1.
  if (!parameterID || parameterID[0] < '1' || parameterID[0] > '9') return -1;
  char* end = nullptr;
  const long number = std::strtol(parameterID, &end, 10);
  // Trailing text such as "3a" fails the end check. The upper bound keeps the number well inside
  // int before the cast and also rejects strtol's saturated result on overflow. "12" gives 11.
  if (*end != '\0' || number > 100000) return -1;
  return static_cast<int>(number) - 1;
}

}  // namespace

// The cast picks the IPluginBase subobject for the parameters base. It is already constructed
// here, because bases initialise in declaration order and IPlugAPIBase comes first.
IPlugAAX::IPlugAAX(const InstanceInfo& info, const PluginConfig& config)
  : IPlugAPIBase(config), IPlugProcessor(config), AAX_CIPlugParameters(static_cast<IPluginBase&>(*this))
{
  (void)info;  // the creation record is the host-protocol layer's; nothing here reads it
}

IPlugAAX::~IPlugAAX() = default;

void IPlugAAX::AddHostParameters()
{
  // The bypass is a two-step discrete parameter whose display text is "off" or "on".
  auto* bypass = new AAX_CParameter<bool>(AAX_kMasterBypassID, "Master Bypass", false, AAX_CBinaryTaperDelegate<bool>(),
                                          AAX_CBinaryDisplayDelegate<bool>("off", "on"), true);
  bypass->SetNumberOfSteps(2);
  bypass->SetType(AAX_eParameterType_Discrete);
  mParameterManager.AddParameter(bypass);

  for (int i = 0; i < NParams(); ++i) {
    const IParam& param = *GetParam(i);
    char identifier[16];
    ParamIDFromIndex(i, identifier);
    AAX_IParameter* host = nullptr;
    switch (param.Type()) {
      // continue skips the rest of the body, so host is never null when the code below the switch
      // runs.
      case IParam::kTypeNone: continue;  // an undeclared slot (the meter's) has no host parameter
      case IParam::kTypeDouble:
        // The taper delegate is built from the framework parameter itself, so the host's
        // normalised-to-real conversion is the parameter's own; the label is appended to the
        // displayed number.
        host = new AAX_CParameter<double>(
            identifier, param.GetName(), param.GetDefault(), AAX_CIPlugTaperDelegate<double>(param),
            AAX_CUnitDisplayDelegateDecorator<double>(AAX_CNumberDisplayDelegate<double, 2, 0>(), param.GetLabel()),
            param.GetCanAutomate());
        break;
      case IParam::kTypeBool:
      case IParam::kTypeInt:
      case IParam::kTypeEnum:
        // The default, min and max are cast to int and so truncate toward zero: a declared default
        // of 2.7 shows in the host as 2.
        host = new AAX_CParameter<int>(
            identifier, param.GetName(), static_cast<int>(param.GetDefault()),
            AAX_CLinearTaperDelegate<int, 1>(static_cast<int>(param.GetMin()), static_cast<int>(param.GetMax())),
            AAX_CUnitDisplayDelegateDecorator<int>(AAX_CNumberDisplayDelegate<int, 0, 0>(), param.GetLabel()),
            param.GetCanAutomate());
        break;
    }
    // Every framework parameter, integer ones included, is reported as continuous with 128 steps.
    host->SetNumberOfSteps(kHostParameterSteps);
    host->SetType(AAX_eParameterType_Continuous);
    mParameterManager.AddParameter(host);
  }
}

AAX_Result IPlugAAX::EffectInit()
{
  // a second initialisation (after Uninitialize) keeps the list it made the first time
  if (mParameterManager.NumParameters() == 0) AddHostParameters();

  AAX_IController* controller = Controller();
  float sampleRate = 0.0f;
  // A failed query, or a rate that is NaN, infinite or not positive, falls back to the processor's
  // stored rate (44100 until something sets one). Either way OnHostReset also runs ResetDsp.
  if (controller->GetSampleRate(&sampleRate) == AAX_SUCCESS && std::isfinite(sampleRate) && sampleRate > 0.0f)
    OnHostReset(sampleRate);
  else
    OnHostReset(GetSampleRate());

  int32_t inputStem = AAX_eStemFormat_None;
  int32_t outputStem = AAX_eStemFormat_None;
  if (controller->GetInputStemFormat(&inputStem) == AAX_SUCCESS &&
      controller->GetOutputStemFormat(&outputStem) == AAX_SUCCESS) {
    // SetChannelCounts' result is ignored: a pair that no configuration lists leaves the counts
    // the processor chose when constructed.
    SetChannelCounts(AAX_StemFormatChannelCount(inputStem), AAX_StemFormatChannelCount(outputStem));
  }
  return AAX_SUCCESS;
}

void IPlugAAX::HostParameterUpdated(AAX_CParamID parameterID, AAX_IParameter& parameter)
{
  if (std::string_view(parameterID) == AAX_kMasterBypassID) {
    // At 0.5 and above the bypass counts as on. The atomic keeps this state because RenderAudio
    // recomputes the processor's bypass from it on every block.
    const bool on = parameter.GetNormalizedValue() >= 0.5;
    mMasterBypass.store(on, std::memory_order_relaxed);
    SetBypassed(on);
    return;
  }
  // the framework's parameter takes the host parameter's real value: a real parameter's host taper is the
  // framework parameter's own conversion and an integer one rounds alike, so both hold the same value
  const int paramIdx = ParamIndexFromID(parameterID);
  // Identifiers that do not parse, and indexes past the parameter count, are ignored.
  if (paramIdx >= 0 && paramIdx < NParams()) SetParameterRealValueFromHost(paramIdx, parameter.GetValueAsDouble());
}

AAX_Result IPlugAAX::TimerWakeup()
{
  return AAX::Guarded([] {
    // Pumps the calling thread's run loop, where the framework's timer was registered at
    // construction, so its ticks run here.
    RunLoop::Current().Pump();
    return AAX_Result{AAX_SUCCESS};
  });
}

void IPlugAAX::RenderAudio(const float* const* inputs, float* const* outputs, int nChannels, int nFrames,
                           bool hostBypass)
{
  // the processor bypasses while the master bypass parameter or the host's own flag is on
  const bool bypassed = hostBypass || mMasterBypass.load(std::memory_order_relaxed);
  // The store happens only on a change, so a block with an unchanged state writes nothing.
  if (bypassed != GetBypassed()) SetBypassed(bypassed);

  // Fixed arrays on the stack avoid allocation on the audio thread. Channels past nChannels, or
  // past two, stay null, and ProcessBlockFloat reads a null input as silence.
  const float* in[kMaxChannels] = {};
  float* out[kMaxChannels] = {};
  for (int c = 0; c < nChannels && c < kMaxChannels; ++c) {
    in[c] = inputs ? inputs[c] : nullptr;
    out[c] = outputs ? outputs[c] : nullptr;
  }
  ProcessBlockFloat(in, out, nFrames);
}

void IPlugAAX::InformHostOfLatencyChange(int latency)
{
  // With no controller the change reaches no host.
  if (AAX_IController* controller = Controller()) controller->SetSignalLatency(latency);
}

AAX_IParameter* IPlugAAX::HostParameter(int paramIdx) const
{
  char identifier[16];
  ParamIDFromIndex(paramIdx, identifier);
  // Null when the manager has nothing under that identifier, for example for an undeclared (meter)
  // slot, which got no host parameter.
  return mParameterManager.GetParameterByID(identifier);
}

void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  char identifier[16];
  ParamIDFromIndex(paramIdx, identifier);
  // Indexes without a host parameter send nothing.
  if (mParameterManager.GetParameterByID(identifier)) SetParameterNormalizedValue(identifier, normalizedValue);
}

void IPlugAAX::BeginInformHostOfParamChangeFromUI(int paramIdx)
{
  // Touch and Release bracket the editor's value changes into one gesture. Both do nothing for an
  // index without a host parameter.
  if (AAX_IParameter* parameter = HostParameter(paramIdx)) parameter->Touch();
}

void IPlugAAX::EndInformHostOfParamChangeFromUI(int paramIdx)
{
  if (AAX_IParameter* parameter = HostParameter(paramIdx)) parameter->Release();
}

}  // namespace iplug

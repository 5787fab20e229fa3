/*
 * Creates one effect instance through its module's create procedure and builds the context record
 * that the setup's render callback reads. It forwards parameter queries and updates to the
 * instance's effect-parameters interface. The constructor first lays out one slot per field index,
 * then creates, queries and initialises the instance; the destructor undoes the last two steps.
 * TryApply watches the master bypass parameter and stores its state in an atomic. Process copies
 * that atomic into the record's bypass flag before each render call, so it is the only value the
 * host and audio threads share. Process rewrites the channel pointers and frame count in place, so
 * the addresses the slots hold stay fixed for the instance's life.
 */
#include "host/protocol/PluginInstance.h"

#include <algorithm>

#include "host/protocol/HostError.h"
#include "host/protocol/RenderCallScope.h"

namespace drixhost {

namespace {

// a parameter's id, name or value text, or the master bypass's id
constexpr int32_t kParameterTextCapacity = 256;
// Size of every Node field's block, used instead of the field's sizeBytes: two 64-bit words.
constexpr uint32_t kNodeBytes = 16;

}  // namespace

// The controller gets the sample rate and both stem formats, with AAX_eStemFormat_None standing in
// for a format the setup never sent.
PluginInstance::PluginInstance(const EffectRecord& effect, const SetupRecord& setup, float sampleRate)
  : mSetup(setup), mController(sampleRate, setup.Property(AAX_eProperty_InputStemFormat).value_or(AAX_eStemFormat_None),
                               setup.Property(AAX_eProperty_OutputStemFormat).value_or(AAX_eStemFormat_None))
{
  if (!mSetup.process) throw HostError("effect " + effect.id + " has a setup without a render callback");
  const AAX_CreateObjectProc create = effect.Proc(AAX_eProcID_CreateEffectParameters);
  if (!create) throw HostError("effect " + effect.id + " registers no create procedure");

  // The context record: one slot per field index, each pointing at what its field's kind says.
  int32_t numSlots = 0;
  // Slots are indexed by field index, so gaps are allowed: fields with indices 0, 1 and 4 give 5
  // slots, and slots 2 and 3 stay null.
  for (const auto& field : mSetup.fields) numSlots = std::max(numSlots, field.index + 1);
  mSlots.assign(static_cast<size_t>(numSlots), nullptr);
  mInputPointers.assign(static_cast<size_t>(mSetup.InputChannels()), nullptr);
  mOutputPointers.assign(static_cast<size_t>(mSetup.OutputChannels()), nullptr);
  mFieldBlocks.reserve(mSetup.fields.size());
  for (const auto& field : mSetup.fields) {
    void*& slot = mSlots[static_cast<size_t>(field.index)];
    switch (field.kind) {
      // The slot holds the address of the pointer array, not a buffer; Process refills the array's
      // entries before every render call.
      case FieldRecord::Kind::AudioIn: slot = mInputPointers.data(); break;
      case FieldRecord::Kind::AudioOut: slot = mOutputPointers.data(); break;
      case FieldRecord::Kind::BufferLength: slot = &mFrameCount; break;
      case FieldRecord::Kind::Bypass: slot = &mBypassFlag; break;
      case FieldRecord::Kind::Data:
      case FieldRecord::Kind::PrivateData:
      case FieldRecord::Kind::Node: {
        const uint32_t bytes = field.kind == FieldRecord::Kind::Node ? kNodeBytes : field.sizeBytes;
        // The size is rounded up to whole zeroed 8-byte words, which keeps each block 8-byte
        // aligned: 13 bytes gives (13+7)/8 = 2 words, and 0 bytes gives an empty block.
        mFieldBlocks.emplace_back((bytes + 7) / 8, uint64_t{0});
        slot = mFieldBlocks.back().data();
        break;
      }
    }
  }

  IACFUnknown* unknown = nullptr;
  try {
    unknown = create();
  } catch (...) {
    unknown = nullptr;  // a module must not throw across the boundary; treat it as no instance
  }
  if (!unknown) throw HostError("the create procedure of " + effect.id + " made no instance");
  // This reference keeps the instance alive while QueryInterface runs; the Release below balances
  // it.
  unknown->AddRef();
  void* object = nullptr;
  const AAX_Result queried = unknown->QueryInterface(AAX_IEffectParameters::kInterfaceID, &object);
  unknown->Release();  // the query's reference now keeps the instance
  if (queried != AAX_SUCCESS || !object) {
    throw HostError(std::string("the instance has no effect-parameters interface: ") + AAX_ResultName(queried));
  }
  mEffect = static_cast<AAX_IEffectParameters*>(object);

  // The destructor never runs for a constructor that throws, so every failure from here
  // uninitialises the instance if Initialize had succeeded, releases it and rethrows.
  try {
    CheckResult(mEffect->Initialize(&mController, &mAutomation), "initialising the instance");
    mInitialized = true;
    // Blocks were made in field order for Data, PrivateData and Node, so block advances once for
    // each of those kinds. For the fields [Data, PrivateData], Data moves block to 1, and
    // PrivateData then fills mFieldBlocks[1].
    size_t block = 0;
    for (const auto& field : mSetup.fields) {
      if (field.kind == FieldRecord::Kind::Data || field.kind == FieldRecord::Kind::Node) ++block;
      if (field.kind != FieldRecord::Kind::PrivateData) continue;
      CheckResult(mEffect->ResetFieldData(field.index, mFieldBlocks[block].data(), field.sizeBytes),
                  "filling the private data of field " + std::to_string(field.index));
      ++block;
    }
    // When the instance reports no master bypass, mMasterBypassID stays empty, and TryApply then
    // never touches mHostBypass.
    char bypass[kParameterTextCapacity] = {};
    if (mEffect->GetMasterBypassParameter(bypass, kParameterTextCapacity) == AAX_SUCCESS) mMasterBypassID = bypass;
  } catch (...) {
    if (mInitialized) mEffect->Uninitialize();
    mEffect->Release();
    throw;
  }
}

PluginInstance::~PluginInstance()
{
  if (mInitialized) mEffect->Uninitialize();
  mEffect->Release();
}

// Every parameter is queried afresh, in index order, and one refused call throws and discards the
// whole list. The shared text buffer is copied into info.id before being reused for the name, and
// all later calls take the id from info.id.
std::vector<ParameterInfo> PluginInstance::Parameters()
{
  int32_t count = 0;
  CheckResult(mEffect->GetNumberOfParameters(&count), "asking for the number of parameters");
  std::vector<ParameterInfo> parameters;
  for (int32_t i = 0; i < count; ++i) {
    char text[kParameterTextCapacity] = {};
    ParameterInfo info;
    CheckResult(mEffect->GetParameterIDFromIndex(i, text, kParameterTextCapacity),
                "asking for parameter " + std::to_string(i));
    info.id = text;
    const char* id = info.id.c_str();
    CheckResult(mEffect->GetParameterName(id, text, kParameterTextCapacity),
                "asking for the name of parameter " + info.id);
    info.name = text;
    int32_t automatable = 0;
    CheckResult(mEffect->GetParameterType(id, &info.type), "asking for the type of parameter " + info.id);
    CheckResult(mEffect->GetParameterNumberOfSteps(id, &info.steps), "asking for the steps of parameter " + info.id);
    CheckResult(mEffect->GetParameterIsAutomatable(id, &automatable), "asking about parameter " + info.id);
    info.automatable = automatable != 0;
    CheckResult(mEffect->GetParameterDefaultNormalizedValue(id, &info.defaultNormalized),
                "asking for the default of parameter " + info.id);
    CheckResult(mEffect->GetParameterValueFromNormalized(id, info.defaultNormalized, &info.defaultValue),
                "converting the default of parameter " + info.id);
    // The range is read as the values at normalized 0 and 1, so a parameter whose mapping is
    // inverted reports a minimum above its maximum.
    CheckResult(mEffect->GetParameterValueFromNormalized(id, 0.0, &info.minimum),
                "asking for the minimum of parameter " + info.id);
    CheckResult(mEffect->GetParameterValueFromNormalized(id, 1.0, &info.maximum),
                "asking for the maximum of parameter " + info.id);
    CheckResult(mEffect->GetParameterStringFromValue(id, info.defaultNormalized, 0, text, kParameterTextCapacity),
                "asking for the value text of parameter " + info.id);
    info.defaultText = text;
    parameters.push_back(std::move(info));
  }
  return parameters;
}

// This queries every parameter on each call and returns the first exact name match in index order,
// so of two parameters with the same name only the lower index is ever found.
std::optional<ParameterInfo> PluginInstance::FindParameterByName(const std::string& name)
{
  for (auto& parameter : Parameters()) {
    if (parameter.name == name) return parameter;
  }
  return std::nullopt;
}

double PluginInstance::NormalizedFromValue(const std::string& id, double value)
{
  double normalized = 0.0;
  CheckResult(mEffect->GetParameterNormalizedFromValue(id.c_str(), value, &normalized), "converting a value of " + id);
  return normalized;
}

double PluginInstance::NormalizedValue(const std::string& id)
{
  double normalized = 0.0;
  CheckResult(mEffect->GetParameterNormalizedValue(id.c_str(), &normalized), "asking for the value of " + id);
  return normalized;
}

// The text is cut to the buffer's capacity by the instance, and it is empty when the call writes
// nothing.
std::string PluginInstance::ValueText(const std::string& id)
{
  char text[kParameterTextCapacity] = {};
  CheckResult(mEffect->GetParameterValueString(id.c_str(), 0, text, kParameterTextCapacity),
              "asking for the value text of " + id);
  return text;
}

// The result is returned unchanged. Bypass is tracked only for a successful update of the reported
// master bypass ID. The value is read back from the instance rather than taken from the request,
// and 0.5 or above counts as bypassed: 0.7 gives 1 and 0.3 gives 0. Relaxed ordering is enough
// because only this single value crosses threads.
AAX_Result PluginInstance::TryApply(const std::string& id, double normalizedValue, int32_t source)
{
  const AAX_Result result = mEffect->UpdateParameterNormalizedValue(id.c_str(), normalizedValue, source);
  if (result == AAX_SUCCESS && !mMasterBypassID.empty() && id == mMasterBypassID) {
    double applied = 0.0;
    if (mEffect->GetParameterNormalizedValue(id.c_str(), &applied) == AAX_SUCCESS) {
      mHostBypass.store(applied >= 0.5 ? 1 : 0, std::memory_order_relaxed);
    }
  }
  return result;
}

void PluginInstance::Apply(const std::string& id, double normalizedValue, int32_t source)
{
  CheckResult(TryApply(id, normalizedValue, source), "setting parameter " + id);
}

// Timers run first so that requests posted from TimerWakeup are taken in the same pump. Request
// kinds other than SetValue are dropped, and a refused request does not stop the ones after it.
void PluginInstance::Pump()
{
  mEffect->TimerWakeup();
  for (const auto& request : mAutomation.TakeRequests()) {
    if (request.kind == AutomationRequest::Kind::SetValue) {
      TryApply(request.parameterID, request.normalizedValue, AAX_eUpdateSource_SetRequest);
    }
  }
}

// The caller must pass at least NumInputChannels() input pointers and NumOutputChannels() output
// pointers. Inputs lose their const only because the record's audio-in slot is an array of float*.
// The callback receives one record, as an array of a single pointer with the count 1, and runs
// inside a RenderCallScope so host callbacks take the audio path.
void PluginInstance::Process(const float* const* inputs, float* const* outputs, int32_t frames)
{
  for (size_t c = 0; c < mInputPointers.size(); ++c) mInputPointers[c] = const_cast<float*>(inputs[c]);
  for (size_t c = 0; c < mOutputPointers.size(); ++c) mOutputPointers[c] = outputs[c];
  mFrameCount = frames;
  mBypassFlag = mHostBypass.load(std::memory_order_relaxed);
  void* const* record = mSlots.data();
  const RenderCallScope inRender;
  mSetup.process(&record, 1);
}

}  // namespace drixhost

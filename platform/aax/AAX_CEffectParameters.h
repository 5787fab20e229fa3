#pragma once
// The plug-in side's base of one instance: it implements the effect-parameters interface over a parameter
// manager, keeps the controller and automation delegate from initialisation, counts changes, and offers one
// default state chunk of all parameter values (AAX_CParameterChunk). A plug-in derives from it, adds its
// parameters (in its constructor or EffectInit), and overrides the hooks below as it needs.
//
// The host reaches every method through the interface's virtual table; none lets an exception out. An override
// of an interface method must keep that rule.

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/aax/AAX_CParameterChunk.h"
#include "platform/aax/AAX_CParameterManager.h"
#include "platform/aax/AAX_PluginInterfaces.h"
#include "platform/aax/CACFUnknown.h"

class AAX_CEffectParameters : public AAX_IEffectParameters, public CACFUnknown {
public:
  AAX_CEffectParameters();
  ~AAX_CEffectParameters() override;

  // The instance behind a private-data block that ResetFieldData filled (audio thread; no allocation, no lock).
  static AAX_CEffectParameters* FromPrivateData(const void* privateData);

  // IACFUnknown; any thread
  AAX_Result QueryInterface(AAX_CInterfaceID interfaceID, void** object) override;
  uint32_t AddRef() override { return InternalAddRef(); }
  uint32_t Release() override { return InternalRelease(); }

  // host thread: keeps both (with a reference), hands the delegate to the parameters, then EffectInit. When
  // EffectInit fails the instance is uninitialised again and its result returned.
  AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation) override;
  AAX_Result Uninitialize() override;

  // host thread, parameter queries
  AAX_Result GetNumberOfParameters(int32_t* count) override;
  // "MasterBypassID" (AAX_kMasterBypassID) when a parameter has that identifier, else ""
  AAX_Result GetMasterBypassParameter(char* identifier, int32_t capacity) override;
  AAX_Result GetParameterIDFromIndex(int32_t index, char* identifier, int32_t capacity) override;
  AAX_Result GetParameterIndex(AAX_CParamID parameterID, int32_t* index) override;
  AAX_Result GetParameterName(AAX_CParamID parameterID, char* name, int32_t capacity) override;
  AAX_Result GetParameterType(AAX_CParamID parameterID, int32_t* type) override;
  AAX_Result GetParameterNumberOfSteps(AAX_CParamID parameterID, int32_t* steps) override;
  AAX_Result GetParameterIsAutomatable(AAX_CParamID parameterID, int32_t* automatable) override;
  AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID parameterID, double* normalizedValue) override;
  AAX_Result GetParameterNormalizedValue(AAX_CParamID parameterID, double* normalizedValue) override;
  AAX_Result GetParameterValueFromNormalized(AAX_CParamID parameterID, double normalizedValue, double* value) override;
  AAX_Result GetParameterNormalizedFromValue(AAX_CParamID parameterID, double value, double* normalizedValue) override;
  AAX_Result GetParameterValueString(AAX_CParamID parameterID, int32_t maxLength, char* text,
                                     int32_t capacity) override;
  AAX_Result GetParameterStringFromValue(AAX_CParamID parameterID, double normalizedValue, int32_t maxLength,
                                         char* text, int32_t capacity) override;
  AAX_Result GetParameterValueFromString(AAX_CParamID parameterID, const char* text, double* normalizedValue) override;

  // host thread; the host parameter update: the parameter takes the value (unknown identifier:
  // AAX_ERROR_INVALID_PARAMETER_ID, nothing else happens), HostParameterUpdated follows it, then one change is
  // counted.
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID parameterID, double normalizedValue, int32_t source) override;
  // host or editor thread; the set path (AAX_IParameter::SetNormalizedValue). Without an automation delegate, or
  // for a parameter that is not automatable, it applies the value through UpdateParameterNormalizedValue.
  AAX_Result SetParameterNormalizedValue(AAX_CParamID parameterID, double normalizedValue) override;
  AAX_Result GetNumberOfChanges(int32_t* changes) override;

  // host thread; the default: one chunk (AAX_CParameterChunk::kChunkID) with every parameter's value. SetChunk
  // takes the values through the set path, so the host hears of them, and counts one change; a malformed chunk
  // changes nothing (AAX_ERROR_MALFORMED_CHUNK). A chunk of another identifier compares unequal.
  AAX_Result GetNumberOfChunks(int32_t* count) override;
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk, uint32_t capacity) override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk, uint32_t capacity) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, uint32_t capacity, int32_t* isEqual) override;

protected:
  // host thread; the identifier of the one chunk this effect offers, and its bytes as the host stores them.
  // The chunk operations above are written on these two, so an effect with a record of its own overrides them.
  virtual AAX_CTypeID ActiveChunkID() const { return AAX_CParameterChunk::kChunkID; }
  // false when the bytes could not be written
  virtual bool WriteActiveChunk(std::vector<uint8_t>& bytes) const;

public:
  // host thread; writes this instance's AAX_IEffectParameters address at the start of the block (when it has
  // room for a pointer) and zeroes the rest. See FromPrivateData.
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t sizeBytes) override;
  // host thread; the default serves nothing
  AAX_Result TimerWakeup() override { return AAX_SUCCESS; }

  // any thread; null before Initialize and after Uninitialize
  AAX_IController* Controller() const { return mController.load(std::memory_order_acquire); }
  AAX_IAutomationDelegate* AutomationDelegate() const { return mAutomation.load(std::memory_order_acquire); }

protected:
  // host thread, the end of Initialize: the controller is there; add the host parameters, read the sample rate.
  virtual AAX_Result EffectInit() { return AAX_SUCCESS; }
  // host thread, inside UpdateParameterNormalizedValue: the parameter has taken the host's value; the plug-in
  // follows it here. The change is counted after this returns.
  virtual void HostParameterUpdated(AAX_CParamID parameterID, AAX_IParameter& parameter)
  {
    (void)parameterID;
    (void)parameter;
  }
  // host thread; one more change for the host to see (GetNumberOfChanges)
  void CountChange() { mNumChanges.fetch_add(1, std::memory_order_relaxed); }

  AAX_CParameterManager mParameterManager;

private:
  AAX_Result UninitializeNow();

  std::atomic<AAX_IController*> mController{nullptr};
  std::atomic<AAX_IAutomationDelegate*> mAutomation{nullptr};
  std::atomic<int32_t> mNumChanges{0};
};

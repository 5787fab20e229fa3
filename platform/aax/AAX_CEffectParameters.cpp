/*
 * Implements the host's parameter interface over a parameter manager: lookups by index or
 * identifier, value and text conversions, normalised updates, one parameter chunk for saving,
 * restoring and comparing state, and the field data that ResetFieldData fills with this object's
 * pointer and FromPrivateData reads back. Initialize takes counted references to the controller
 * and the automation delegate, then runs EffectInit, and gives both back if that fails;
 * UninitializeNow, which the destructor also runs, releases them. Host updates and chunk restores
 * call CountChange. Operations that build strings or chunks run inside Guarded, so their
 * exceptions become error codes.
 */
#include "platform/aax/AAX_CEffectParameters.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/aax/AAX_Boundary.h"
#include "platform/aax/AAX_CParameterChunk.h"

namespace {

using AAX::Guarded;
using AAX::ReadableSize;

// Copies as much of the text as fits beside its terminator and reports overflow when the text was
// cut: 'Compression' (11 characters) into capacity 8 leaves 'Compres' and returns
// AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW.
AAX_Result CopyText(const char* text, char* buffer, int32_t capacity)
{
  if (!buffer) return AAX_ERROR_NULL_ARGUMENT;
  // Below 1 there is no room even for the terminator, so the buffer is left untouched.
  if (capacity < 1) return AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW;
  const size_t length = std::strlen(text);
  const size_t room = static_cast<size_t>(capacity) - 1;
  const size_t copied = length < room ? length : room;
  std::memcpy(buffer, text, copied);
  buffer[copied] = '\0';
  return copied == length ? AAX_SUCCESS : AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW;
}

}  // namespace

AAX_CEffectParameters::AAX_CEffectParameters() = default;

AAX_CEffectParameters::~AAX_CEffectParameters() { UninitializeNow(); }

// The private data starts with the bytes of an AAX_IEffectParameters pointer as ResetFieldData
// wrote them; memcpy reads them whatever the block's alignment.
AAX_CEffectParameters* AAX_CEffectParameters::FromPrivateData(const void* privateData)
{
  AAX_IEffectParameters* effect = nullptr;
  std::memcpy(&effect, privateData, sizeof effect);
  return static_cast<AAX_CEffectParameters*>(effect);
}

AAX_Result AAX_CEffectParameters::QueryInterface(AAX_CInterfaceID interfaceID, void** object)
{
  if (!object) return AAX_ERROR_NULL_ARGUMENT;
  // Only the base and parameter interfaces are answered, each with a new reference for the caller;
  // any other interface leaves *object null.
  if (interfaceID == IACFUnknown::kInterfaceID || interfaceID == AAX_IEffectParameters::kInterfaceID) {
    *object = static_cast<AAX_IEffectParameters*>(this);
    AddRef();
    return AAX_SUCCESS;
  }
  *object = nullptr;
  return AAX_ERROR_UNKNOWN_INTERFACE;
}

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation)
{
  if (!controller) return AAX_ERROR_NULL_ARGUMENT;
  // A second Initialize is refused before any reference is taken, so the references already held
  // stay balanced.
  if (Controller()) return AAX_ERROR_ALREADY_INITIALIZED;
  controller->AddRef();
  if (automation) automation->AddRef();
  mController.store(controller, std::memory_order_release);
  mAutomation.store(automation, std::memory_order_release);
  mParameterManager.SetAutomationDelegate(automation);
  // EffectInit runs once both delegates are set, so it can reach them; if it fails or throws, both
  // references are given back, which leaves the object ready for another Initialize.
  const AAX_Result result = Guarded([&] { return EffectInit(); });
  if (result != AAX_SUCCESS) UninitializeNow();
  return result;
}

AAX_Result AAX_CEffectParameters::Uninitialize() { return UninitializeNow(); }

AAX_Result AAX_CEffectParameters::UninitializeNow()
{
  // The manager lets go of the automation delegate before that delegate's reference is released.
  mParameterManager.SetAutomationDelegate(nullptr);
  // exchange takes and clears each pointer in one step, so a repeat call, from Uninitialize and
  // then from the destructor, releases nothing twice.
  if (AAX_IAutomationDelegate* automation = mAutomation.exchange(nullptr, std::memory_order_acq_rel)) {
    automation->Release();
  }
  if (AAX_IController* controller = mController.exchange(nullptr, std::memory_order_acq_rel)) {
    controller->Release();
  }
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count)
{
  if (!count) return AAX_ERROR_NULL_ARGUMENT;
  *count = mParameterManager.NumParameters();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(char* identifier, int32_t capacity)
{
  // When no parameter has the master bypass identifier, an empty identifier is copied instead.
  return CopyText(mParameterManager.GetParameterByID(AAX_kMasterBypassID) ? AAX_kMasterBypassID : "", identifier,
                  capacity);
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, char* identifier, int32_t capacity)
{
  const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
  if (!parameter) {
    // An index out of range still leaves an empty string in any buffer with room for one.
    if (identifier && capacity >= 1) identifier[0] = '\0';
    return AAX_ERROR_INVALID_PARAMETER_INDEX;
  }
  return CopyText(parameter->Identifier(), identifier, capacity);
}

AAX_Result AAX_CEffectParameters::GetParameterIndex(AAX_CParamID parameterID, int32_t* index)
{
  if (!index) return AAX_ERROR_NULL_ARGUMENT;
  *index = mParameterManager.GetParameterIndex(parameterID);
  // A negative index from the manager marks an unknown identifier and is passed out as it is.
  return *index >= 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID parameterID, char* name, int32_t capacity)
{
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  return CopyText(parameter->Name(), name, capacity);
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID parameterID, int32_t* type)
{
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!type) return AAX_ERROR_NULL_ARGUMENT;
  *type = parameter->GetType();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID parameterID, int32_t* steps)
{
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!steps) return AAX_ERROR_NULL_ARGUMENT;
  *steps = static_cast<int32_t>(parameter->GetNumberOfSteps());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID parameterID, int32_t* automatable)
{
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!automatable) return AAX_ERROR_NULL_ARGUMENT;
  *automatable = parameter->Automatable() ? 1 : 0;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID parameterID, double* normalizedValue)
{
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!normalizedValue) return AAX_ERROR_NULL_ARGUMENT;
  *normalizedValue = parameter->GetDefaultNormalizedValue();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID parameterID, double* normalizedValue)
{
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!normalizedValue) return AAX_ERROR_NULL_ARGUMENT;
  *normalizedValue = parameter->GetNormalizedValue();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromNormalized(AAX_CParamID parameterID, double normalizedValue,
                                                                  double* value)
{
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!value) return AAX_ERROR_NULL_ARGUMENT;
  *value = parameter->RealValueFromNormalized(normalizedValue);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedFromValue(AAX_CParamID parameterID, double value,
                                                                  double* normalizedValue)
{
  const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
  if (!parameter) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!normalizedValue) return AAX_ERROR_NULL_ARGUMENT;
  *normalizedValue = parameter->NormalizedFromRealValue(value);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID parameterID, int32_t maxLength, char* text,
                                                          int32_t capacity)
{
  // Guarded turns an exception from string building or from the parameter's converters into
  // AAX_ERROR_UNKNOWN_EXCEPTION.
  return Guarded([&] {
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    if (!parameter) return AAX_Result{AAX_ERROR_INVALID_PARAMETER_ID};
    std::string value;
    // maxLength goes to the parameter's own conversion; the buffer's capacity is enforced
    // separately by CopyText, which cuts the text and reports overflow.
    if (!parameter->GetValueString(maxLength, &value)) return AAX_Result{AAX_ERROR_INVALID_STRING_CONVERSION};
    return CopyText(value.c_str(), text, capacity);
  });
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID parameterID, double normalizedValue,
                                                              int32_t maxLength, char* text, int32_t capacity)
{
  return Guarded([&] {
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    if (!parameter) return AAX_Result{AAX_ERROR_INVALID_PARAMETER_ID};
    std::string value;
    // The text describes the given normalised value, not the current one, and the parameter is
    // only read.
    if (!parameter->GetStringFromNormalized(normalizedValue, maxLength, &value)) {
      return AAX_Result{AAX_ERROR_INVALID_STRING_CONVERSION};
    }
    return CopyText(value.c_str(), text, capacity);
  });
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(AAX_CParamID parameterID, const char* text,
                                                              double* normalizedValue)
{
  return Guarded([&] {
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    if (!parameter) return AAX_Result{AAX_ERROR_INVALID_PARAMETER_ID};
    if (!text || !normalizedValue) return AAX_Result{AAX_ERROR_NULL_ARGUMENT};
    // The text is turned into a normalised value only; the parameter is reached through a const
    // pointer and is not changed.
    return parameter->GetNormalizedFromString(text, normalizedValue) ? AAX_Result{AAX_SUCCESS}
                                                                     : AAX_Result{AAX_ERROR_INVALID_STRING_CONVERSION};
  });
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID parameterID, double normalizedValue,
                                                                 int32_t /*source*/)
{
  return Guarded([&] {
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    if (!parameter) return AAX_Result{AAX_ERROR_INVALID_PARAMETER_ID};
    // NaN and infinities are refused before they reach the parameter; finite values outside 0 .. 1
    // are passed on as they are.
    if (!std::isfinite(normalizedValue)) return AAX_Result{AAX_ERROR_INVALID_ARGUMENT};
    parameter->UpdateNormalizedValue(normalizedValue);
    // The parameter holds the new value before HostParameterUpdated sees it, and only then is the
    // change counted.
    HostParameterUpdated(parameterID, *parameter);
    CountChange();
    return AAX_Result{AAX_SUCCESS};
  });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID parameterID, double normalizedValue)
{
  return Guarded([&] {
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    if (!parameter) return AAX_Result{AAX_ERROR_INVALID_PARAMETER_ID};
    if (!std::isfinite(normalizedValue)) return AAX_Result{AAX_ERROR_INVALID_ARGUMENT};
    AAX_IAutomationDelegate* automation = AutomationDelegate();
    // With an automation delegate and an automatable parameter, the value is clamped and handed to
    // PostSetValueRequest instead of being applied directly; otherwise it goes straight to
    // UpdateParameterNormalizedValue. For example, 1.2 is posted as 1.0, while without a delegate
    // 1.2 reaches UpdateNormalizedValue unclamped.
    if (automation && parameter->Automatable()) {
      return automation->PostSetValueRequest(parameterID, AAX::ClampNormalized(normalizedValue));
    }
    return UpdateParameterNormalizedValue(parameterID, normalizedValue, AAX_eUpdateSource_Unspecified);
  });
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* changes)
{
  if (!changes) return AAX_ERROR_NULL_ARGUMENT;
  *changes = mNumChanges.load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count)
{
  if (!count) return AAX_ERROR_NULL_ARGUMENT;
  *count = 1;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID)
{
  if (!chunkID) return AAX_ERROR_NULL_ARGUMENT;
  if (index != 0) {
    *chunkID = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  *chunkID = ActiveChunkID();
  return AAX_SUCCESS;
}

bool AAX_CEffectParameters::WriteActiveChunk(std::vector<uint8_t>& bytes) const
{
  // GetChunkSize and GetChunk both build their bytes here, so the size reported matches what
  // GetChunk copies as long as no parameter changes in between.
  bytes = AAX_CParameterChunk::Write(mParameterManager);
  return true;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size)
{
  return Guarded([&] {
    if (!size) return AAX_Result{AAX_ERROR_NULL_ARGUMENT};
    if (chunkID != ActiveChunkID()) {
      *size = 0;
      return AAX_Result{AAX_ERROR_INVALID_CHUNK_ID};
    }
    std::vector<uint8_t> bytes;
    if (!WriteActiveChunk(bytes)) return AAX_Result{AAX_ERROR_INVALID_CHUNK_ID};
    *size = static_cast<uint32_t>(bytes.size());
    return AAX_Result{AAX_SUCCESS};
  });
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk, uint32_t capacity)
{
  return Guarded([&] {
    if (!chunk) return AAX_Result{AAX_ERROR_NULL_ARGUMENT};
    if (chunkID != ActiveChunkID()) return AAX_Result{AAX_ERROR_INVALID_CHUNK_ID};
    std::vector<uint8_t> bytes;
    if (!WriteActiveChunk(bytes)) return AAX_Result{AAX_ERROR_INVALID_CHUNK_ID};
    chunk->fChunkID = chunkID;
    chunk->fSize = static_cast<int32_t>(bytes.size());
    // a buffer too small for the chunk is refused whole: the host learns the size it needs from fSize
    if (bytes.size() > capacity) return AAX_Result{AAX_ERROR_INCORRECT_CHUNK_SIZE};
    // An empty chunk needs no data pointer; a null fData for a non-empty chunk is refused, with
    // fSize already set.
    if (!bytes.empty()) {
      if (!chunk->fData) return AAX_Result{AAX_ERROR_NULL_ARGUMENT};
      std::memcpy(chunk->fData, bytes.data(), bytes.size());
    }
    return AAX_Result{AAX_SUCCESS};
  });
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk, uint32_t capacity)
{
  return Guarded([&] {
    if (!chunk) return AAX_Result{AAX_ERROR_NULL_ARGUMENT};
    // Restoring checks against AAX_CParameterChunk::kChunkID itself, not ActiveChunkID.
    if (chunkID != AAX_CParameterChunk::kChunkID) return AAX_Result{AAX_ERROR_INVALID_CHUNK_ID};
    std::vector<AAX_CParameterChunk::Entry> entries;
    // ReadableSize caps the read at the buffer's capacity, so an fSize larger than the buffer is
    // not followed; a null fData or a size of 0 or less hands Read 0 bytes.
    if (!AAX_CParameterChunk::Read(chunk->fData, ReadableSize(*chunk, capacity), &entries)) {
      return AAX_Result{AAX_ERROR_MALFORMED_CHUNK};
    }
    for (const auto& entry : entries) {
      // identifiers this instance does not have are skipped
      if (mParameterManager.GetParameterByID(entry.identifier.c_str())) {
        // Each entry goes through SetParameterNormalizedValue, so automatable parameters become
        // requests to the automation delegate when one is set; an entry that fails, such as one
        // with a non-finite value, is passed over and the rest still apply.
        SetParameterNormalizedValue(entry.identifier.c_str(), entry.normalizedValue);
      }
    }
    // The change is counted once for the whole restore, even when no entry matched.
    CountChange();
    return AAX_Result{AAX_SUCCESS};
  });
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk* chunk, uint32_t capacity, int32_t* isEqual)
{
  return Guarded([&] {
    if (!chunk || !isEqual) return AAX_Result{AAX_ERROR_NULL_ARGUMENT};
    *isEqual = 0;
    if (chunk->fChunkID != AAX_CParameterChunk::kChunkID) return AAX_Result{AAX_SUCCESS};
    std::vector<AAX_CParameterChunk::Entry> entries;
    if (!AAX_CParameterChunk::Read(chunk->fData, ReadableSize(*chunk, capacity), &entries)) {
      return AAX_Result{AAX_SUCCESS};
    }
    // A chunk whose entry count differs from the parameter count never reads as equal, even when
    // every entry it has matches.
    if (static_cast<int32_t>(entries.size()) != mParameterManager.NumParameters()) return AAX_Result{AAX_SUCCESS};
    for (const auto& entry : entries) {
      const AAX_IParameter* parameter = mParameterManager.GetParameterByID(entry.identifier.c_str());
      // the host's normalised values pass through double once; 1e-6 is far below any step of 128 or fewer
      if (!parameter || std::fabs(parameter->GetNormalizedValue() - entry.normalizedValue) > 1e-6) {
        // An identifier this instance lacks also makes the chunks differ.
        return AAX_Result{AAX_SUCCESS};
      }
    }
    *isEqual = 1;
    return AAX_Result{AAX_SUCCESS};
  });
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex /*field*/, void* data, uint32_t sizeBytes)
{
  if (!data) return AAX_ERROR_NULL_ARGUMENT;
  // The block is zeroed, then starts with this object's AAX_IEffectParameters pointer when it has
  // room, which FromPrivateData reads back; with 8-byte pointers a 16-byte block holds the pointer
  // and 8 zero bytes, while a 4-byte block stays all zeros.
  std::memset(data, 0, sizeBytes);
  // The pointer is taken as the interface type first, which is the type FromPrivateData reads
  // before it casts back.
  AAX_IEffectParameters* self = this;
  if (sizeBytes >= sizeof self) std::memcpy(data, &self, sizeof self);
  return AAX_SUCCESS;
}

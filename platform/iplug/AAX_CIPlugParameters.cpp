/*
 * Describes one algorithm setup to the host and carries the plug-in's state as the host's chunk.
 * StaticDescribe lays out a fixed set of context fields, fills the property map from the setup
 * info and picks a render callback by channel count. At render time that callback finds each
 * instance through the private-data field and calls RenderAudio. SetChunk and CompareActiveChunk
 * work on the byte record that WriteActiveChunk takes from SaveState, and they reach host
 * parameters through the identifiers ParamIDFromIndex builds.
 */
#include "platform/iplug/AAX_CIPlugParameters.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/aax/AAX_Boundary.h"
#include "platform/aax/AAX_CheckedResult.h"
#include "platform/aax/AAX_Exception.h"
#include "platform/aax/AAX_VHostServices.h"

namespace iplug {

namespace {

// Size of the plain data field added in place of each unused MIDI or transport node, and of the
// meter field, so every field index keeps its place whatever the setup asks for.
constexpr uint32_t kNodeStandInBytes = 4;  // a data field in the place of a node the setup does not use
constexpr uint32_t kFrameworkDataBytes = 8;

// The state record's layout: the editor's width, height and scale, then one double per parameter.
constexpr uint32_t kEditorFieldBytes = 12;

using AAX::Guarded;
using AAX::ReadableSize;

}  // namespace

AAX_CIPlugParameters::AAX_CIPlugParameters(IPluginBase& plugin) : mPlugin(plugin) {}

AAX_CIPlugParameters::~AAX_CIPlugParameters() = default;

void AAX_CIPlugParameters::ParamIDFromIndex(int paramIdx, char (&identifier)[16])
{
  // Index 0 gives "1" and index 41 gives "42"; snprintf never writes past the 16 bytes and always
  // ends the text with a null.
  std::snprintf(identifier, sizeof identifier, "%i", paramIdx + 1);
}

template <int Channels>
void AAX_CALLBACK AAX_CIPlugParameters::RenderCallback(void* const* const* records, int32_t numRecords)
{
  // The host hands one record per instance; each record is an array of field pointers indexed by
  // the AAX_kFieldIndex_ constants that StaticDescribe lays out.
  if (!records) return;
  for (int32_t r = 0; r < numRecords; ++r) {
    void* const* slots = records[r];
    // A null record or private-data slot is skipped, so one unusable instance does not stop the
    // others from rendering.
    if (!slots || !slots[AAX_kFieldIndex_PrivateData]) continue;
    auto* self = static_cast<AAX_CIPlugParameters*>(FromPrivateData(slots[AAX_kFieldIndex_PrivateData]));
    if (!self) continue;
    // A missing length field renders zero frames, and a missing bypass field reads as not
    // bypassed.
    const auto* frameCount = static_cast<const int32_t*>(slots[AAX_kFieldIndex_BufferLength]);
    const auto* bypass = static_cast<const int32_t*>(slots[AAX_kFieldIndex_Bypass]);
    self->RenderAudio(static_cast<const float* const*>(slots[AAX_kFieldIndex_AudioInputs]),
                      static_cast<float* const*>(slots[AAX_kFieldIndex_AudioOutputs]), Channels,
                      frameCount ? *frameCount : 0, bypass && *bypass != 0);
  }
}

AAX_Result AAX_CIPlugParameters::StaticDescribe(AAX_VEffectDescriptor& effect, const AAX_SIPlugSetupInfo& info)
{
  // Debug checks: the counts must fit the fixed node and stem limits, and the hybrid input and
  // output formats must be both none or both set.
  AAX_ASSERT(info.mNumAdditionalInputMIDINodes <= AAX_SIPlugSetupInfo::kMaxAdditionalMIDINodes);
  AAX_ASSERT(info.mNumAuxOutputStems <= AAX_SIPlugSetupInfo::kMaxAuxOutputStems);
  AAX_ASSERT((info.mHybridInputStemFormat == AAX_eStemFormat_None) ==
             (info.mHybridOutputStemFormat == AAX_eStemFormat_None));

  AAX_VComponentDescriptor* component = effect.NewComponentDescriptor();
  if (!component) throw AAX::Exception::ResultError(AAX_ERROR_NULL_OBJECT);
  AAX_CheckedResult err;

  // Nodes the setup does not use still take their field, as plain data, so the record's layout stays fixed.
  if (info.mNeedsGlobalMIDI)
    err = component->AddMIDINode(AAX_kFieldIndex_GlobalMIDINode, AAX_eNodeKind_Global, info.mGlobalMIDINodeName,
                                 info.mGlobalMIDIEventMask);
  else
    err = component->AddDataField(AAX_kFieldIndex_GlobalMIDINode, kNodeStandInBytes);
  if (info.mNeedsInputMIDI)
    err = component->AddMIDINode(AAX_kFieldIndex_InputMIDINode, AAX_eNodeKind_LocalInput, info.mInputMIDINodeName,
                                 info.mInputMIDIChannelMask);
  else
    err = component->AddDataField(AAX_kFieldIndex_InputMIDINode, kNodeStandInBytes);
  if (info.mNeedsOutputMIDI)
    err = component->AddMIDINode(AAX_kFieldIndex_OutputMIDINode, AAX_eNodeKind_LocalOutput, info.mOutputMIDINodeName,
                                 info.mOutputMIDIChannelMask);
  else
    err = component->AddDataField(AAX_kFieldIndex_OutputMIDINode, kNodeStandInBytes);
  if (info.mNeedsTransport)
    err =
        component->AddMIDINode(AAX_kFieldIndex_TransportNode, AAX_eNodeKind_Transport, info.mTransportNodeName, 0xffff);
  else
    err = component->AddDataField(AAX_kFieldIndex_TransportNode, kNodeStandInBytes);
  // There are always kMaxAdditionalMIDINodes fields. With three additional input nodes, the first
  // three become input MIDI nodes with the input node's name and mask, and the other twelve become
  // data fields.
  for (int32_t i = 0; i < AAX_SIPlugSetupInfo::kMaxAdditionalMIDINodes; ++i) {
    const AAX_CFieldIndex field = AAX_kFieldIndex_FirstAdditionalMIDINode + i;
    if (i < info.mNumAdditionalInputMIDINodes)
      err =
          component->AddMIDINode(field, AAX_eNodeKind_LocalInput, info.mInputMIDINodeName, info.mInputMIDIChannelMask);
    else
      err = component->AddDataField(field, kNodeStandInBytes);
  }

  err = component->AddAudioIn(AAX_kFieldIndex_AudioInputs);
  err = component->AddAudioOut(AAX_kFieldIndex_AudioOutputs);
  err = component->AddAudioBufferLength(AAX_kFieldIndex_BufferLength);
  err = component->AddBypassFlag(AAX_kFieldIndex_Bypass);
  err = component->AddDataField(AAX_kFieldIndex_Meters, kNodeStandInBytes);
  // Holds an AAX_SIPlugPrivateData, which is where RenderCallback reads its instance from.
  err = component->AddPrivateData(AAX_kFieldIndex_PrivateData, sizeof(AAX_SIPlugPrivateData));
  err = component->AddDataField(AAX_kFieldIndex_FrameworkData, kFrameworkDataBytes);

  AAX_VPropertyMap* properties = component->NewPropertyMap();
  if (!properties) throw AAX::Exception::ResultError(AAX_ERROR_NULL_OBJECT);
  err = properties->AddProperty(AAX_eProperty_LatencyContribution, info.mLatency);
  err = properties->AddProperty(AAX_eProperty_InputStemFormat, info.mInputStemFormat);
  err = properties->AddProperty(AAX_eProperty_OutputStemFormat, info.mOutputStemFormat);
  // Optional properties are added only when the setup sets them; multi-mono support is written
  // only to turn it off.
  if (info.mUsesHostGeneratedGUI) err = properties->AddProperty(AAX_eProperty_UsesHostGeneratedGUI, 1);
  err = properties->AddProperty(AAX_eProperty_CanBypass, info.mCanBypass ? 1 : 0);
  if (info.mHybridOutputStemFormat != AAX_eStemFormat_None)
    err = properties->AddProperty(AAX_eProperty_HybridOutputStemFormat, info.mHybridOutputStemFormat);
  if (info.mHybridInputStemFormat != AAX_eStemFormat_None)
    err = properties->AddProperty(AAX_eProperty_HybridInputStemFormat, info.mHybridInputStemFormat);
  if (info.mSideChainStemFormat != AAX_eStemFormat_None)
    err = properties->AddProperty(AAX_eProperty_SideChainStemFormat, info.mSideChainStemFormat);
  err = properties->AddProperty(AAX_eProperty_SupportsSaveRestore, 1);
  if (!info.mMultiMonoSupport) err = properties->AddProperty(AAX_eProperty_Constraint_MultiMonoSupport, 0);
  if (info.mNeedsTransport) err = properties->AddProperty(AAX_eProperty_UsesTransport, 1);
  err = properties->AddProperty(AAX_eProperty_ManufacturerID, static_cast<AAX_CPropertyValue>(info.mManufacturerID));
  err = properties->AddProperty(AAX_eProperty_ProductID, static_cast<AAX_CPropertyValue>(info.mProductID));
  err = properties->AddProperty(AAX_eProperty_PlugInID_Native, static_cast<AAX_CPropertyValue>(info.mNativeTypeID));
  if (info.mAudioSuiteTypeID != AAX_kNoneTypeID)
    err = properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite,
                                  static_cast<AAX_CPropertyValue>(info.mAudioSuiteTypeID));

  // the callback handles as many channels as the input stem carries; the processor takes at most two
  const AAX_CProcessProc process =
      AAX_StemFormatChannelCount(info.mInputStemFormat) >= 2 ? &RenderCallback<2> : &RenderCallback<1>;
  // The callback is registered together with its property map, and then the component is added to
  // the effect; the last call's result is returned.
  err = component->AddProcessProc(process, properties);
  err = effect.AddComponent(component);
  return err;
}

bool AAX_CIPlugParameters::WriteActiveChunk(std::vector<uint8_t>& bytes) const
{
  // The record is filled by the plug-in's SaveState; on failure, bytes is left as it was and false
  // is returned.
  IByteChunk record;
  if (!mPlugin.SaveState(record)) return false;
  bytes.assign(record.GetData(), record.GetData() + record.Size());
  return true;
}

AAX_Result AAX_CIPlugParameters::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk, uint32_t capacity)
{
  return Guarded([&] {
    if (!chunk) return AAX_Result{AAX_ERROR_NULL_ARGUMENT};
    if (chunkID != ChunkID()) return AAX_Result{AAX_ERROR_INVALID_CHUNK_ID};
    IByteChunk record;
    // Only the bytes that ReadableSize allows within capacity are copied; a size of 0 loads an
    // empty record.
    const uint32_t size = ReadableSize(*chunk, capacity);
    // The size > 0 test is needed because PutBytes also returns 0 when zero bytes go into an empty
    // chunk, which is not a failure.
    if (size > 0 && record.PutBytes(chunk->fData, static_cast<int>(size)) == 0) {
      return AAX_Result{AAX_ERROR_INVALID_CHUNK_ID};  // the copy could not grow: nothing was loaded
    }
    // The values are loaded before anything is reported, so the host and the editor below see the
    // loaded state.
    mPlugin.LoadState(record, 0);
    // the host follows the loaded values; a slot without a host parameter (the meter's) has nowhere to go
    for (int i = 0; i < mPlugin.NParams(); ++i) {
      char identifier[16];
      ParamIDFromIndex(i, identifier);
      // A parameter reaches the host under the identifier ParamIDFromIndex gives it; an index
      // whose identifier has no host parameter is skipped.
      if (mParameterManager.GetParameterByID(identifier))
        SetParameterNormalizedValue(identifier, mPlugin.GetParam(i)->GetNormalized());
    }
    // Controls are refreshed only while an editor exists.
    if (mPlugin.GetUI()) mPlugin.SendCurrentParamValuesFromDelegate();
    CountChange();
    return AAX_Result{AAX_SUCCESS};
  });
}

AAX_Result AAX_CIPlugParameters::CompareActiveChunk(const AAX_SPlugInChunk* chunk, uint32_t capacity, int32_t* isEqual)
{
  return Guarded([&] {
    if (!chunk || !isEqual) return AAX_Result{AAX_ERROR_NULL_ARGUMENT};
    *isEqual = 1;
    if (chunk->fChunkID != ChunkID()) return AAX_Result{AAX_SUCCESS};
    const int nParams = mPlugin.NParams();
    // Example: with 3 parameters, the record must hold 12 + 3 × 8 = 36 readable bytes; the values
    // start at byte 12, after the editor's width, height and scale.
    const uint32_t needed = kEditorFieldBytes + static_cast<uint32_t>(nParams) * sizeof(double);
    // a record that cannot hold every value is not the current state; nothing past its data is read
    if (ReadableSize(*chunk, capacity) < needed) {
      *isEqual = 0;
      return AAX_Result{AAX_SUCCESS};
    }
    for (int i = 0; i < nParams; ++i) {
      double stored = 0.0;
      // memcpy reads each double without assuming that the chunk data is aligned for it.
      std::memcpy(&stored, chunk->fData + kEditorFieldBytes + static_cast<uint32_t>(i) * sizeof(double), sizeof stored);
      // Both sides are narrowed to float and compared with the plain value from Value(). A stored
      // 0.5 against a current 0.500001 differs by about 1e-6 and counts as equal; 0.5 against
      // 0.5001 does not.
      const float a = static_cast<float>(stored);
      const float b = static_cast<float>(mPlugin.GetParam(i)->Value());
      // compared in single precision; a pair with a value that is not a number fails the test
      if (!(std::fabs(a - b) < 0.00001f)) {
        *isEqual = 0;
        // The first mismatch decides the result; the remaining values are not read.
        break;
      }
    }
    return AAX_Result{AAX_SUCCESS};
  });
}

}  // namespace iplug

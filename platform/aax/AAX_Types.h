#pragma once
// The plain types and constants of the host protocol, shared by the host and the plug-in module. Only fixed-width
// C types cross the boundary; nothing here depends on the plug-in-side classes.

#include <cstdint>

using AAX_Result = int32_t;        // 0 is success; see AAX_Errors.h
using AAX_CTypeID = uint32_t;      // a four-character code
using AAX_CParamID = const char*;  // a parameter identifier: NUL-terminated text
using AAX_CPropertyValue = int32_t;
using AAX_CFieldIndex = int32_t;    // the index of a context field (a slot of the context record)
using AAX_CInterfaceID = uint32_t;  // a four-character code naming an interface, for QueryInterface

// The version of this protocol that ACFGetSDKVersion reports: major in the upper 32 bits, minor in the lower.
// A host accepts a module whose major version equals its own.
constexpr uint64_t AAX_kProtocolVersion = (uint64_t{1} << 32) | 0u;

// A four-character code: the first character is the most significant byte, so AAX_FourCC("IEF1") == 0x49454631.
constexpr AAX_CTypeID AAX_FourCC(const char (&code)[5])
{
  return (static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}

// The value that stands for an absent code.
constexpr AAX_CTypeID AAX_kNoneTypeID = AAX_FourCC("none");
static_assert(AAX_kNoneTypeID == 0x6E6F6E65u);

// Writes the four characters of code and a NUL into text.
constexpr void AAX_FourCCText(AAX_CTypeID code, char (&text)[5])
{
  text[0] = static_cast<char>((code >> 24) & 0xFF);
  text[1] = static_cast<char>((code >> 16) & 0xFF);
  text[2] = static_cast<char>((code >> 8) & 0xFF);
  text[3] = static_cast<char>(code & 0xFF);
  text[4] = '\0';
}

// The identifier under which a plug-in offers the host its master bypass parameter.
constexpr const char* AAX_kMasterBypassID = "MasterBypassID";

// Stem formats: the low 16 bits hold the channel count.
enum AAX_EStemFormat : int32_t {
  AAX_eStemFormat_Mono = 0x00000001,
  AAX_eStemFormat_Stereo = 0x00010002,
  AAX_eStemFormat_None = static_cast<int32_t>(0xFF9C0000u),
};

constexpr int32_t AAX_StemFormatChannelCount(int32_t stemFormat)
{
  return static_cast<int32_t>(static_cast<uint32_t>(stemFormat) & 0xFFFFu);
}

// Properties of an algorithm setup, sent through a property map as (id, value) pairs.
enum AAX_EProperty : int32_t {
  AAX_eProperty_ManufacturerID = 11,
  AAX_eProperty_ProductID = 12,
  AAX_eProperty_PlugInID_Native = 13,
  AAX_eProperty_PlugInID_AudioSuite = 14,
  AAX_eProperty_InputStemFormat = 51,
  AAX_eProperty_OutputStemFormat = 52,
  AAX_eProperty_LatencyContribution = 56,
  AAX_eProperty_CanBypass = 60,
  AAX_eProperty_HybridInputStemFormat = 90,
  AAX_eProperty_HybridOutputStemFormat = 91,
  AAX_eProperty_SideChainStemFormat = 116,
  AAX_eProperty_UsesHostGeneratedGUI = 151,
  AAX_eProperty_SupportsSaveRestore = 300,
  AAX_eProperty_Constraint_MultiMonoSupport = 304,
  AAX_eProperty_UsesTransport = 306,
};

// The context fields of the framework's render record, by field index.
enum AAX_EFieldIndex : AAX_CFieldIndex {
  AAX_kFieldIndex_AudioInputs = 0,   // float* const*: one pointer per input channel
  AAX_kFieldIndex_AudioOutputs = 1,  // float* const*: one pointer per output channel
  AAX_kFieldIndex_BufferLength = 2,  // int32_t*: frames in this block
  AAX_kFieldIndex_Bypass = 3,        // int32_t*: nonzero while the host bypasses the instance
  AAX_kFieldIndex_InputMIDINode = 4,
  AAX_kFieldIndex_OutputMIDINode = 5,
  AAX_kFieldIndex_GlobalMIDINode = 6,
  AAX_kFieldIndex_TransportNode = 7,
  AAX_kFieldIndex_FirstAdditionalMIDINode = 8,  // 8 .. 22
  AAX_kFieldIndex_LastAdditionalMIDINode = 22,
  AAX_kFieldIndex_PrivateData = 23,  // the instance's private data: the effect-parameters address
  AAX_kFieldIndex_Meters = 24,
  AAX_kFieldIndex_FrameworkData = 25,
  AAX_kNumFieldIndices = 26,
};

// The most context fields one component may register; a record has this many slots at most.
constexpr int32_t AAX_kMaxContextFields = 64;

// Kinds of node a component can register (AAX_IHostComponentDescriptor::AddMIDINode).
enum AAX_ENodeKind : int32_t {
  AAX_eNodeKind_LocalInput = 1,
  AAX_eNodeKind_LocalOutput = 2,
  AAX_eNodeKind_Transport = 3,
  AAX_eNodeKind_Global = 4,
};

enum AAX_EParameterType : int32_t {
  AAX_eParameterType_Discrete = 0,
  AAX_eParameterType_Continuous = 1,
};

// Where a host parameter update comes from (AAX_IEffectParameters::UpdateParameterNormalizedValue).
enum AAX_EUpdateSource : int32_t {
  AAX_eUpdateSource_Unspecified = 0,
  AAX_eUpdateSource_Automation = 1,  // the host's automation or its own controls
  AAX_eUpdateSource_SetRequest = 2,  // the host applying a set request that the plug-in posted
  AAX_eUpdateSource_Chunk = 3,       // the host restoring state
};

// The modifier mask of a press offered to the host's view (AAX_IViewContainer). The host's own view may report
// further bits of its keyboard (GetModifiers), such as the system key.
enum AAX_EModifiers : uint32_t {
  AAX_eModifiers_None = 0,
  AAX_eModifiers_Shift = 1u << 0,
  AAX_eModifiers_SystemKey = 1u << 1,  // the Windows key, Super under X11
  AAX_eModifiers_Alt = 1u << 2,
  AAX_eModifiers_Control = 1u << 3,
  AAX_eModifiers_SecondaryButton = 1u << 4,  // the right button
};

// Procedure identifiers under which an effect registers its create procedures.
enum AAX_EProcID : int32_t {
  AAX_eProcID_CreateEffectParameters = 0,
  AAX_eProcID_CreateEffectGUI = 1,
};

// Effect categories (a bit set).
enum AAX_EPlugInCategory : uint32_t {
  AAX_ePlugInCategory_None = 0,
  AAX_ePlugInCategory_EQ = 0x00000001,
  AAX_ePlugInCategory_Dynamics = 0x00000002,
};

// Trace priorities, most urgent first.
enum AAX_ETracePriority : int32_t {
  AAX_eTracePriority_Critical = 1,
  AAX_eTracePriority_High = 2,
  AAX_eTracePriority_Normal = 3,
  AAX_eTracePriority_Low = 4,
};

// Flags of an assertion report.
enum AAX_EAssertFlags : int32_t {
  AAX_eAssertFlags_Default = 0,
  AAX_eAssertFlags_Log = 1,     // record the report and go on
  AAX_eAssertFlags_Dialog = 2,  // a host with a user interface may also show it
};

// A chunk of plug-in state as the host keeps it. fData points at the data bytes; fSize is how many of them the
// chunk holds. Every chunk operation also receives the buffer's real capacity at fData, so neither side reads or
// writes past it whatever fSize says.
struct AAX_SPlugInChunk {
  int32_t fSize;         // number of data bytes
  AAX_CTypeID fChunkID;  // four-character code
  uint8_t* fData;        // the data bytes
};

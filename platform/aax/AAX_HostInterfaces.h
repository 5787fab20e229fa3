#pragma once
// The host side of the host protocol: the COM-style base interface and the interfaces that the host implements
// and hands to the plug-in module. The host includes only these headers (with AAX_PluginInterfaces.h for the
// interfaces it drives); nothing here depends on the plug-in-side classes.
//
// Rules for every interface of the protocol:
// - Methods take and return plain C types only: fixed-width integers, double, float, const char*, pointers.
// - Text out-parameters come as (buffer, capacity in bytes). The callee writes NUL-terminated text that fits, or
//   answers AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW (with the text cut to fit when capacity >= 1).
// - Objects that a New... method returns belong to the object that made them: they stay valid until it is released
//   or, for the registration's objects, until ACFRegisterPlugin returns. Nobody releases them but their owner.
// - An interface grows only by methods added at its end.

#include <cstdint>

#include "platform/aax/AAX_Errors.h"
#include "platform/aax/AAX_Types.h"

// Calling convention of the protocol's callbacks; the platform's default here.
#define AAX_CALLBACK

// Reference counting and interface query.
class IACFUnknown {
public:
  static constexpr AAX_CInterfaceID kInterfaceID = AAX_FourCC("ACFU");

  // any thread. On success *object holds the asked-for interface with one reference added; otherwise *object is
  // null and the result AAX_ERROR_UNKNOWN_INTERFACE (AAX_ERROR_NULL_ARGUMENT when object is null).
  virtual AAX_Result QueryInterface(AAX_CInterfaceID interfaceID, void** object) = 0;
  // any thread; atomic. Each returns the count after the change.
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

protected:
  ~IACFUnknown() = default;
};

class AAX_IHostEffectDescriptor;
class AAX_IHostComponentDescriptor;
class AAX_IHostPropertyMap;

// A create procedure, registered under a procedure id (AAX_EProcID). It returns a new object with no reference
// taken yet, or null when none could be made; the caller adds the first reference (QueryInterface does).
using AAX_CreateObjectProc = IACFUnknown*(AAX_CALLBACK*)();

// The render callback of an algorithm setup.
//
// The host calls it on its audio thread with numRecords context records, one per instance to be processed.
// records[k] is instance k's record: an array of pointer slots indexed by context field index. A plug-in may read
// it as a struct whose i-th member is pointer-sized. Slot i holds, for the field that the component registered
// under index i:
//   AddAudioIn            float* const*  one pointer per input channel of the setup's input stem format,
//                                        each to the block's frames, single precision
//   AddAudioOut           float* const*  one pointer per output channel, the same way
//   AddAudioBufferLength  int32_t*       the block's frame count (0 or more)
//   AddBypassFlag         int32_t*       nonzero while the host bypasses the instance (its master bypass is on)
//   AddDataField          void*          a block of the registered size, zeroed when the instance is created
//   AddMIDINode           void*          a zeroed block of 16 bytes standing for the node
//   AddPrivateData        void*          a block of the registered size that the instance filled through
//                                        AAX_IEffectParameters::ResetFieldData: for a plug-in built on
//                                        AAX_CEffectParameters the address of its AAX_IEffectParameters interface
// Slots of indices that no field uses hold null. The pointers stay valid for the call only.
using AAX_CProcessProc = void(AAX_CALLBACK*)(void* const* const* records, int32_t numRecords);

// Assertion and trace reports. The module holds it from ACFStartup to ACFShutdown.
class AAX_IHostServices : public IACFUnknown {
public:
  static constexpr AAX_CInterfaceID kInterfaceID = AAX_FourCC("AHSV");

  // any thread; file and condition may be null. flags: AAX_EAssertFlags. An assertion is a report, not an abort.
  virtual AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* condition, int32_t flags) = 0;
  // any thread; priority: AAX_ETracePriority.
  virtual AAX_Result Trace(int32_t priority, const char* message) = 0;
};

// What the registration delivers: the effects of the module, their names and setups, the package's names.
class AAX_IHostCollection : public IACFUnknown {
public:
  static constexpr AAX_CInterfaceID kInterfaceID = AAX_FourCC("AHCL");

  // host thread, inside ACFRegisterPlugin (as every method of the registration's objects)
  // A new, empty effect descriptor owned by the collection; null when the host gives none.
  virtual AAX_IHostEffectDescriptor* NewDescriptor() = 0;
  // Adds the effect described by descriptor under effectID (reverse-domain text).
  virtual AAX_Result AddEffect(const char* effectID, AAX_IHostEffectDescriptor* descriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};

// One effect: its names, category, algorithm setups (components) and create procedures.
class AAX_IHostEffectDescriptor : public IACFUnknown {
public:
  static constexpr AAX_CInterfaceID kInterfaceID = AAX_FourCC("AHED");

  // A new, empty component descriptor owned by this descriptor; null when the host gives none.
  virtual AAX_IHostComponentDescriptor* NewComponentDescriptor() = 0;
  // Adds one algorithm setup, in the order of the calls.
  virtual AAX_Result AddComponent(AAX_IHostComponentDescriptor* component) = 0;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  // Registers proc under procID (AAX_EProcID); one procedure per id.
  virtual AAX_Result AddProcPtr(AAX_CreateObjectProc proc, int32_t procID) = 0;
};

// One algorithm setup: its context fields, in the order registered, and its render callback with its properties.
// Each field index is used once per component and lies in 0 .. AAX_kMaxContextFields - 1, else
// AAX_ERROR_INVALID_FIELD_INDEX.
class AAX_IHostComponentDescriptor : public IACFUnknown {
public:
  static constexpr AAX_CInterfaceID kInterfaceID = AAX_FourCC("AHCD");

  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddBypassFlag(AAX_CFieldIndex field) = 0;
  // A plain data slot of sizeBytes (1 .. 65536).
  virtual AAX_Result AddDataField(AAX_CFieldIndex field, uint32_t sizeBytes) = 0;
  // A node (nodeKind: AAX_ENodeKind) with its name and channel mask.
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, int32_t nodeKind, const char* name, uint32_t channelMask) = 0;
  // The instance's private data, sizeBytes (1 .. 65536), filled by AAX_IEffectParameters::ResetFieldData.
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, uint32_t sizeBytes) = 0;
  // A new, empty property map owned by this component; null when the host gives none.
  virtual AAX_IHostPropertyMap* NewPropertyMap() = 0;
  // The setup's render callback and its properties (which the host copies).
  virtual AAX_Result AddProcessProc(AAX_CProcessProc proc, AAX_IHostPropertyMap* properties) = 0;
};

// (property id, value) pairs in the order added (AAX_EProperty).
class AAX_IHostPropertyMap : public IACFUnknown {
public:
  static constexpr AAX_CInterfaceID kInterfaceID = AAX_FourCC("AHPM");

  virtual AAX_Result AddProperty(int32_t propertyID, AAX_CPropertyValue value) = 0;
  // AAX_ERROR_INVALID_ARGUMENT when the property was not added; the last value added otherwise.
  virtual AAX_Result GetProperty(int32_t propertyID, AAX_CPropertyValue* value) = 0;
};

// The host's side of one instance: its running conditions and the latency it reports.
class AAX_IController : public IACFUnknown {
public:
  static constexpr AAX_CInterfaceID kInterfaceID = AAX_FourCC("AHCT");

  // host thread
  virtual AAX_Result GetSampleRate(float* sampleRate) = 0;
  virtual AAX_Result GetInputStemFormat(int32_t* stemFormat) = 0;
  virtual AAX_Result GetOutputStemFormat(int32_t* stemFormat) = 0;
  // any thread, the audio thread included: the host keeps the value lock-free. samples >= 0.
  virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
  virtual AAX_Result GetSignalLatency(int32_t* samples) = 0;
};

// The host's automation: the plug-in asks, the host decides and applies a value through
// AAX_IEffectParameters::UpdateParameterNormalizedValue (on its own thread, at its own time).
class AAX_IAutomationDelegate : public IACFUnknown {
public:
  static constexpr AAX_CInterfaceID kInterfaceID = AAX_FourCC("AHAD");

  // host or editor thread
  virtual AAX_Result PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue) = 0;
  // host or editor thread; a gesture: touch, set requests, release.
  virtual AAX_Result PostTouchRequest(AAX_CParamID parameterID) = 0;
  virtual AAX_Result PostReleaseRequest(AAX_CParamID parameterID) = 0;
};

// The host's window around a plug-in view.
class AAX_IViewContainer : public IACFUnknown {
public:
  static constexpr AAX_CInterfaceID kInterfaceID = AAX_FourCC("AHVC");

  // editor thread; the view's new size in pixels
  virtual AAX_Result SetViewSize(int32_t width, int32_t height) = 0;
  // editor thread; a press on a control bound to parameterID goes to the host first. modifiers (AAX_EModifiers):
  // Shift 1, Alt 4, Control 8, right button 16, with the bits of GetModifiers. *handled becomes nonzero when the
  // host took the press.
  virtual AAX_Result HandleParameterMouseDown(AAX_CParamID parameterID, uint32_t modifiers, int32_t* handled) = 0;
  // editor thread; the display's scale (device pixels per point) for a view drawn offscreen, 1.0 for a plain
  // display. A view in a window takes its scale from the window's display instead.
  virtual AAX_Result GetDisplayScale(float* scale) = 0;
  // editor thread; the modifier keys held now as the host's view sees them (AAX_EModifiers bits), 0 for none
  virtual AAX_Result GetModifiers(uint32_t* modifiers) = 0;
};

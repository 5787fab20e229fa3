#pragma once
// The plug-in side of the host protocol as the host sees it: the interfaces that the module implements and the
// host drives, and the module's seven entry points. Compiled by both sides; depends only on the host-side
// declarations.

#include <cstdint>

#include "platform/aax/AAX_HostInterfaces.h"

// One instance: its parameters, its state chunks and its part in the render callback. The create procedure
// registered under AAX_eProcID_CreateEffectParameters returns it; the host's last Release destroys the instance.
//
// Parameter identifiers are text (AAX_CParamID); an identifier that no parameter has gives
// AAX_ERROR_INVALID_PARAMETER_ID. Normalised values run from 0 to 1. Null out-pointers give
// AAX_ERROR_NULL_ARGUMENT. No method lets an exception out.
class AAX_IEffectParameters : public IACFUnknown {
public:
  static constexpr AAX_CInterfaceID kInterfaceID = AAX_FourCC("APEP");

  // host thread; once, before any other use but the parameter queries. The instance keeps a reference to both
  // (automation may be null: set requests then apply at once) until Uninitialize or its destruction.
  virtual AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation) = 0;
  // host thread; drops the controller and automation delegate.
  virtual AAX_Result Uninitialize() = 0;

  // host thread, every parameter query below
  virtual AAX_Result GetNumberOfParameters(int32_t* count) = 0;
  // The identifier of the parameter that the host treats as its master bypass, or "" when there is none.
  virtual AAX_Result GetMasterBypassParameter(char* identifier, int32_t capacity) = 0;
  // index 0 .. count - 1, else AAX_ERROR_INVALID_PARAMETER_INDEX
  virtual AAX_Result GetParameterIDFromIndex(int32_t index, char* identifier, int32_t capacity) = 0;
  virtual AAX_Result GetParameterIndex(AAX_CParamID parameterID, int32_t* index) = 0;
  virtual AAX_Result GetParameterName(AAX_CParamID parameterID, char* name, int32_t capacity) = 0;
  // AAX_EParameterType
  virtual AAX_Result GetParameterType(AAX_CParamID parameterID, int32_t* type) = 0;
  virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID parameterID, int32_t* steps) = 0;
  virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID parameterID, int32_t* automatable) = 0;
  virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID parameterID, double* normalizedValue) = 0;
  virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID parameterID, double* normalizedValue) = 0;
  // The parameter's value in its own unit for a normalised value, through its taper (constrained to its range),
  // and back. Normalised 0 and 1 give the parameter's minimum and maximum.
  virtual AAX_Result GetParameterValueFromNormalized(AAX_CParamID parameterID, double normalizedValue,
                                                     double* value) = 0;
  virtual AAX_Result GetParameterNormalizedFromValue(AAX_CParamID parameterID, double value,
                                                     double* normalizedValue) = 0;
  // The value text of the current value, or of a normalised value, at most maxLength characters (maxLength < 1:
  // no limit).
  virtual AAX_Result GetParameterValueString(AAX_CParamID parameterID, int32_t maxLength, char* text,
                                             int32_t capacity) = 0;
  virtual AAX_Result GetParameterStringFromValue(AAX_CParamID parameterID, double normalizedValue, int32_t maxLength,
                                                 char* text, int32_t capacity) = 0;
  // The normalised value for a value text; AAX_ERROR_INVALID_STRING_CONVERSION when the text names none.
  virtual AAX_Result GetParameterValueFromString(AAX_CParamID parameterID, const char* text,
                                                 double* normalizedValue) = 0;

  // host thread; the host applies a value (its automation, its controls, its answer to a set request): the
  // parameter takes the value, the instance follows it and counts one change. source: AAX_EUpdateSource.
  // A value that is not finite is refused with AAX_ERROR_INVALID_ARGUMENT; others are clamped to 0 .. 1.
  virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID parameterID, double normalizedValue,
                                                    int32_t source) = 0;
  // host or editor thread; asks for a value: posted to the automation delegate as a set request for an
  // automatable parameter of an initialised instance, applied at once otherwise.
  virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID parameterID, double normalizedValue) = 0;
  // host thread; the number of changes the instance has counted (parameter updates, chunk loads).
  virtual AAX_Result GetNumberOfChanges(int32_t* changes) = 0;

  // host thread, every chunk operation. Chunks are the instance's saved state, each under a four-character id.
  virtual AAX_Result GetNumberOfChunks(int32_t* count) = 0;
  // index 0 .. count - 1; otherwise *chunkID = 0 and AAX_ERROR_INVALID_CHUNK_INDEX
  virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) = 0;
  // The number of data bytes the chunk needs now; an unknown id gives 0 and AAX_ERROR_INVALID_CHUNK_ID.
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) = 0;
  // Writes the chunk into chunk: fChunkID, fSize and at most capacity bytes at fData. When capacity is too
  // small, fSize gets the size needed, no data is written and the result is AAX_ERROR_INCORRECT_CHUNK_SIZE.
  virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk, uint32_t capacity) = 0;
  // Loads the chunk from chunk's data: fSize bytes, but never more than capacity (a negative fSize reads none).
  virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk, uint32_t capacity) = 0;
  // *isEqual: nonzero when the chunk equals the instance's current state. Reads at most capacity bytes.
  virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, uint32_t capacity, int32_t* isEqual) = 0;

  // host thread; after Initialize, for each private-data field of the instance's setup: fills the field's
  // sizeBytes at data with its initial value.
  virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t sizeBytes) = 0;
  // host thread (the thread that created the instance), every 20 ms or more often: the instance serves its timers.
  virtual AAX_Result TimerWakeup() = 0;
};

// One instance's editor. The create procedure registered under AAX_eProcID_CreateEffectGUI returns it.
class AAX_IEffectGUI : public IACFUnknown {
public:
  static constexpr AAX_CInterfaceID kInterfaceID = AAX_FourCC("APEG");

  // host (user-interface) thread, every method. The editor keeps a reference to the effect and the container
  // (container may be null: no host window) until Uninitialize.
  virtual AAX_Result Initialize(AAX_IEffectParameters* effect, AAX_IViewContainer* container) = 0;
  virtual AAX_Result Uninitialize() = 0;
  // Opens the view. parentWindow: the host's native window (an X11 window id) or null to draw offscreen.
  virtual AAX_Result CreateView(void* parentWindow) = 0;
  virtual AAX_Result DeleteView() = 0;
  // The view's size in pixels (AAX_ERROR_NOT_INITIALIZED while no view exists).
  virtual AAX_Result GetViewSize(int32_t* width, int32_t* height) = 0;
  // Called by the host every few milliseconds: events, timers, redraws.
  virtual AAX_Result TimerWakeup() = 0;
  // The host applied a value to parameterID.
  virtual AAX_Result ParameterUpdated(AAX_CParamID parameterID) = 0;
  // The view as pixels: 32-bit premultiplied ARGB in native byte order, rows of *stride bytes. With pixels null,
  // or capacity too small (AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW), only the size and stride are answered.
  virtual AAX_Result GetSnapshot(uint8_t* pixels, int32_t capacity, int32_t* width, int32_t* height,
                                 int32_t* stride) = 0;
};

// The module's entry points, as a host finds them by name. All are extern "C".
extern "C" {
// Host services are held from ACFStartup until ACFShutdown (hostServices may be null).
using ACFStartupProc = AAX_Result (*)(AAX_IHostServices* hostServices);
using ACFShutdownProc = AAX_Result (*)();
// Fills the collection with the module's effects. The result is AAX_SUCCESS or the failure's code.
using ACFRegisterPluginProc = AAX_Result (*)(AAX_IHostCollection* collection);
// The module's further components, by index: this protocol knows none (*component = null).
using ACFRegisterComponentProc = AAX_Result (*)(uint32_t index, IACFUnknown** component);
// A class factory by class id: this protocol makes objects only through create procedures (*factory = null).
using ACFGetClassFactoryProc = AAX_Result (*)(AAX_CTypeID classID, IACFUnknown** factory);
// The protocol version the module was built with (AAX_kProtocolVersion).
using ACFGetSDKVersionProc = AAX_Result (*)(uint64_t* version);
// 0 when no object of the module is alive and the module may be unloaded; nonzero otherwise.
using ACFCanUnloadNowProc = AAX_Result (*)();
}

constexpr const char* AAX_kEntryPointNames[] = {
    "ACFStartup",         "ACFShutdown",      "ACFRegisterPlugin", "ACFRegisterComponent",
    "ACFGetClassFactory", "ACFGetSDKVersion", "ACFCanUnloadNow",
};

#pragma once
// The framework's plug-in base: the parameter list, the plug-in's identity from its configuration, and the state
// operations (parameter values in and out of a byte chunk, the parameter reset after a load).

#include <cstdint>
#include <string>

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/iplug/IByteChunk.h"
#include "platform/iplug/IEditorHostView.h"
#include "platform/iplug/PluginConfig.h"

namespace iplug {

// The delegate the plug-in base builds on: the editor toolkit's, which opens, lays out and closes the editor.
using PluginDelegateBase = igraphics::IGEditorDelegate;

class IPluginBase : public PluginDelegateBase {
public:
  explicit IPluginBase(const PluginConfig& config);
  ~IPluginBase() override;

  const std::string& GetPluginName() const { return mPluginName; }
  const std::string& GetProductName() const { return mProductName; }
  const std::string& GetMfrName() const { return mMfrName; }
  const std::string& GetBundleID() const { return mBundleID; }
  int32_t GetPluginVersion() const { return mVersion; }
  int GetVersionMajor() const { return (mVersion >> 16) & 0xFFFF; }
  int GetVersionMinor() const { return (mVersion >> 8) & 0xFF; }
  int GetVersionPatch() const { return mVersion & 0xFF; }
  std::string GetVersionString() const;  // "4.0.0"
  int32_t GetUniqueID() const { return mUniqueID; }
  int32_t GetMfrID() const { return mMfrID; }
  int32_t GetPluginType() const { return mPluginType; }
  bool HasEditor() const { return mHasEditor; }
  bool DoesStateChunks() const { return mStateChunks; }
  bool DoesMIDIIn() const { return mMidiIn; }
  bool DoesMIDIOut() const { return mMidiOut; }
  bool DoesMPE() const { return mMpe; }
  bool GetHostResize() const { return mHostResize; }
  int NPresets() const { return mNPresets; }
  // "empty" for every kept preset slot; nullptr outside them
  const char* GetPresetName(int presetIdx) const;

  // host thread; appends every parameter value, index 0 first, 8 bytes each. False only if the chunk failed to grow.
  bool SerializeParams(IByteChunk& chunk) const;
  // host thread; reads values from startPos, one per parameter while data lasts (the index where the data ran out
  // takes 0.0, constrained, and the loop stops there), then runs OnParamReset(kPresetRecall). Returns the position
  // after the last value read, or -1 when the data ran out or startPos was negative.
  int UnserializeParams(const IByteChunk& chunk, int startPos);

  // host thread; the plug-in's state record. This base writes and reads the parameter values alone.
  virtual bool SaveState(IByteChunk& chunk) const;
  // host thread; returns the position after the record, or -1 when it was incomplete.
  virtual int LoadState(const IByteChunk& chunk, int startPos);

  // host or editor thread; every parameter, in index order: OnParamChange(i, source), then OnParamChangeUI(i, source).
  virtual void OnParamReset(EParamSource source);

  // host UI thread; the host's view while the editor is open in it, null otherwise (the view outlives the setting)
  void SetEditorHostView(IEditorHostView* view) { mEditorHostView = view; }
  // editor thread; the press goes to the host's view first; false with no view
  bool HostParamMouseDown(int paramIdx, unsigned modifiers) override;
  // editor thread; keeps the new size and tells the host's view
  void EditorResizeFromUI(int width, int height, float scale) override;

private:
  std::string mPluginName;
  std::string mProductName;
  std::string mMfrName;
  std::string mBundleID;
  int32_t mVersion = 0;
  int32_t mUniqueID = 0;
  int32_t mMfrID = 0;
  int32_t mPluginType = 0;
  int mNPresets = 0;
  bool mHasEditor = false;
  bool mStateChunks = false;
  bool mMidiIn = false;
  bool mMidiOut = false;
  bool mMpe = false;
  bool mHostResize = false;
  IEditorHostView* mEditorHostView = nullptr;
};

}  // namespace iplug

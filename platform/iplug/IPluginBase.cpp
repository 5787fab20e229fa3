/*
 * Keeps the plug-in's identity from its configuration and forwards editor presses and resizes to
 * the host's view while one is set. The state is raw parameter values: SaveState writes each value
 * as 8 bytes in index order, and LoadState reads them back. It then announces every parameter
 * through OnParamReset to the processing side and the editor.
 */
#include "platform/iplug/IPluginBase.h"

#include <algorithm>

namespace iplug {

namespace {
// A null configuration string becomes an empty name.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }
}  // namespace

IPluginBase::IPluginBase(const PluginConfig& config)
  : PluginDelegateBase(config.paramCount), mPluginName(Text(config.displayName)),
    mProductName(Text(config.productTitle)), mMfrName(Text(config.makerName)), mBundleID(Text(config.bundleIdentifier)),
    mVersion(config.versionNumber), mUniqueID(config.pluginId), mMfrID(config.makerId), mPluginType(config.pluginType),
    mNPresets(std::max(config.presetCount, 0)), mHasEditor(config.hasEditor), mStateChunks(config.stateChunks),
    mMidiIn(config.midiIn), mMidiOut(config.midiOut), mMpe(config.mpe), mHostResize(config.hostResize)
{
  SetEditorSize(config.editorWidth, config.editorHeight);
  SetEditorSizeLimits(config.minEditorWidth, config.maxEditorWidth, config.minEditorHeight, config.maxEditorHeight);
}

IPluginBase::~IPluginBase() = default;

bool IPluginBase::HostParamMouseDown(int paramIdx, unsigned modifiers)
{
  // With no view set, this returns false and makes no call.
  return mEditorHostView && mEditorHostView->ParamMouseDown(paramIdx, modifiers);
}

void IPluginBase::EditorResizeFromUI(int width, int height, float scale)
{
  (void)scale;  // the host's window follows the pixel size, which the view reads from the editor
  // The size is stored before the view is told, so the view reads the new size.
  SetEditorSize(width, height);
  if (mEditorHostView) mEditorHostView->EditorResized();
}

std::string IPluginBase::GetVersionString() const
{
  // Decodes the packed version: 0x00040102 gives "4.1.2".
  return std::to_string(GetVersionMajor()) + "." + std::to_string(GetVersionMinor()) + "." +
         std::to_string(GetVersionPatch());
}

const char* IPluginBase::GetPresetName(int presetIdx) const
{
  // The literal has static storage, so the pointer stays valid for the caller.
  return (presetIdx >= 0 && presetIdx < mNPresets) ? "empty" : nullptr;
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const
{
  bool grew = true;
  for (int i = 0; i < NParams(); ++i) {
    const double value = GetParam(i)->Value();
    // Put is evaluated before the flag, so every value is still appended after one failure.
    grew = chunk.Put(&value) > 0 && grew;
  }
  return grew;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
  int pos = startPos;
  // Once Get returns a negative position the loop stops. The index that failed takes 0.0,
  // constrained: for a range of 20 to 20000 that is 20.
  for (int i = 0; i < NParams() && pos >= 0; ++i) {
    double value = 0.0;  // stays 0.0 where the data ran out
    pos = chunk.Get(&value, pos);
    GetParam(i)->Set(value);
  }
  // The reset runs even when the data ran out, so the values already set reach the processing side
  // and the editor.
  OnParamReset(kPresetRecall);
  // A negative startPos skips the loop and returns -1. With no parameters at all, startPos comes
  // back unchanged.
  return pos < 0 ? -1 : pos;
}

bool IPluginBase::SaveState(IByteChunk& chunk) const { return SerializeParams(chunk); }

int IPluginBase::LoadState(const IByteChunk& chunk, int startPos) { return UnserializeParams(chunk, startPos); }

void IPluginBase::OnParamReset(EParamSource source)
{
  for (int i = 0; i < NParams(); ++i) {
    // For each index, the processing side hears of the change before the editor does.
    OnParamChange(i, source, -1);
    OnParamChangeUI(i, source);
  }
}

}  // namespace iplug

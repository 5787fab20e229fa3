#pragma once
// The framework's view of a plug-in from its editor's side: the parameter list, the parameter-change hooks and
// the value traffic between parameters and the controls bound to them. The editor toolkit talks to the plug-in
// only through this class; the host-facing bases override the "inform host" operations.

#include <memory>
#include <vector>

#include "platform/iplug/IParam.h"

namespace iplug {

// Where a parameter change came from. The plug-in's hook never sees it; traces and tests do.
enum EParamSource { kReset, kHost, kPresetRecall, kUI, kDelegate, kRecompile, kUnknown, kNumParamSources };
const char* ParamSourceName(EParamSource source);  // "Reset", "Host", "Preset", "UI", "Editor Delegate", ...

class IEditorDelegate {
public:
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate();
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  int NParams() const { return static_cast<int>(mParams.size()); }
  // nullptr for an index outside 0 .. NParams() - 1
  IParam* GetParam(int paramIdx);
  const IParam* GetParam(int paramIdx) const;

  // host or editor thread, after the parameter's new value is stored; hands the index to the hook below
  virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1);
  // host or editor thread; the plug-in's parameter-change hook
  virtual void OnParamChange(int paramIdx) { (void)paramIdx; }
  // host or editor thread; the editor-notification hook, run after an editor change and after a state load
  virtual void OnParamChangeUI(int paramIdx, EParamSource source)
  {
    (void)paramIdx;
    (void)source;
  }

  // timer thread; hands a value to every control bound to paramIdx (plain or normalised). The parameter itself
  // is not changed. Does nothing while no editor is open; the editor toolkit's delegate overrides it.
  virtual void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
  {
    (void)paramIdx;
    (void)value;
    (void)normalized;
  }

  // editor thread: a control's gesture. Begin/End bracket one drag, so the host sees one touch and release.
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }
  // editor thread: store the normalised value constrained, report it to the host as a set request, then
  // OnParamChange(paramIdx, kUI) and OnParamChangeUI(paramIdx, kUI).
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue);
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }
  // editor thread: a press on a control bound to paramIdx goes to the host first; true when the host took it.
  // modifiers: Shift 1, Alt 4, Control 8, right button 16.
  virtual bool HostParamMouseDown(int paramIdx, unsigned modifiers)
  {
    (void)paramIdx;
    (void)modifiers;
    return false;
  }
  // editor thread: the editor's size or scale changed (corner resizer); the host-facing base tells the host.
  virtual void EditorResizeFromUI(int width, int height, float scale)
  {
    (void)width;
    (void)height;
    (void)scale;
  }

  // The editor's size in unscaled points and its limits (host or editor thread). The plug-in base sets them from
  // its configuration; a resize keeps the new size here, after ConstrainEditorSize has held it within the limits.
  int GetEditorWidth() const { return mEditorWidth; }
  int GetEditorHeight() const { return mEditorHeight; }
  void SetEditorSize(int width, int height)
  {
    mEditorWidth = width;
    mEditorHeight = height;
  }
  int GetMinEditorWidth() const { return mMinEditorWidth; }
  int GetMaxEditorWidth() const { return mMaxEditorWidth; }
  int GetMinEditorHeight() const { return mMinEditorHeight; }
  int GetMaxEditorHeight() const { return mMaxEditorHeight; }
  // Each pair is stored ordered: the smaller value becomes the minimum.
  void SetEditorSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight);
  // Brings a width or height outside its limits to the nearer limit.
  void ConstrainEditorSize(int& width, int& height) const;

protected:
  // Reports a normalised value to the host as a set request; the host-facing base overrides it.
  virtual void InformHostOfParamChange(int paramIdx, double normalizedValue)
  {
    (void)paramIdx;
    (void)normalizedValue;
  }

private:
  std::vector<std::unique_ptr<IParam>> mParams;
  int mEditorWidth = 0;
  int mEditorHeight = 0;
  int mMinEditorWidth = 0;
  int mMaxEditorWidth = 0;
  int mMinEditorHeight = 0;
  int mMaxEditorHeight = 0;
};

}  // namespace iplug

#pragma once
// One element of the editor: a rectangle, an optional parameter binding with a normalised value, and the
// pointer callbacks. The graphics object owns its controls; every callback runs on the editor thread.

#include <string>

#include "platform/igraphics/IGraphicsTypes.h"
#include "platform/igraphics/IRECT.h"

namespace iplug {
class IEditorDelegate;
class IParam;
}  // namespace iplug

namespace iplug::igraphics {

class IGraphics;

class IControl {
public:
  explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction action = nullptr);
  virtual ~IControl();
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // editor thread; draws into the graphics object's current frame
  virtual void Draw(IGraphics& g) = 0;

  // editor thread; pointer events in points. A press that reaches a control captures the pointer until release.
  virtual void OnMouseDown(float x, float y, const IMouseMod& mod)
  {
    (void)x;
    (void)y;
    (void)mod;
  }
  virtual void OnMouseUp(float x, float y, const IMouseMod& mod)
  {
    (void)x;
    (void)y;
    (void)mod;
  }
  virtual void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
  {
    (void)x;
    (void)y;
    (void)dX;
    (void)dY;
    (void)mod;
  }
  // The second press of a double-click. Nothing by default: no control opens a value prompt.
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod)
  {
    (void)x;
    (void)y;
    (void)mod;
  }
  // d: wheel notches, upwards positive
  virtual void OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
  {
    (void)x;
    (void)y;
    (void)mod;
    (void)d;
  }
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  // editor thread; after the control joined a graphics object
  virtual void OnAttached() {}
  // editor thread; the display scale or the draw scale changed: look images up again
  virtual void OnRescale() {}
  virtual bool IsHit(float x, float y) const { return mRECT.Contains(x, y); }

  // A value from the delegate (host change, editor opening, meter): no action, no report to the host.
  virtual void SetValueFromDelegate(double normalizedValue);
  // A value the user made: sets the bound parameter, then runs the action.
  virtual void SetValueFromUserInput(double normalizedValue);

  double GetValue() const { return mValue; }
  // Clamped to 0..1; a value that is not a number is ignored.
  void SetValue(double normalizedValue);

  // Marks the control for redrawing; with triggerAction, first hands its value to the bound parameter and the
  // controls bound to the same parameter, then runs the action.
  void SetDirty(bool triggerAction);
  bool IsDirty() const { return mDirty; }
  void ClearDirty() { mDirty = false; }

  int GetParamIdx() const { return mParamIdx; }
  const IParam* GetParam() const;
  void SetActionFunction(IActionFunction action) { mActionFunc = std::move(action); }
  const IActionFunction& GetActionFunction() const { return mActionFunc; }

  const IRECT& GetRECT() const { return mRECT; }
  void SetRECT(const IRECT& bounds) { mRECT = bounds; }
  // Where the control was last drawn: a control that moves must clear its old place too.
  const IRECT& GetDrawnRECT() const { return mDrawnRECT; }
  void SetDrawnRECT(const IRECT& bounds) { mDrawnRECT = bounds; }

  int GetTag() const { return mTag; }
  const std::string& GetGroup() const { return mGroup; }
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool IsHidden() const { return mHide; }
  void Hide(bool hide);
  bool GetMouseIsOver() const { return mMouseIsOver; }

  IGraphics* GetUI() const { return mGraphics; }
  IEditorDelegate* GetDelegate() const { return mDelegate; }
  // the graphics object, when it attaches the control
  void SetAttachment(IGraphics* graphics, IEditorDelegate* delegate, int tag, const char* group);

protected:
  IRECT mRECT;
  bool mMouseIsOver = false;

private:
  IRECT mDrawnRECT;
  int mParamIdx;
  double mValue = 0.0;
  IActionFunction mActionFunc;
  IGraphics* mGraphics = nullptr;
  IEditorDelegate* mDelegate = nullptr;
  int mTag = kNoTag;
  std::string mGroup;
  bool mDirty = true;
  bool mIgnoreMouse = false;
  bool mHide = false;
};

}  // namespace iplug::igraphics

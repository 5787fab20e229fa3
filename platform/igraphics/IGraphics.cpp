/*
 * Runs the editor. It owns the controls, the corner resizer and the bubble, routes pointer events
 * to them, keeps size and scale, loads images and fonts, and redraws what changed. A press goes to
 * the corner resizer first, then to the topmost control under the pointer, which keeps the pointer
 * until release. Presses on parameter controls are bracketed by the delegate's begin-gesture and
 * end-gesture calls. Controls mark themselves dirty, and DrawDirty on each timer tick merges their
 * rectangles and redraws every visible control touching them. Resize and SetScreenScale both
 * rescale every control and force a full redraw.
 */
#include "platform/igraphics/IGraphics.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/ResourceLookup.h"
#include "platform/iplug/IParam.h"
#include "platform/iplug/Timer.h"

namespace iplug::igraphics {

namespace {

// Past this many separate dirty rectangles one frame redraws their union instead.
constexpr size_t kMaxDirtyRects = 8;

unsigned HostModifierMask(const IMouseMod& mod)
{
  // the host's parameter mouse-down hook: Shift 1, Alt 4, Control 8, right button 16
  return (mod.S ? 1u : 0u) | (mod.A ? 4u : 0u) | (mod.C ? 8u : 0u) | (mod.R ? 16u : 0u);
}

// NaN, infinity, zero and negative scales fall back to 1.
float ValidScale(float scale) { return (std::isfinite(scale) && scale > 0.f) ? scale : 1.f; }

}  // namespace

// The draw scale may later range from half to twice the starting one: a start of 1 gives 0.5..2.
IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
  : mDelegate(dlg), mWidth(std::max(w, 1)), mHeight(std::max(h, 1)), mFPS(fps), mDrawScale(ValidScale(scale)),
    mMinScale(mDrawScale / 2.f), mMaxScale(mDrawScale * 2.f)
{
  mDirtyRegion.reserve(kMaxDirtyRects + 4);
}

IGraphics::~IGraphics() = default;

int IGraphics::RedrawTimerPeriodMs(int fps)
{
  // the frame time rounded down to whole milliseconds; anything under 20 ms becomes 15 ms
  const int period = fps > 0 ? 1000 / fps : 0;
  // Examples: 30 fps gives 33 ms, 60 fps gives 16 and so 15, and 0 fps gives 15.
  return period < 20 ? 15 : period;
}

// ---- cursor ----

void IGraphics::HideMouseCursor(bool hide, bool lock)
{
  if (hide) {
    // hideCount counts changes to hidden, not calls: hiding twice in a row counts once.
    if (!mCursorRecord.hidden) ++mCursorRecord.hideCount;
    mCursorRecord.hidden = true;
    if (lock) {
      mCursorLocked = true;
      // The lock point is the position of the last press, which is where the cursor returns on
      // unhide.
      mCursorLockX = mMouseDownX;
      mCursorLockY = mMouseDownY;
    }
    return;
  }
  if (!mCursorRecord.hidden) return;
  mCursorRecord.hidden = false;
  if (mCursorLocked) {
    mCursorLocked = false;
    MoveMouseCursor(mCursorLockX, mCursorLockY);  // back where the drag began
  }
}

// Moves are appended to the cursor record rather than applied here.
void IGraphics::MoveMouseCursor(float x, float y) { mCursorRecord.moves.emplace_back(x, y); }

ECursor IGraphics::SetMouseCursor(ECursor cursor)
{
  const ECursor before = mCursorRecord.cursor;
  // Returns the previous cursor so a caller can restore it, as the corner resizer does.
  mCursorRecord.cursor = cursor;
  return before;
}

// ---- layout operations ----

void IGraphics::AttachCornerResizer(EUIResizerMode mode, bool layoutOnResize, const IColor& color,
                                    const IColor& mouseOverColor, const IColor& dragColor, float size)
{
  mResizerMode = mode;
  mLayoutOnResize = layoutOnResize;
  // Replaces any earlier resizer. It stays out of mControls, and so out of ForAllControls and the
  // delegate's value pushes.
  mCornerResizer = std::make_unique<ICornerResizerControl>(size, color, mouseOverColor, dragColor);
  mCornerResizer->SetAttachment(this, &mDelegate, kNoTag, "");
  mCornerResizer->OnAttached();
}

void IGraphics::AttachBackground(const char* fileName)
{
  auto background = std::make_unique<IBitmapControl>(0.f, 0.f, LoadBitmap(fileName, 1, false), kNoParameter);
  background->SetIgnoreMouse(true);
  background->SetAttachment(this, &mDelegate, kNoTag, "");
  IControl* attached = background.get();
  mControls.insert(mControls.begin(), std::move(background));  // always first: everything draws over it
  // OnAttached runs after insertion, when the control already knows its graphics object.
  attached->OnAttached();
}

void IGraphics::AttachBubbleControl(const IText& text)
{
  mBubbleControl = std::make_unique<IBubbleControl>(text);
  mBubbleControl->SetAttachment(this, &mDelegate, kNoTag, "");
  mBubbleControl->OnAttached();
}

// The list takes ownership of control. A null control is ignored and yields nullptr.
IControl* IGraphics::AttachControl(IControl* control, int tag, const char* group)
{
  if (!control) return nullptr;
  control->SetAttachment(this, &mDelegate, tag, group);
  mControls.emplace_back(control);
  control->OnAttached();
  return control;
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName)
{
  if (!fontID || !fileName) return false;
  // A font the drawing API already has is not looked up again and counts as loaded.
  if (HasAPIFont(fontID)) return true;
  // Fonts are looked up at resource scale 1 only.
  const std::span<const unsigned char> bytes = FindResource(mModuleHandle, fileName, 1);
  if (bytes.empty()) return false;
  return LoadAPIFont(fontID, bytes.data(), bytes.size());
}

bool IGraphics::HasFont(const char* fontID) const { return fontID && HasAPIFont(fontID); }

IBitmap IGraphics::LoadBitmap(const char* fileName, int nStates, bool framesAreHorizontal, int targetScale)
{
  const std::string name = fileName ? fileName : "";
  // A targetScale of 0 or less means the scale that suits the current screen scale.
  const int target = targetScale > 0 ? targetScale : TargetScaleForDisplay(mScreenScale);
  // Candidate scales are tried in order, and the first one that is cached or decodable wins.
  for (int scale : CandidateScales(target)) {
    const auto key = std::make_pair(name, scale);
    // The cache is keyed by name and resource scale, so each scale of an image is decoded at most
    // once.
    if (auto cached = mImageCache.find(key); cached != mImageCache.end())
      return IBitmap(cached->second, nStates, framesAreHorizontal, name);
    const std::span<const unsigned char> bytes = FindResource(mModuleHandle, name, scale);
    if (bytes.empty()) continue;
    std::shared_ptr<const APIBitmap> image = DecodeImage(bytes.data(), bytes.size(), scale);
    if (!image) continue;  // bytes that are no image count as missing
    ++mDecodedImages;
    mImageCache.emplace(key, image);
    return IBitmap(std::move(image), nStates, framesAreHorizontal, name);
  }
  // The name is kept even when nothing was found, so OnRescale can try the lookup again.
  return IBitmap(nullptr, nStates, framesAreHorizontal, name);
}

void IGraphics::ShowBubbleControl(IControl* caller, float x, float y, const char* text, EDirection dir,
                                  const IRECT& minimumContentBounds, int touchID)
{
  (void)touchID;  // one pointer on this platform
  if (!mBubbleControl) return;
  // Held only when the caller owns the current press. A wheel notch, or a caller without capture,
  // gives the brief bubble.
  const bool held = caller && caller == mMouseCapture;
  mBubbleControl->ShowBubble(caller, x, y, text ? text : "", dir, minimumContentBounds, held);
}

// ---- control list ----

IControl* IGraphics::GetControl(int idx) const
{
  return (idx >= 0 && idx < NControls()) ? mControls[static_cast<size_t>(idx)].get() : nullptr;
}

IControl* IGraphics::GetMouseControl(float x, float y) const
{
  // The resizer is tested before any control. The list is searched from its end, so the last
  // attached control wins where controls overlap. The bubble is never a candidate.
  if (mCornerResizer && !mCornerResizer->IsHidden() && mCornerResizer->IsHit(x, y)) return mCornerResizer.get();
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it) {
    IControl* c = it->get();
    if (!c->IsHidden() && !c->GetIgnoreMouse() && c->IsHit(x, y)) return c;
  }
  return nullptr;
}

void IGraphics::ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& func) const
{
  // Hidden controls are included.
  for (const auto& c : mControls)
    if (c->GetParamIdx() == paramIdx) func(*c);
}

void IGraphics::ForAllControls(const std::function<void(IControl&)>& func) const
{
  for (const auto& c : mControls) func(*c);
}

void IGraphics::UpdatePeers(IControl* caller)
{
  if (!caller || caller->GetParamIdx() <= kNoParameter) return;
  for (const auto& c : mControls)
    if (c.get() != caller && c->GetParamIdx() == caller->GetParamIdx()) c->SetValueFromDelegate(caller->GetValue());
}

// ---- size and scale ----

void IGraphics::SetSizeConstraints(int minWidth, int maxWidth, int minHeight, int maxHeight)
{
  // Reversed limits are swapped: min 800 and max 400 become 400..800.
  mMinWidth = std::min(minWidth, maxWidth);
  mMaxWidth = std::max(minWidth, maxWidth);
  mMinHeight = std::min(minHeight, maxHeight);
  mMaxHeight = std::max(minHeight, maxHeight);
}

void IGraphics::Resize(int w, int h, float scale)
{
  if (std::isnan(scale)) return;
  // A maximum of 0 means no limit on that side.
  if (mMaxWidth > 0) w = std::clamp(w, mMinWidth, mMaxWidth);
  if (mMaxHeight > 0) h = std::clamp(h, mMinHeight, mMaxHeight);
  w = std::max(w, 1);
  h = std::max(h, 1);
  scale = std::clamp(scale, mMinScale, mMaxScale);
  // An unchanged result does nothing, so drag steps that clamp to the same size cause no redraw.
  if (w == mWidth && h == mHeight && scale == mDrawScale) return;
  mWidth = w;
  mHeight = h;
  mDrawScale = scale;
  // Order: platform surface, images for the new scale, full redraw, optional new layout, and last
  // the report of the clamped values to the delegate.
  PlatformResize();
  RescaleAll();
  SetAllControlsDirty();
  if (mLayoutOnResize) mDelegate.LayoutUI(this);
  mDelegate.EditorResizeFromUI(mWidth, mHeight, mDrawScale);
}

void IGraphics::SetScreenScale(float scale)
{
  // Unlike Resize, this neither lays out again nor reports to the delegate, since the editor's
  // size in points is unchanged.
  if (!std::isfinite(scale) || !(scale > 0.f) || scale == mScreenScale) return;
  mScreenScale = scale;
  PlatformResize();
  RescaleAll();
  SetAllControlsDirty();
}

// Example: width 400 at total scale 1.5 gives ceil(600 - 0.001) = 600. The tolerance keeps a
// product like 600.00002 from becoming 601.
int IGraphics::PixelWidth() const { return std::max(1, static_cast<int>(std::ceil(mWidth * GetTotalScale() - 1e-3f))); }

int IGraphics::PixelHeight() const
{
  return std::max(1, static_cast<int>(std::ceil(mHeight * GetTotalScale() - 1e-3f)));
}

void IGraphics::RescaleAll()
{
  if (mCornerResizer) mCornerResizer->OnRescale();
  for (const auto& c : mControls) c->OnRescale();
}

// ---- pointer ----

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  if (mMouseCapture || mResizingInProcess) return;  // one press at a time
  // Recorded for the cursor lock in HideMouseCursor.
  mMouseDownX = x;
  mMouseDownY = y;
  IControl* control = GetMouseControl(x, y);
  if (!control) return;
  if (control == mCornerResizer.get()) {
    // Only the left button starts a resize.
    if (!mod.L) return;
    mResizingInProcess = true;
    mResizeStartScale = mDrawScale;
    // The start point is kept in device pixels, the unit DragResize compares against.
    mResizeStartX = x * GetTotalScale();
    mResizeStartY = y * GetTotalScale();
    mCornerResizer->SetDragging(true);
    return;
  }
  // The host's hook or a right press may end the press here, before any gesture or capture.
  if (PressStopsBeforeControl(*control, mod)) return;
  const int paramIdx = control->GetParamIdx();
  if (paramIdx > kNoParameter) {
    // The gesture begins before the control sees the press, so changes made in its OnMouseDown
    // fall inside it.
    mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
    mGestureParam = paramIdx;
  }
  mMouseCapture = control;
  control->OnMouseDown(x, y, mod);
}

bool IGraphics::PressStopsBeforeControl(const IControl& control, const IMouseMod& mod)
{
  const int paramIdx = control.GetParamIdx();
  if (paramIdx <= kNoParameter) return false;
  if (mDelegate.HostParamMouseDown(paramIdx, HostModifierMask(mod))) return true;  // the host took it for itself
  return mod.R;  // the parameter's context menu, to which no control adds entries
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  if (mResizingInProcess) {
    EndDragResize();
    return;
  }
  IControl* control = mMouseCapture;
  if (!control) return;
  // Capture is cleared before the control's OnMouseUp, so anything it calls sees no capture.
  mMouseCapture = nullptr;
  control->OnMouseUp(x, y, mod);
  // Only the bubble this control showed is released; another control's bubble keeps its own
  // timing.
  if (mBubbleControl && mBubbleControl->GetCaller() == control) mBubbleControl->ReleaseBubble();
  if (mGestureParam > kNoParameter) {
    const int paramIdx = mGestureParam;
    mGestureParam = kNoParameter;
    // The gesture ends after the control's last change.
    mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
  }
  IMouseMod released = mod;
  // OnMouseOver refuses while a button is flagged, so the flags are cleared to let hover find the
  // control now under the pointer.
  released.L = released.R = false;
  OnMouseOver(x, y, released);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  if (mResizingInProcess)
    DragResize(x, y);
  else if (mMouseCapture)
    mMouseCapture->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  // Ignored during a press or a resize, and never sent to the resizer.
  if (mMouseCapture || mResizingInProcess) return;
  IControl* control = GetMouseControl(x, y);
  if (!control || control == mCornerResizer.get()) return;
  // the second press of a double-click is a press too: the host sees it first
  if (PressStopsBeforeControl(*control, mod)) return;
  control->OnMouseDblClick(x, y, mod);
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  if (mMouseCapture || mResizingInProcess) return;
  IControl* control = GetMouseControl(x, y);
  if (control && control != mCornerResizer.get()) control->OnMouseWheel(x, y, mod, d);
}

bool IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  if (mMouseCapture || mResizingInProcess || mod.L || mod.R) return false;  // no tracking while a button is held
  IControl* target = GetMouseControl(x, y);
  // With mouse-over disabled, only the resizer is still tracked, so its cursor and colour keep
  // working.
  if (target != mCornerResizer.get() && !mEnableMouseOver) target = nullptr;
  // The old target's OnMouseOut comes before the new target's OnMouseOver. The current target gets
  // OnMouseOver on every move, not only on entry.
  if (target != mMouseOver) {
    if (mMouseOver) mMouseOver->OnMouseOut();
    mMouseOver = target;
  }
  if (target) target->OnMouseOver(x, y, mod);
  return target != nullptr;
}

void IGraphics::OnMouseOut()
{
  if (mMouseOver) mMouseOver->OnMouseOut();
  mMouseOver = nullptr;
}

void IGraphics::DragResize(float x, float y)
{
  // A press at the editor's top or left edge gives a zero start, which would be a divisor below.
  if (!(mResizeStartX > 0.f) || !(mResizeStartY > 0.f)) return;
  // in device pixels from the editor's top-left corner; the smaller ratio wins
  const float ts = GetTotalScale();
  // Example: a start at (400, 300) px and a pointer now at (600, 330) px give ratios 1.5 and 1.1,
  // so the scale grows by 1.1.
  const float ratio = std::min(x * ts / mResizeStartX, y * ts / mResizeStartY);
  if (mResizerMode == EUIResizerMode::Scale)
    Resize(mWidth, mHeight, mResizeStartScale * ratio);
  else
    Resize(static_cast<int>(x), static_cast<int>(y), mDrawScale);
}

void IGraphics::EndDragResize()
{
  mResizingInProcess = false;
  if (mCornerResizer) mCornerResizer->SetDragging(false);
  // Images are looked up again and everything is redrawn once the drag ends.
  RescaleAll();
  SetAllControlsDirty();
}

void IGraphics::ReleaseMouseCapture()
{
  mMouseCapture = nullptr;
  mMouseOver = nullptr;
  mResizingInProcess = false;
  // Showing the cursor again also moves it back to a lock point, if there is one.
  if (mCursorRecord.hidden) HideMouseCursor(false);
  if (mGestureParam > kNoParameter) {
    // a window closed in the middle of a drag still ends the host's gesture
    const int paramIdx = mGestureParam;
    mGestureParam = kNoParameter;
    mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
  }
}

void IGraphics::OnViewInitialized()
{
  // Layout runs first so the values below reach the controls it attached. A control is set only
  // where GetParam finds a parameter for its index.
  mDelegate.LayoutUI(this);
  // touch input would be registered here where the platform offers it; this one does not
  ForAllControls([this](IControl& c) {
    if (const IParam* param = static_cast<const IEditorDelegate&>(mDelegate).GetParam(c.GetParamIdx()))
      c.SetValueFromDelegate(param->GetNormalized());
  });
  SetAllControlsDirty();
}

// ---- redrawing ----

void IGraphics::SetAllControlsDirty() { mAllDirty = true; }

double IGraphics::ClockMs() const
{
  // ShowBubble's times and Animate use this same clock, so fade times compare like with like.
  return std::chrono::duration<double, std::milli>(RunLoop::Current().Now()).count();
}

bool IGraphics::CollectDirtyRegion()
{
  mDirtyRegion.clear();
  const IRECT bounds = GetBounds();
  // A full redraw is one rectangle: the whole editor.
  if (mAllDirty) {
    mDirtyRegion.push_back(bounds);
    return true;
  }
  IRECT all;
  auto add = [&](const IControl& c) {
    if (!c.IsDirty()) return;
    // a control that moved clears its old place as well
    const IRECT r = c.GetRECT().Union(c.GetDrawnRECT()).Intersect(bounds);
    if (r.Empty()) return;
    all = all.Union(r);
    // A new rectangle merges into the first one it touches; otherwise it starts a new entry.
    for (IRECT& existing : mDirtyRegion)
      if (existing.Intersects(r)) {
        existing = existing.Union(r);
        return;
      }
    mDirtyRegion.push_back(r);
  };
  for (const auto& c : mControls) add(*c);
  if (mCornerResizer) add(*mCornerResizer);
  if (mBubbleControl) add(*mBubbleControl);
  // Past 8 rectangles the frame draws their bounding union, so 9 small rectangles become one.
  if (mDirtyRegion.size() > kMaxDirtyRects) {
    mDirtyRegion.clear();
    mDirtyRegion.push_back(all);
  }
  return !mDirtyRegion.empty();
}

bool IGraphics::DrawDirty()
{
  // Animating first lets an opacity change mark the bubble dirty in time for this frame.
  if (mBubbleControl) mBubbleControl->Animate(ClockMs());
  const bool anything = CollectDirtyRegion();
  int drawn = 0;
  if (anything) {
    BeginFrame(mDirtyRegion);
    auto drawIfTouched = [&](IControl& c) {
      // A hidden control draws nothing. Its drawn rectangle is emptied once its old place has been
      // cleared.
      if (c.IsHidden()) {
        c.SetDrawnRECT({});
        return;
      }
      for (const IRECT& r : mDirtyRegion)
        if (c.GetRECT().Intersects(r)) {
          c.Draw(*this);
          c.SetDrawnRECT(c.GetRECT());
          ++drawn;
          return;
        }
    };
    for (const auto& c : mControls) drawIfTouched(*c);
    // the corner resizer and the bubble lie above every control
    if (mCornerResizer) drawIfTouched(*mCornerResizer);
    if (mBubbleControl) drawIfTouched(*mBubbleControl);
    EndFrame(mDirtyRegion);
    ++mFramesDrawn;
    mLastFrameControlsDrawn = drawn;
  }
  // Flags are cleared even when nothing was drawn, for example for a dirty control lying wholly
  // outside the editor.
  for (const auto& c : mControls) c->ClearDirty();
  if (mCornerResizer) mCornerResizer->ClearDirty();
  if (mBubbleControl) mBubbleControl->ClearDirty();
  mAllDirty = false;
  return anything;
}

void IGraphics::DrawBitmapFrame(const IBitmap& bitmap, const IRECT& bounds, int frame, const IBlend* blend)
{
  const int n = bitmap.N();
  const float fw = static_cast<float>(bitmap.FW());
  const float fh = static_cast<float>(bitmap.FH());
  // An empty or zero-size image draws nothing.
  if (n == 0 || fw <= 0.f || fh <= 0.f) return;
  const int k = std::clamp(frame, 0, n - 1);
  float srcX = 0.f, srcY = 0.f;
  // frame k starts k * size / N points into the strip (integer division)
  if (n > 1) {
    if (bitmap.GetFramesAreHorizontal())
      srcX = static_cast<float>(k * bitmap.W() / n);
    else
      srcY = static_cast<float>(k * bitmap.H() / n);
  }
  // The frame is drawn at its own size, centred in bounds, not stretched to fit them.
  const IRECT dest = IRECT::MakeXYWH(bounds.MW() - fw / 2.f, bounds.MH() - fh / 2.f, fw, fh);
  DrawBitmap(bitmap, dest, srcX, srcY, blend);
}

}  // namespace iplug::igraphics

/*
 * Places, fades and draws the single value bubble. ShowBubble records the anchor, text and hold
 * state and calls Layout, which sizes the box from the measured text and keeps it inside the
 * editor. Animate runs on the redraw timer's clock: it moves the opacity towards 1 while the
 * bubble is active, and towards 0 once the hide time has passed without a hold. ReleaseBubble only
 * moves the hide time to now, so the fade-out itself happens in Animate. Draw renders the box, the
 * pointer and the text as one faded layer.
 */
#include "platform/igraphics/IBubbleControl.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

IBubbleControl::IBubbleControl(const IText& text, const IColor& fill, const IColor& outline, float roundness)
  : IControl(IRECT()), mText(text), mFillColor(fill), mOutlineColor(outline), mRoundness(roundness)
{
  SetIgnoreMouse(true);
}

void IBubbleControl::ShowBubble(IControl* caller, float x, float y, const std::string& text, EDirection direction,
                                const IRECT& minimumContentBounds, bool held)
{
  const double now = GetUI() ? GetUI()->ClockMs() : 0.0;
  if (!IsShowing()) mLastMs = now;  // the fade-in counts from now
  mCaller = caller;
  mAnchorX = x;
  mAnchorY = y;
  mStr = text;
  mDirection = direction;
  mMinimumContentBounds = minimumContentBounds;
  mActive = true;
  mHeld = held;
  // Refreshed on every call, so repeated wheel notches keep a brief bubble up until 700 ms after
  // the last one. A held bubble ignores this time until ReleaseBubble.
  mHideAtMs = now + kBriefShowMs;
  Layout();
  SetDirty(false);
}

void IBubbleControl::ReleaseBubble()
{
  if (!mActive) return;
  mHeld = false;
  // The next Animate sees nowMs >= mHideAtMs, clears mActive and starts the 250 ms fade-out.
  mHideAtMs = GetUI() ? GetUI()->ClockMs() : 0.0;
}

void IBubbleControl::Layout()
{
  IRECT textBox;
  if (GetUI()) textBox = GetUI()->MeasureText(mText, mStr.c_str());
  // The box is the text plus 5 points of padding on each side, but never smaller than the minimum
  // content bounds.
  const float w = std::max(mMinimumContentBounds.W(), textBox.W() + 2.f * kTextPadding);
  const float h = std::max(mMinimumContentBounds.H(), textBox.H() + 2.f * kTextPadding);
  const float editorW = GetUI() ? static_cast<float>(GetUI()->Width()) : w;
  const float editorH = GetUI() ? static_cast<float>(GetUI()->Height()) : h;

  IRECT box;
  if (mDirection == EDirection::Vertical) {
    box = {mAnchorX - w / 2.f, mAnchorY - kArrowSize - h, mAnchorX + w / 2.f, mAnchorY - kArrowSize};
    mFlipped = box.T < 0.f;
    // Example: anchor y 10 and h 20 put the top at 10 - 6 - 20 = -16, so the box moves down by 20
    // + 12 to 16..36. That leaves the same 6-point gap below the anchor.
    if (mFlipped) box = box.GetTranslated(0.f, h + 2.f * kArrowSize);
    // keep the box inside the editor's width; the pointer still meets the anchor
    if (box.L < 0.f)
      box = box.GetTranslated(-box.L, 0.f);
    else if (box.R > editorW)
      box = box.GetTranslated(editorW - box.R, 0.f);
  } else {
    box = {mAnchorX + kArrowSize, mAnchorY - h / 2.f, mAnchorX + kArrowSize + w, mAnchorY + h / 2.f};
    // Horizontal bubbles sit to the right of the anchor and move to its left only when they would
    // pass the editor's right edge.
    mFlipped = box.R > editorW;
    if (mFlipped) box = box.GetTranslated(-(w + 2.f * kArrowSize), 0.f);
    if (box.T < 0.f)
      box = box.GetTranslated(0.f, -box.T);
    else if (box.B > editorH)
      box = box.GetTranslated(0.f, editorH - box.B);
  }
  mBubbleBounds = box;
  // the outline's half width and its antialiasing reach past the box and the pointer's tip
  mRECT = box.Union(IRECT(mAnchorX - 1.f, mAnchorY - 1.f, mAnchorX + 1.f, mAnchorY + 1.f)).GetPadded(1.5f);
}

bool IBubbleControl::Animate(double nowMs)
{
  if (!IsShowing()) {
    mLastMs = nowMs;
    return false;
  }
  // A clock that ran backwards counts as no time passed.
  const double dt = std::max(nowMs - mLastMs, 0.0);
  mLastMs = nowMs;
  if (!mHeld && nowMs >= mHideAtMs) mActive = false;
  const float before = mOpacity;
  if (mActive)
    mOpacity = static_cast<float>(std::min(1.0, mOpacity + dt / kFadeInMs));
  else
    mOpacity = static_cast<float>(std::max(0.0, mOpacity - dt / kFadeOutMs));
  // Returning false lets the caller skip a redraw. With a 15 ms timer, a fade-in takes about 7
  // steps of 0.15 each.
  if (mOpacity == before) return false;
  SetDirty(false);
  return true;
}

void IBubbleControl::Draw(IGraphics& g)
{
  if (mOpacity <= 0.f) return;
  const IRECT& box = mBubbleBounds;
  // the pointer's base lies on the box edge that faces the anchor
  float bx1, by1, bx2, by2;
  constexpr float kHalfBase = 5.f;
  if (mDirection == EDirection::Vertical) {
    const float edge = mFlipped ? box.T : box.B;
    // Keeps the pointer's base clear of the rounded corners. The anchor itself is not clamped, so
    // the pointer slants when the box was pushed sideways.
    const float x = std::clamp(mAnchorX, box.L + mRoundness + kHalfBase, box.R - mRoundness - kHalfBase);
    bx1 = x - kHalfBase;
    bx2 = x + kHalfBase;
    by1 = by2 = edge;
  } else {
    const float edge = mFlipped ? box.R : box.L;
    const float y = std::clamp(mAnchorY, box.T + mRoundness + kHalfBase, box.B - mRoundness - kHalfBase);
    by1 = y - kHalfBase;
    by2 = y + kHalfBase;
    bx1 = bx2 = edge;
  }
  // drawn as one layer, so that the fade does not show where the parts overlap
  const IBlend blend{mOpacity};
  g.PushLayer();
  g.FillRoundRect(mFillColor, box, mRoundness, nullptr);
  g.DrawRoundRect(mOutlineColor, box, mRoundness, 1.f, nullptr);
  // the pointer's fill covers the outline between its base corners
  const float inX = mDirection == EDirection::Horizontal ? (mFlipped ? -1.f : 1.f) : 0.f;
  const float inY = mDirection == EDirection::Vertical ? (mFlipped ? 1.f : -1.f) : 0.f;
  // The base is shifted one point into the box so the fill paints over the outline there. The two
  // side lines start from the unshifted base.
  g.FillTriangle(mFillColor, bx1 + inX, by1 + inY, bx2 + inX, by2 + inY, mAnchorX, mAnchorY, nullptr);
  g.DrawLine(mOutlineColor, bx1, by1, mAnchorX, mAnchorY, 1.f, nullptr);
  g.DrawLine(mOutlineColor, bx2, by2, mAnchorX, mAnchorY, 1.f, nullptr);
  g.DrawText(mText, mStr.c_str(), box, nullptr);
  g.PopLayer(&blend);
}

}  // namespace iplug::igraphics

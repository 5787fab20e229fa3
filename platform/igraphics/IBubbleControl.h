#pragma once
// The value bubble: a rounded box with a pointer towards an anchor, holding one line of text. Vertical
// bubbles sit centred above the anchor, or below it where they would leave the top of the editor. The bubble
// fades in, stays while its caller holds the pointer (briefly otherwise, as after a wheel notch) and fades out;
// the fade follows the redraw timer's clock. It lives outside the control list and is drawn above every control.

#include <string>

#include "platform/igraphics/IColor.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IText.h"

namespace iplug::igraphics {

class IBubbleControl : public IControl {
public:
  static constexpr float kArrowSize = 6.f;  // points from the anchor to the box
  static constexpr float kTextPadding = 5.f;
  static constexpr double kFadeInMs = 100.0;
  static constexpr double kFadeOutMs = 250.0;
  static constexpr double kBriefShowMs = 700.0;  // how long a bubble with no held caller stays

  explicit IBubbleControl(const IText& text = IText(), const IColor& fill = COLOR_WHITE,
                          const IColor& outline = COLOR_BLACK, float roundness = 5.f);

  // editor thread
  void Draw(IGraphics& g) override;
  bool IsHit(float x, float y) const override
  {
    (void)x;
    (void)y;
    return false;
  }

  // editor thread; held: the caller keeps the pointer pressed, so the bubble stays until ReleaseBubble
  void ShowBubble(IControl* caller, float x, float y, const std::string& text, EDirection direction,
                  const IRECT& minimumContentBounds, bool held);
  // editor thread; the caller let go: the fade-out starts now
  void ReleaseBubble();
  // redraw timer; moves the fade on to nowMs; true when the opacity changed
  bool Animate(double nowMs);

  const std::string& GetText() const { return mStr; }
  float GetAnchorX() const { return mAnchorX; }
  float GetAnchorY() const { return mAnchorY; }
  EDirection GetDirection() const { return mDirection; }
  const IRECT& GetBubbleBounds() const { return mBubbleBounds; }
  const IRECT& GetMinimumContentBounds() const { return mMinimumContentBounds; }
  bool IsBelowAnchor() const { return mFlipped; }
  IControl* GetCaller() const { return mCaller; }
  float GetOpacity() const { return mOpacity; }
  // shown or fading
  bool IsShowing() const { return mActive || mOpacity > 0.f; }
  bool IsHeld() const { return mHeld; }
  const IText& GetTextStyle() const { return mText; }
  const IColor& GetFillColor() const { return mFillColor; }
  const IColor& GetOutlineColor() const { return mOutlineColor; }
  float GetRoundness() const { return mRoundness; }

private:
  void Layout();

  IText mText;
  IColor mFillColor;
  IColor mOutlineColor;
  float mRoundness;

  std::string mStr;
  IControl* mCaller = nullptr;
  float mAnchorX = 0.f, mAnchorY = 0.f;
  EDirection mDirection = EDirection::Vertical;
  IRECT mMinimumContentBounds;
  IRECT mBubbleBounds;
  bool mFlipped = false;

  bool mActive = false;  // wants to be visible
  bool mHeld = false;
  double mHideAtMs = 0.0;
  double mLastMs = 0.0;
  float mOpacity = 0.f;
};

}  // namespace iplug::igraphics

/*
 * Turns mouse drags and wheel notches into changes of a knob's normalized value. A press copies
 * the current value into mDragValue and hides the pointer. Each drag then adds its travel to
 * mDragValue and sets the value only when it differs, and the release shows the pointer again.
 * Wheel changes start from the current value and wrap their own begin and end notifications to the
 * host around the set.
 */
#include "platform/igraphics/IBKnobControl.h"

#include <algorithm>
#include <cmath>

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IEditorDelegate.h"
#include "platform/iplug/IParam.h"

namespace iplug::igraphics {

namespace {

constexpr double kFineFactor = 10.0;
constexpr double kWheelStep = 0.01;
constexpr double kFineWheelStep = 0.001;

}  // namespace

IBKnobControl::IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx, EDirection direction,
                             double gearing)
  : IBitmapControl(x, y, bitmap, paramIdx), mDirection(direction), mGearing(gearing)
{
}

void IBKnobControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  (void)mod;
  mDragValue = GetValue();
  if (GetUI()) GetUI()->HideMouseCursor(true, true);
}

void IBKnobControl::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  (void)mod;
  if (GetUI()) GetUI()->HideMouseCursor(false);
}

void IBKnobControl::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  // Shift or Control multiplies the gearing by ten. A 100-point-high knob with gearing 4 moves 10
  // / 400 = 0.025 for a 10-point drag upwards, or 0.0025 with the fine modifier.
  const double gearing = (mod.S || mod.C) ? mGearing * kFineFactor : mGearing;
  // y grows downwards, so moving up turns the knob up
  const double travel = mDirection == EDirection::Vertical ? -dY / (mRECT.H() * gearing) : dX / (mRECT.W() * gearing);
  // This also drops the infinite or NaN travel that a zero-sized rectangle gives.
  if (!(travel != 0.0) || !std::isfinite(travel))  // no movement along the knob's direction
    return;
  mDragValue = std::clamp(mDragValue + travel, 0.0, 1.0);
  if (mDragValue == GetValue()) return;
  SetValueFromUserInput(mDragValue);
}

void IBKnobControl::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  (void)x;
  (void)y;
  const double notches = std::trunc(static_cast<double>(d));  // partial notches count as none
  if (!(notches != 0.0) || !std::isfinite(notches)) return;
  double step = (mod.S || mod.C) ? kFineWheelStep : kWheelStep;
  if (const IParam* param = GetParam(); param && param->GetStepped() && param->GetMax() > param->GetMin())
    step = param->GetStep() / (param->GetMax() - param->GetMin());
  const double value = std::clamp(GetValue() + notches * step, 0.0, 1.0);
  if (value == GetValue()) return;
  // a wheel change is a gesture of its own: touch, set, release
  IEditorDelegate* delegate = GetDelegate();
  const bool bound = GetParamIdx() > kNoParameter && delegate;
  if (bound) delegate->BeginInformHostOfParamChangeFromUI(GetParamIdx());
  SetValueFromUserInput(value);
  if (bound) delegate->EndInformHostOfParamChangeFromUI(GetParamIdx());
}

}  // namespace iplug::igraphics

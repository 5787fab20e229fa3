/*
 * A clickable switch that moves through its image frames on each left press and wraps to 0 after
 * the last frame.
 */
#include "platform/igraphics/IBSwitchControl.h"

#include <algorithm>
#include <cmath>

#include "platform/iplug/IParam.h"

namespace iplug::igraphics {

IBSwitchControl::IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx)
  : IBitmapControl(x, y, bitmap, paramIdx), mNumStates(std::max(bitmap.N(), 2))
{
}

void IBSwitchControl::OnAttached()
{
  if (const IParam* param = GetParam()) {
    const double states = param->GetMax() - param->GetMin() + 1.0;
    // Only a finite range of 2 up to under a million states replaces the frame-count default;
    // minimum 0 and maximum 2 give 3.
    if (std::isfinite(states) && states >= 2.0 && states < 1e6) mNumStates = static_cast<int>(states);
  }
}

void IBSwitchControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  if (!mod.L) return;
  const int frames = mBitmap.N();
  const double step = frames > 1 ? 1.0 / (frames - 1) : 1.0;  // a missing image has no frames to divide by
  double value = GetValue() + step;
  // The slack above 1 keeps rounding in repeated 1 / (N - 1) steps from wrapping before the last
  // frame; with 3 frames the values run 0, 0.5, 1, then 0.
  if (value > 1.001) value = 0.0;
  SetValueFromUserInput(value);
}

}  // namespace iplug::igraphics

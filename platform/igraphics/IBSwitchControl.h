#pragma once
// A switch drawn from an image strip. Each left press adds 1 / (N - 1) to the value (N the frame count) and
// wraps to 0 past 1; the second press of a double-click changes nothing.

#include "platform/igraphics/IBitmapControl.h"

namespace iplug::igraphics {

class IBSwitchControl : public IBitmapControl {
public:
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);

  // editor thread
  void OnAttached() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;

  // from the bound parameter's range, maximum - minimum + 1; the frame count for an unbound switch
  int NumStates() const { return mNumStates; }

private:
  int mNumStates = 2;
};

}  // namespace iplug::igraphics

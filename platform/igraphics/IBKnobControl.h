#pragma once
// A knob drawn from an image strip. A press takes the value as the drag value and hides the pointer, held in
// place; each move changes the drag value by -dY / (h g) (vertical) or dX / (w g) (horizontal), g the gearing,
// ten times finer with Shift or Control, clamped to 0..1. The wheel moves 0.01 per notch (0.001 fine), or one
// step of a stepped parameter. Each change sets the parameter and runs the action.

#include "platform/igraphics/IBitmapControl.h"

namespace iplug::igraphics {

class IBKnobControl : public IBitmapControl {
public:
  IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx, EDirection direction = EDirection::Vertical,
                double gearing = 4.0);

  // editor thread
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;

  EDirection GetDirection() const { return mDirection; }
  double GetGearing() const { return mGearing; }

private:
  EDirection mDirection;
  double mGearing;
  double mDragValue = 0.0;
};

}  // namespace iplug::igraphics

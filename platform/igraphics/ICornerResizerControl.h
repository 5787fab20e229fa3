#pragma once
// The handle in the editor's bottom-right corner: a square of side size / s points (s the draw scale), drawn
// as a right triangle (bottom-left, top-right, bottom-right corners) in its colour, its mouse-over colour while
// the pointer is over it and its drag colour while dragged. The graphics object holds it outside the control
// list and tests it before any control, so it wins where it overlaps one; the drag itself is the graphics
// object's.

#include "platform/igraphics/IColor.h"
#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

class ICornerResizerControl : public IControl {
public:
  ICornerResizerControl(float size, const IColor& color, const IColor& mouseOverColor, const IColor& dragColor);

  // editor thread
  void Draw(IGraphics& g) override;
  void OnAttached() override { OnRescale(); }
  // the square follows the draw scale
  void OnRescale() override;
  // the pointer becomes the diagonal resize cursor, and the one before when it leaves
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;

  void SetDragging(bool dragging);
  bool IsDragging() const { return mDragging; }
  float GetSize() const { return mSize; }
  const IColor& GetColor() const { return mColor; }
  const IColor& GetMouseOverColor() const { return mMouseOverColor; }
  const IColor& GetDragColor() const { return mDragColor; }
  // the colour it draws in now
  const IColor& GetCurrentColor() const;

private:
  float mSize;
  IColor mColor;
  IColor mMouseOverColor;
  IColor mDragColor;
  bool mDragging = false;
  ECursor mPreviousCursor = ECursor::Arrow;
};

}  // namespace iplug::igraphics

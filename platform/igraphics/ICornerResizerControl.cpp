/*
 * Sizes, colours and tracks hover for the corner resize handle. The graphics object sets its
 * dragging state, and the handle only redraws in the matching colour.
 */
#include "platform/igraphics/ICornerResizerControl.h"

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

ICornerResizerControl::ICornerResizerControl(float size, const IColor& color, const IColor& mouseOverColor,
                                             const IColor& dragColor)
  : IControl(IRECT()), mSize(size), mColor(color), mMouseOverColor(mouseOverColor), mDragColor(dragColor)
{
}

void ICornerResizerControl::OnRescale()
{
  IGraphics* g = GetUI();
  if (!g) return;
  // Example: size 20 at draw scale 2 gives a 10-point square, which the draw scale brings back to
  // 20.
  const float side = mSize / g->GetDrawScale();
  const float w = static_cast<float>(g->Width());
  const float h = static_cast<float>(g->Height());
  SetRECT({w - side, h - side, w, h});
  SetDirty(false);
}

const IColor& ICornerResizerControl::GetCurrentColor() const
{
  // Dragging takes precedence over hover.
  if (mDragging) return mDragColor;
  return mMouseIsOver ? mMouseOverColor : mColor;
}

void ICornerResizerControl::Draw(IGraphics& g)
{
  const IRECT& r = mRECT;
  g.FillTriangle(GetCurrentColor(), r.L, r.B, r.R, r.T, r.R, r.B, nullptr);
}

void ICornerResizerControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  // Only on entry. Later over events would otherwise store the resize cursor as the one to
  // restore.
  if (!mMouseIsOver && GetUI()) {
    mPreviousCursor = GetUI()->SetMouseCursor(ECursor::SizeNWSE);
    SetDirty(false);
  }
  IControl::OnMouseOver(x, y, mod);
}

void ICornerResizerControl::OnMouseOut()
{
  if (mMouseIsOver && GetUI()) {
    GetUI()->SetMouseCursor(mPreviousCursor);
    SetDirty(false);
  }
  IControl::OnMouseOut();
}

void ICornerResizerControl::SetDragging(bool dragging)
{
  if (mDragging == dragging) return;
  mDragging = dragging;
  SetDirty(false);
}

}  // namespace iplug::igraphics

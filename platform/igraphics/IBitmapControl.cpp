/*
 * Builds controls that choose one frame of an image strip from their normalised value and have the
 * graphics object draw it. When the display scale changes, they load the same image again by its
 * resource name.
 */
#include "platform/igraphics/IBitmapControl.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

namespace {

IRECT FrameRect(float x, float y, const IBitmap& bitmap)
{
  return IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH()));
}

}  // namespace

IBitmapControl::IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx)
  : IControl(FrameRect(x, y, bitmap), paramIdx), mBitmap(bitmap)
{
}

IBitmapControl::IBitmapControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx)
  : IControl(bounds, paramIdx), mBitmap(bitmap)
{
}

int IBitmapControl::FrameForValue(double normalizedValue, int nFrames)
{
  if (nFrames < 2 || !(normalizedValue > 0.0))  // also a value that is not a number
    return 0;
  // Rounds to the nearest frame. With 5 frames, v 0.5 gives 2.5 and so frame 2, while v 0.625
  // gives 3.0 and so frame 3.
  const double k = std::min(normalizedValue, 1.0) * (nFrames - 1) + 0.5;
  return std::clamp(static_cast<int>(k), 0, nFrames - 1);
}

void IBitmapControl::Draw(IGraphics& g)
{
  if (!mBitmap.IsValid()) return;
  g.DrawBitmapFrame(mBitmap, mRECT, GetFrame(), &mBlend);
}

void IBitmapControl::OnRescale()
{
  // A bitmap with no resource name cannot be looked up again, so it is kept as it is.
  if (!GetUI() || mBitmap.GetResourceName().empty()) return;
  mBitmap =
      GetUI()->LoadBitmap(mBitmap.GetResourceName().c_str(), mBitmap.NRequested(), mBitmap.GetFramesAreHorizontal());
  SetDirty(false);
}

}  // namespace iplug::igraphics

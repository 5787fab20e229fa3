#pragma once
// A control that shows one frame of an image strip for its value: k = int(v (N - 1) + 0.5), limited to
// 0 .. N - 1, drawn at the image's own size and centred in the control's rectangle. A one-frame image is drawn
// whole; a missing image draws nothing. Used for the background and the meter needle.

#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

class IBitmapControl : public IControl {
public:
  // The rectangle is (x, y, x + frame width, y + frame height).
  IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);
  IBitmapControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx = kNoParameter);

  // editor thread
  void Draw(IGraphics& g) override;
  // editor thread; asks for the same image again, for the current display scale
  void OnRescale() override;

  const IBitmap& GetBitmap() const { return mBitmap; }
  int GetFrame() const { return FrameForValue(GetValue(), mBitmap.N()); }
  static int FrameForValue(double normalizedValue, int nFrames);

protected:
  IBitmap mBitmap;
  IBlend mBlend;  // the default blend at weight 1
};

}  // namespace iplug::igraphics

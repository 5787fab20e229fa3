/*
 * Computes an image's point size from its decoded pixels and splits it into frames along the
 * strip's direction.
 */
#include "platform/igraphics/IBitmap.h"

#include <algorithm>

namespace iplug::igraphics {

IBitmap::IBitmap(std::shared_ptr<const APIBitmap> image, int nFrames, bool framesAreHorizontal, std::string fileName)
  : mImage(std::move(image)), mN(std::max(nFrames, 1)), mFramesAreHorizontal(framesAreHorizontal),
    mFileName(std::move(fileName))
{
  if (mImage) {
    // The scale is at least 1 here and the division truncates, so 201 pixels at scale 2 give 100
    // points.
    mW = mImage->PixelWidth() / mImage->GetScale();
    mH = mImage->PixelHeight() / mImage->GetScale();
  }
}

int IBitmap::FW() const
{
  if (N() == 0) return 0;
  return mFramesAreHorizontal ? mW / mN : mW;
}

int IBitmap::FH() const
{
  if (N() == 0) return 0;
  return mFramesAreHorizontal ? mH : mH / mN;
}

}  // namespace iplug::igraphics

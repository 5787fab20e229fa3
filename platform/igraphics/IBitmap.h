#pragma once
// An image as the image load returns it: the decoded image, its size in points (pixels divided by the scale at
// which it was found, truncated), its frame count, whether the frames lie side by side, and the file name asked
// for. A missing image has no decoded image and no frames; its frame sizes are 0 and nothing divides by them.

#include <memory>
#include <string>

#include "platform/igraphics/APIBitmap.h"

namespace iplug::igraphics {

class IBitmap {
public:
  IBitmap() = default;
  IBitmap(std::shared_ptr<const APIBitmap> image, int nFrames, bool framesAreHorizontal, std::string fileName);

  bool IsValid() const { return mImage != nullptr; }
  const APIBitmap* GetAPIBitmap() const { return mImage.get(); }
  int W() const { return mW; }  // points
  int H() const { return mH; }
  int N() const { return mImage ? mN : 0; }
  int FW() const;  // one frame, points
  int FH() const;
  bool GetFramesAreHorizontal() const { return mFramesAreHorizontal; }
  const std::string& GetResourceName() const { return mFileName; }
  int GetScale() const { return mImage ? mImage->GetScale() : 0; }
  // What the load asked for, also when the image is missing, so that a control can ask again.
  int NRequested() const { return mN; }

private:
  std::shared_ptr<const APIBitmap> mImage;
  int mW = 0;
  int mH = 0;
  int mN = 0;
  bool mFramesAreHorizontal = false;
  std::string mFileName;
};

}  // namespace iplug::igraphics

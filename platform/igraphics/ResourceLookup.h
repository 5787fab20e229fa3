#pragma once
// How an image or font file name finds its resource: the candidate scales for a display, the candidate name for
// a scale ("BG.png" at scale 2 is "BG@2x.png"), and the search of the module's resources of the type named by
// the extension, comparing each stored name without its first and last characters, ignoring case.

#include <span>
#include <string>
#include <vector>

namespace iplug::igraphics {

// The display scale rounded up to a whole number: 1 at 100 %, 2 above 100 % up to 200 %, and so on.
int TargetScaleForDisplay(float displayScale);
// t first, then 3 unless t is 3, then the scales from 2 down to 1 not tried yet.
std::vector<int> CandidateScales(int targetScale);
// The file name itself at scale 1; otherwise "%s@%dx%s" of base name, scale and extension with its dot.
std::string CandidateName(const std::string& fileName, int scale);
// The extension without its dot, upper-cased: "PNG" for "BG.png".
std::string ResourceTypeOf(const std::string& fileName);
// The bytes of the first resource whose name matches the candidate; empty when there is none or when it is
// shorter than 8 bytes (no image or font file is that small).
std::span<const unsigned char> FindResource(const void* moduleHandle, const std::string& fileName, int scale);

}  // namespace iplug::igraphics

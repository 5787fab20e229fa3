#pragma once
// A colour as the toolkit draws it: alpha, red, green and blue, each 0 to 255. Drawing divides red, green and
// blue by 255 and takes alpha times the blend weight, divided by 255.

#include <cstdint>

namespace iplug::igraphics {

struct IColor {
  int32_t A = 255;
  int32_t R = 0;
  int32_t G = 0;
  int32_t B = 0;

  constexpr IColor() = default;
  constexpr IColor(int32_t a, int32_t r, int32_t g, int32_t b) : A(a), R(r), G(g), B(b) {}

  constexpr bool operator==(const IColor&) const = default;
};

inline constexpr IColor COLOR_TRANSPARENT{0, 0, 0, 0};
inline constexpr IColor COLOR_BLACK{255, 0, 0, 0};
inline constexpr IColor COLOR_WHITE{255, 255, 255, 255};

}  // namespace iplug::igraphics

#pragma once
// The text style record: font identifier, size in points, colours, rotation and alignment within the text's
// rectangle. The text-entry colours serve only a text-entry field. Constant-initialisable, so a static style is
// complete before any code of the module runs.

#include <cstdint>

#include "platform/igraphics/IColor.h"

namespace iplug::igraphics {

enum class EAlign : int32_t { Near = 0, Center = 1, Far = 2 };
enum class EVAlign : int32_t { Top = 0, Middle = 1, Bottom = 2 };

struct IText {
  static constexpr int kFontNameLength = 64;  // NUL included

  char mFont[kFontNameLength] = {};
  float mSize = 14.f;
  IColor mFGColor = COLOR_BLACK;
  IColor mTextEntryBGColor = COLOR_WHITE;
  IColor mTextEntryFGColor = COLOR_BLACK;
  float mAngle = 0.f;  // degrees, clockwise
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;

  constexpr IText() = default;
  constexpr IText(float size, const IColor& color, const char* fontID, EAlign align = EAlign::Center,
                  EVAlign valign = EVAlign::Middle, float angle = 0.f, const IColor& textEntryBG = COLOR_WHITE,
                  const IColor& textEntryFG = COLOR_BLACK)
    : mSize(size), mFGColor(color), mTextEntryBGColor(textEntryBG), mTextEntryFGColor(textEntryFG), mAngle(angle),
      mAlign(align), mVAlign(valign)
  {
    // a longer name is cut so that the terminating NUL always fits
    for (int i = 0; fontID && fontID[i] && i < kFontNameLength - 1; ++i) mFont[i] = fontID[i];
  }
};

}  // namespace iplug::igraphics

/*
 * Defines the bubble's text style and the resizer's two colours; constinit makes them
 * constant-initialised, so no static initialiser can read them unset.
 */
#include "editor/EditorStyle.h"

using iplug::igraphics::COLOR_BLACK;
using iplug::igraphics::COLOR_WHITE;
using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IText;

constinit const IText DefaultTextStyle{14.f, COLOR_BLACK, "Roboto-Regular", EAlign::Center, EVAlign::Middle,
                                       0.f,  COLOR_WHITE, COLOR_BLACK};
// IColor takes alpha first, so this is alpha 10 with red, green and blue at 0.
constinit const IColor TranslucentBlack{10, 0, 0, 0};
constinit const IColor OpaqueBlack{255, 0, 0, 0};

#pragma once
// The editor's fixed style: the bubble's text style and the corner resizer's colours. Constant-initialised,
// so they are complete before any call into the module, and never written; any thread may read them.

#include "platform/igraphics/IColor.h"
#include "platform/igraphics/IText.h"

// Roboto-Regular 14, black, centred both ways; text entry white with black text. The font name is the id
// under which the layout loads the font.
extern const iplug::igraphics::IText DefaultTextStyle;
// The corner resizer's colour: black at alpha 10.
extern const iplug::igraphics::IColor TranslucentBlack;
// The corner resizer's mouse-over and drag colour.
extern const iplug::igraphics::IColor OpaqueBlack;

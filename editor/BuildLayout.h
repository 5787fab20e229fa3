#pragma once
// The editor's layout: corner resizer, background, pointer settings, value bubble, font, and the eleven
// bitmap controls bound to the parameters. Runs once per graphics object; the layout is fixed.

#include "platform/igraphics/IGraphics.h"

// editor thread; graphics is never null. Checks nothing: every image and the font are the module's own.
void BuildLayout(iplug::igraphics::IGraphics* graphics);

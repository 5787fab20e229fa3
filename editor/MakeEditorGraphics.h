#pragma once
// The editor's graphics factory and the two function objects that the plug-in installs in its delegate.

#include <functional>

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphics.h"

// The unscaled editor, its frame rate and its starting draw scale.
inline constexpr int kEditorWidth = 171;
inline constexpr int kEditorHeight = 596;
inline constexpr int kEditorFPS = 60;
inline constexpr float kEditorScale = 1.f;

// host UI thread, through the make-graphics function object: a new graphics object for one opening of the
// view, 171 x 596 points at 60 frames per second and scale 1.0, finding its images and font in this module.
// The delegate owns it from then on. An allocation failure reaches the caller as an exception.
iplug::igraphics::IGraphics* MakeEditorGraphics(iplug::igraphics::IGEditorDelegate& delegate);

// The make-graphics function object: holds the delegate that installs it and calls MakeEditorGraphics.
inline std::function<iplug::igraphics::IGraphics*()> MakeGraphicsFunction(iplug::igraphics::IGEditorDelegate& delegate)
{
  iplug::igraphics::IGEditorDelegate* owner = &delegate;
  return [owner]() { return MakeEditorGraphics(*owner); };
}

// The layout function object: holds nothing and hands the graphics object to BuildLayout.
std::function<void(iplug::igraphics::IGraphics*)> LayoutFunction();

/*
 * Creates the Linux graphics object at the fixed editor size and returns the layout function
 * object, which only forwards to BuildLayout.
 */
#include "editor/MakeEditorGraphics.h"

#include "editor/BuildLayout.h"
#include "platform/igraphics/IGraphicsLinux.h"
#include "platform/igraphics/ResourceTable.h"

using iplug::igraphics::IGEditorDelegate;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IGraphicsLinux;

IGraphics* MakeEditorGraphics(IGEditorDelegate& delegate)
{
  auto* graphics = new IGraphicsLinux(delegate, kEditorWidth, kEditorHeight, kEditorFPS, kEditorScale);
  // Resources are looked up in this module, where the images and font are kept.
  graphics->SetModuleHandle(LibraryInstance);
  return graphics;
}

std::function<void(IGraphics*)> LayoutFunction()
{
  return [](IGraphics* graphics) { BuildLayout(graphics); };
}

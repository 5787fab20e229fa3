#pragma once
// The Linux graphics class. Given a parent window (an X11 Window id passed as a pointer) it opens a child
// window of it on a display connection of its own, shows the drawing surface there on every redraw tick and
// turns the window's pointer events into the toolkit's entry points; the X events are pumped from the redraw
// timer. Without a parent it draws offscreen, which tests and snapshots use.

#include <memory>

#include "platform/igraphics/IGraphicsCairo.h"

namespace iplug {
class Timer;
}  // namespace iplug

namespace iplug::igraphics {

class IGraphicsLinux : public IGraphicsCairo {
public:
  IGraphicsLinux(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphicsLinux() override;

  // host UI thread
  void* OpenWindow(void* pParent) override;
  void CloseWindow() override;
  bool WindowIsOpen() const override { return mOpen; }
  // no touch input here
  bool PlatformSupportsMultiTouch() const override { return false; }

  // editor thread
  void HideMouseCursor(bool hide = true, bool lock = true) override;
  void MoveMouseCursor(float x, float y) override;
  ECursor SetMouseCursor(ECursor cursor) override;

  // The child window's X11 id, 0 when drawing offscreen.
  unsigned long GetNativeWindow() const;
  // editor thread; one redraw tick: pump the window's events, then draw and show what changed
  void OnRedrawTimer();
  const Timer* GetRedrawTimer() const { return mRedrawTimer.get(); }

protected:
  void PlatformResize() override;
  void EndFrame(const std::vector<IRECT>& region) override;

private:
  struct X11Window;
  void PumpEvents();
  void PresentPixels(int x, int y, int w, int h);

  std::unique_ptr<X11Window> mX;
  std::unique_ptr<Timer> mRedrawTimer;
  bool mOpen = false;
};

}  // namespace iplug::igraphics

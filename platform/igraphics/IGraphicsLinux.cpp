/*
 * Opens an X11 child window under a parent supplied by the host, on a display connection of its
 * own, shows the offscreen cairo image in it and turns X pointer events into the toolkit's mouse
 * calls. OpenWindow creates a redraw timer that drives everything: each tick drains pending X
 * events, then DrawDirty draws, and EndFrame copies each redrawn rectangle, scaled from points to
 * pixels, onto the window's surface. X11Window holds the per-window X state: connection, window,
 * cursors, button flags, last pointer position, the lock point for hidden-cursor drags and the
 * last press for double clicks. With no parent, or when the window cannot be made, mX stays null,
 * the timer still draws offscreen and every X path returns early.
 */
#include "platform/igraphics/IGraphicsLinux.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/cursorfont.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include "platform/iplug/Timer.h"

namespace iplug::igraphics {

namespace {

// Compared against X server timestamps; the unsigned subtraction still gives the right gap when
// the clock wraps.
constexpr unsigned long kDoubleClickMs = 400;
// Measured in window pixels on each axis separately.
constexpr int kDoubleClickSlopPixels = 4;

// X reports protocol errors (a parent id that names no window, say) to a process-wide handler whose default
// ends the process; while the window is made, errors are recorded instead.
int gXError = 0;
// Returning 0 lets X carry on; only the last error code is kept, and Open reads it after XSync.
int RecordXError(Display*, XErrorEvent* e)
{
  gXError = e->error_code;
  return 0;
}

// X reports the state from just before the event, so for a press or release the handlers set L and
// R from the event's own button.
IMouseMod ModFromState(unsigned int state)
{
  IMouseMod mod;
  mod.L = (state & Button1Mask) != 0;
  mod.R = (state & Button3Mask) != 0;
  mod.S = (state & ShiftMask) != 0;
  mod.C = (state & ControlMask) != 0;
  mod.A = (state & Mod1Mask) != 0;
  return mod;
}

// The display's scale from the X resources' dpi (96 dpi is 100 %).
float DisplayScaleOf(Display* display)
{
  const char* dpi = XGetDefault(display, "Xft", "dpi");
  if (!dpi) return 1.f;
  const double value = std::strtod(dpi, nullptr);
  // Example: "144" gives 1.5. An unparsable string makes strtod return 0, which, like any value
  // outside 48 to 960, falls back to 1.
  return (value >= 48.0 && value <= 960.0) ? static_cast<float>(value / 96.0) : 1.f;
}

}  // namespace

struct IGraphicsLinux::X11Window {
  Display* display = nullptr;
  Window window = 0;
  cairo_surface_t* surface = nullptr;
  Cursor invisibleCursor = 0;
  Cursor resizeCursor = 0;
  Cursor shownCursor = 0;    // 0: the parent's
  // Index 0 is unused so the X button number indexes the array directly; only buttons 1 and 3 are
  // ever set, so a middle-button drag is treated as hover.
  bool buttonDown[4] = {};   // by X button number 1..3
  int lastX = 0, lastY = 0;  // pixels
  bool locked = false;
  int lockX = 0, lockY = 0;
  unsigned long lastPressTime = 0;
  unsigned lastPressButton = 0;
  int lastPressX = 0, lastPressY = 0;
  // Set after a double click so that a third quick press starts a new click rather than a second
  // double.
  bool lastPressWasDouble = false;

  // The surface goes before the window it draws to, and the display is closed last because every
  // other resource belongs to it.
  ~X11Window()
  {
    if (surface) cairo_surface_destroy(surface);
    if (display) {
      if (window) XDestroyWindow(display, window);
      if (invisibleCursor) XFreeCursor(display, invisibleCursor);
      if (resizeCursor) XFreeCursor(display, resizeCursor);
      XCloseDisplay(display);
    }
  }

  bool AnyButtonDown() const { return buttonDown[1] || buttonDown[2] || buttonDown[3]; }

  // Returns null when there is no display or when creating the window fails; the released
  // X11Window then closes the display, and its window field is 0 so nothing is destroyed twice.
  static std::unique_ptr<X11Window> Open(Window parent, int pixelWidth, int pixelHeight)
  {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    auto x = std::make_unique<X11Window>();
    x->display = display;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);

    gXError = 0;
    XErrorHandler previous = XSetErrorHandler(RecordXError);
    XSetWindowAttributes attrs{};
    attrs.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                       ExposureMask | StructureNotifyMask;
    attrs.background_pixmap = None;
    x->window =
        XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(pixelWidth), static_cast<unsigned>(pixelHeight), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWEventMask | CWBackPixmap, &attrs);
    // XSync waits for the server's reply, so any error from XCreateWindow has reached RecordXError
    // before the previous handler is restored.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (gXError != 0) {
      x->window = 0;  // nothing was made
      return nullptr;
    }

    // an invisible cursor for the held pointer of a knob drag
    char empty[1] = {0};
    // One all-zero pixel serves as both image and mask, so the cursor shows nothing.
    Pixmap blank = XCreateBitmapFromData(display, x->window, empty, 1, 1);
    XColor black{};
    x->invisibleCursor = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
    XFreePixmap(display, blank);
    x->resizeCursor = XCreateFontCursor(display, XC_bottom_right_corner);

    // The window surface has the same pixel size as the window; PlatformResize keeps the two in
    // step.
    x->surface = cairo_xlib_surface_create(display, x->window, visual, pixelWidth, pixelHeight);
    XMapWindow(display, x->window);
    XFlush(display);
    return x;
  }

  // Recording the warped position as the last one keeps the jump out of the next drag delta.
  void Warp(int px, int py)
  {
    XWarpPointer(display, None, window, 0, 0, 0, 0, px, py);
    XFlush(display);
    lastX = px;
    lastY = py;
  }
};

IGraphicsLinux::IGraphicsLinux(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
  : IGraphicsCairo(dlg, w, h, fps, scale)
{
}

IGraphicsLinux::~IGraphicsLinux() { CloseWindow(); }

// Does nothing but return the window id when already open. The parent pointer carries an X window
// id, and the timer is created even when no window could be made, so offscreen drawing still
// ticks.
void* IGraphicsLinux::OpenWindow(void* pParent)
{
  if (!mOpen) {
    if (pParent)
      mX = X11Window::Open(static_cast<Window>(reinterpret_cast<uintptr_t>(pParent)), PixelWidth(), PixelHeight());
    if (mX) SetScreenScale(DisplayScaleOf(mX->display));
    mOpen = true;
    OnViewInitialized();
    mRedrawTimer =
        Timer::Create([this](Timer&) { OnRedrawTimer(); }, static_cast<uint32_t>(RedrawTimerPeriodMs(FPS())));
  }
  return mX ? reinterpret_cast<void*>(static_cast<uintptr_t>(mX->window)) : nullptr;
}

// The timer goes first so that no tick runs during teardown; capture is released while the window
// still exists, then the X11Window destructor frees the X resources.
void IGraphicsLinux::CloseWindow()
{
  if (!mOpen) return;
  mRedrawTimer.reset();
  ReleaseMouseCapture();
  mX.reset();
  mOpen = false;
}

unsigned long IGraphicsLinux::GetNativeWindow() const { return mX ? mX->window : 0; }

// Events are handled before drawing so their effects appear in the same tick.
void IGraphicsLinux::OnRedrawTimer()
{
  if (mX) PumpEvents();
  DrawDirty();
}

void IGraphicsLinux::PlatformResize()
{
  IGraphicsCairo::PlatformResize();
  if (!mX) return;
  // Both the X window and its cairo surface take the new pixel size.
  XResizeWindow(mX->display, mX->window, static_cast<unsigned>(PixelWidth()), static_cast<unsigned>(PixelHeight()));
  cairo_xlib_surface_set_size(mX->surface, PixelWidth(), PixelHeight());
  XFlush(mX->display);
}

void IGraphicsLinux::EndFrame(const std::vector<IRECT>& region)
{
  IGraphicsCairo::EndFrame(region);
  if (!mX) return;
  const double ts = GetTotalScale();
  for (const IRECT& r : region) {
    // Rounds outward so partly covered pixels are copied too: L 10.3 and R 20.6 at a total scale
    // of 2 give x 20 and width 22.
    const int l = static_cast<int>(std::floor(r.L * ts)), t = static_cast<int>(std::floor(r.T * ts));
    PresentPixels(l, t, static_cast<int>(std::ceil(r.R * ts)) - l, static_cast<int>(std::ceil(r.B * ts)) - t);
  }
}

// SOURCE replaces the window's pixels rather than blending over them; the flushes hand the drawing
// to the server at once.
void IGraphicsLinux::PresentPixels(int x, int y, int w, int h)
{
  if (!mX || w <= 0 || h <= 0) return;
  cairo_t* cr = cairo_create(mX->surface);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_source_surface(cr, GetSurface(), 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(mX->surface);
  XFlush(mX->display);
}

void IGraphicsLinux::PumpEvents()
{
  X11Window& x = *mX;
  // mX is checked again before each event because a callback may have closed the window.
  while (mX && XPending(x.display) > 0) {
    XEvent ev;
    XNextEvent(x.display, &ev);
    const float ts = GetTotalScale();  // a drag of the corner resizer changes it between events
    switch (ev.type) {
      // Expose rectangles are already in pixels, so they are copied without scaling.
      case Expose: PresentPixels(ev.xexpose.x, ev.xexpose.y, ev.xexpose.width, ev.xexpose.height); break;
      case ButtonPress: {
        const XButtonEvent& b = ev.xbutton;
        // Pixels to points: x 300 at a total scale of 1.5 is 200 points.
        const float px = b.x / ts, py = b.y / ts;
        IMouseMod mod = ModFromState(b.state);
        // X reports the wheel as buttons 4 and 5; their releases are dropped by the button filter
        // below.
        if (b.button == Button4 || b.button == Button5) {
          OnMouseWheel(px, py, mod, b.button == Button4 ? 1.f : -1.f);  // one notch, upwards positive
          break;
        }
        if (b.button != Button1 && b.button != Button3) break;
        mod.L = b.button == Button1;
        mod.R = b.button == Button3;
        x.buttonDown[b.button] = true;
        x.lastX = b.x;
        x.lastY = b.y;
        // X has no double-click of its own: a second press of the same button, soon and near, is one
        const bool isDouble = !x.lastPressWasDouble && b.button == x.lastPressButton &&
                              b.time - x.lastPressTime < kDoubleClickMs &&
                              std::abs(b.x - x.lastPressX) <= kDoubleClickSlopPixels &&
                              std::abs(b.y - x.lastPressY) <= kDoubleClickSlopPixels;
        x.lastPressWasDouble = isDouble;
        x.lastPressButton = b.button;
        x.lastPressTime = b.time;
        x.lastPressX = b.x;
        x.lastPressY = b.y;
        // Double-click detection sees only button, time and position; the press is recorded before
        // either callback runs.
        if (isDouble)
          OnMouseDblClick(px, py, mod);
        else
          OnMouseDown(px, py, mod);
        break;
      }
      case ButtonRelease: {
        const XButtonEvent& b = ev.xbutton;
        if (b.button != Button1 && b.button != Button3) break;
        x.buttonDown[b.button] = false;
        IMouseMod mod = ModFromState(b.state);
        mod.L = b.button == Button1;
        mod.R = b.button == Button3;
        // Release coordinates go straight to points; lastX and lastY are left unchanged.
        OnMouseUp(b.x / ts, b.y / ts, mod);
        break;
      }
      case MotionNotify: {
        const XMotionEvent& m = ev.xmotion;
        const IMouseMod mod = ModFromState(m.state);
        if (!x.AnyButtonDown()) {
          x.lastX = m.x;
          x.lastY = m.y;
          OnMouseOver(m.x / ts, m.y / ts, mod);
          break;
        }
        if (x.locked) {
          // the pointer is held at the press: each move is measured from there, then it goes back
          const int dx = m.x - x.lockX, dy = m.y - x.lockY;
          // The warp back to the lock point produces its own motion event with zero delta, which
          // is skipped here.
          if (dx == 0 && dy == 0) break;
          OnMouseDrag(x.lockX / ts, x.lockY / ts, dx / ts, dy / ts, mod);
          // The drag callback may have closed the window or released the lock, so both are checked
          // before warping.
          if (mX && x.locked) x.Warp(x.lockX, x.lockY);
          break;
        }
        // Without a lock the delta is taken from the previous pixel position.
        const int dx = m.x - x.lastX, dy = m.y - x.lastY;
        x.lastX = m.x;
        x.lastY = m.y;
        OnMouseDrag(m.x / ts, m.y / ts, dx / ts, dy / ts, mod);
        break;
      }
      case LeaveNotify:
        // Leaving during a drag sends no mouse-out, so the drag continues outside the window.
        if (!x.AnyButtonDown()) OnMouseOut();
        break;
      default: break;
    }
  }
}

void IGraphicsLinux::HideMouseCursor(bool hide, bool lock)
{
  IGraphicsCairo::HideMouseCursor(hide, lock);
  if (!mX) return;
  if (hide) {
    XDefineCursor(mX->display, mX->window, mX->invisibleCursor);
    mX->locked = lock;
    // The lock point is the mouse-down position in pixels: a press at 100 points with a total
    // scale of 2 locks at 200.
    mX->lockX = static_cast<int>(std::lround(MouseDownX() * GetTotalScale()));
    mX->lockY = static_cast<int>(std::lround(MouseDownY() * GetTotalScale()));
  } else {
    mX->locked = false;
    // Restores the cursor last chosen by SetMouseCursor, or the parent's when none was chosen.
    if (mX->shownCursor)
      XDefineCursor(mX->display, mX->window, mX->shownCursor);
    else
      XUndefineCursor(mX->display, mX->window);
  }
  XFlush(mX->display);
}

void IGraphicsLinux::MoveMouseCursor(float x, float y)
{
  IGraphicsCairo::MoveMouseCursor(x, y);
  // Points to pixels, rounded; Warp also resets the last position used for drag deltas.
  if (mX)
    mX->Warp(static_cast<int>(std::lround(x * GetTotalScale())), static_cast<int>(std::lround(y * GetTotalScale())));
}

ECursor IGraphicsLinux::SetMouseCursor(ECursor cursor)
{
  const ECursor before = IGraphicsCairo::SetMouseCursor(cursor);
  if (mX) {
    // Only SizeNWSE has a cursor of its own; any other value goes back to the parent's cursor.
    mX->shownCursor = cursor == ECursor::SizeNWSE ? mX->resizeCursor : 0;
    // While the cursor is hidden the choice is only recorded, and HideMouseCursor(false) applies
    // it later.
    if (!GetCursorRecord().hidden) {
      if (mX->shownCursor)
        XDefineCursor(mX->display, mX->window, mX->shownCursor);
      else
        XUndefineCursor(mX->display, mX->window);
      XFlush(mX->display);
    }
  }
  return before;
}

}  // namespace iplug::igraphics

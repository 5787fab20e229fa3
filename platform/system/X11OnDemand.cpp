// The Xlib functions the editors and drix-host call, each opening libX11.so.6 on its first call.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/system/GraphicsLibraries.h"
#include "platform/system/OnDemand.h"

// clang-format off: a table, one function to an entry
DRIX_ON_DEMAND(drix::X11Library(), int, XCloseDisplay, (Display* a), (a))
DRIX_ON_DEMAND(drix::X11Library(), Pixmap, XCreateBitmapFromData,
               (Display* a, Drawable b, const char* c, unsigned int d, unsigned int e), (a, b, c, d, e))
DRIX_ON_DEMAND(drix::X11Library(), Cursor, XCreateFontCursor, (Display* a, unsigned int b), (a, b))
DRIX_ON_DEMAND(drix::X11Library(), Cursor, XCreatePixmapCursor,
               (Display* a, Pixmap b, Pixmap c, XColor* d, XColor* e, unsigned int f, unsigned int g),
               (a, b, c, d, e, f, g))
DRIX_ON_DEMAND(drix::X11Library(), Window, XCreateSimpleWindow,
               (Display* a, Window b, int c, int d, unsigned int e, unsigned int f, unsigned int g, unsigned long h,
                unsigned long i),
               (a, b, c, d, e, f, g, h, i))
DRIX_ON_DEMAND(drix::X11Library(), Window, XCreateWindow,
               (Display* a, Window b, int c, int d, unsigned int e, unsigned int f, unsigned int g, int h,
                unsigned int i, Visual* j, unsigned long k, XSetWindowAttributes* l),
               (a, b, c, d, e, f, g, h, i, j, k, l))
DRIX_ON_DEMAND(drix::X11Library(), int, XDefineCursor, (Display* a, Window b, Cursor c), (a, b, c))
DRIX_ON_DEMAND(drix::X11Library(), int, XDestroyWindow, (Display* a, Window b), (a, b))
DRIX_ON_DEMAND(drix::X11Library(), int, XFlush, (Display* a), (a))
DRIX_ON_DEMAND(drix::X11Library(), int, XFreeCursor, (Display* a, Cursor b), (a, b))
DRIX_ON_DEMAND(drix::X11Library(), int, XFreePixmap, (Display* a, Pixmap b), (a, b))
DRIX_ON_DEMAND(drix::X11Library(), char*, XGetDefault, (Display* a, const char* b, const char* c), (a, b, c))
DRIX_ON_DEMAND(drix::X11Library(), Atom, XInternAtom, (Display* a, const char* b, int c), (a, b, c))
DRIX_ON_DEMAND(drix::X11Library(), int, XMapWindow, (Display* a, Window b), (a, b))
DRIX_ON_DEMAND(drix::X11Library(), int, XNextEvent, (Display* a, XEvent* b), (a, b))
DRIX_ON_DEMAND(drix::X11Library(), Display*, XOpenDisplay, (const char* a), (a))
DRIX_ON_DEMAND(drix::X11Library(), int, XPending, (Display* a), (a))
DRIX_ON_DEMAND(drix::X11Library(), int, XQueryPointer,
               (Display* a, Window b, Window* c, Window* d, int* e, int* f, int* g, int* h, unsigned int* i),
               (a, b, c, d, e, f, g, h, i))
DRIX_ON_DEMAND(drix::X11Library(), int, XResizeWindow,
               (Display* a, Window b, unsigned int c, unsigned int d), (a, b, c, d))
DRIX_ON_DEMAND(drix::X11Library(), int, XSelectInput, (Display* a, Window b, long c), (a, b, c))
DRIX_ON_DEMAND(drix::X11Library(), XErrorHandler, XSetErrorHandler, (XErrorHandler a), (a))
DRIX_ON_DEMAND(drix::X11Library(), int, XSetWMProtocols, (Display* a, Window b, Atom* c, int d), (a, b, c, d))
DRIX_ON_DEMAND(drix::X11Library(), int, XStoreName, (Display* a, Window b, const char* c), (a, b, c))
DRIX_ON_DEMAND(drix::X11Library(), int, XSync, (Display* a, int b), (a, b))
DRIX_ON_DEMAND(drix::X11Library(), int, XUndefineCursor, (Display* a, Window b), (a, b))
DRIX_ON_DEMAND(drix::X11Library(), int, XWarpPointer,
               (Display* a, Window b, Window c, int d, int e, unsigned int f, unsigned int g, int h, int i),
               (a, b, c, d, e, f, g, h, i))
// clang-format on

// The Linux graphics class with a real parent window, under an X server of the test's own (Xvfb).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/igraphics/IBSwitchControl.h"
#include "platform/igraphics/IGraphicsLinux.h"
#include "platform/iplug/Timer.h"
#include "tests/igraphics/TestDelegate.h"
#include "tests/igraphics/TestImages.h"

// The environment handed to posix_spawnp, so Xvfb runs with this process's variables.
extern char** environ;

using namespace iplug::igraphics;

namespace {

// An Xvfb started and ended by this process. It picks a free display itself (-displayfd) and reports the
// number through a pipe, so test processes running side by side never share or race for one.
class XServer {
public:
  XServer()
  {
    // Xvfb writes its display number to the write end, which is passed by number through
    // -displayfd.
    int fds[2];
    if (pipe(fds) != 0) {
      mError = "no pipe for Xvfb";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the child's copy of the read end is closed. Its stdout and stderr go to /dev/null.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string fd = std::to_string(fds[1]);
    // 320 x 700 at depth 24 holds the 300 x 600 parent window.
    std::string screen = "320x700x24";
    char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), fd.data(), const_cast<char*>("-screen"),
                    const_cast<char*>("0"), screen.data(), const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),
                    // no reset when the last client leaves: a reset refuses connections for a moment
                    const_cast<char*>("-noreset"), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, the read below sees end of file if Xvfb exits without a
    // number.
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      mError = "Xvfb could not be started";
      return;
    }
    // the display number, ended by a newline, once the server listens; nothing if it gives up
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // A connection that opens proves the server is accepting clients.
    Display* d = number.empty() ? nullptr : XOpenDisplay((":" + number).c_str());
    if (!d) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      mError = "Xvfb did not come up";
      return;
    }
    XCloseDisplay(d);
    mPid = pid;
    mName = ":" + number;
  }
  ~XServer()
  {
    if (mPid > 0) {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
  }
  // True only after the server started and accepted a connection.
  bool Running() const { return mPid > 0; }
  const std::string& Name() const { return mName; }
  const std::string& Error() const { return mError; }

private:
  pid_t mPid = -1;
  std::string mName;
  std::string mError;
};

class X11WindowTest : public ::testing::Test {
protected:
  // One server for the whole suite, shared by every test in it.
  static void SetUpTestSuite() { server = new XServer(); }
  static void TearDownTestSuite()
  {
    delete server;
    server = nullptr;
  }

  void SetUp() override
  {
    // Without a server the tests are skipped, not failed.
    if (!server->Running()) GTEST_SKIP() << "no X server for the window tests: " << server->Error();
    // The graphics class connects through DISPLAY, so it reaches this server.
    setenv("DISPLAY", server->Name().c_str(), 1);
    iplug::RunLoop::Current().UseManualClock();
    display = XOpenDisplay(server->Name().c_str());
    ASSERT_NE(display, nullptr);
    // The parent is 300 x 600, and XSync makes sure it exists before the editor is opened in it.
    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 600, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);

    res.Add("PNG", "\"PANEL@2X.PNG\"", drixtest::MakePng(200, 160, {{128, 128, 128}}));
    // Two 40-pixel bands at @2x: frame 0 dark red (unlit), frame 1 red (lit), each 10 x 20 points.
    res.Add("PNG", "\"LAMP@2X.PNG\"", drixtest::MakePng(20, 80, {{40, 0, 0}, {255, 0, 0}}, 2));
    // OpenWindow builds the editor through this function and then calls the layout function.
    dlg.mMakeGraphicsFunc = [this]() {
      auto* g = new IGraphicsLinux(dlg, 100, 80, 60, 1.f);
      g->SetModuleHandle(res.Handle());
      return g;
    };
    dlg.mLayoutFunc = [](IGraphics* g) {
      g->AttachBackground("PANEL.png");
      g->AttachControl(new IBSwitchControl(10, 10, g->LoadBitmap("LAMP.png", 2), kOversampling));
    };
  }

  void TearDown() override
  {
    // Closes the editor before the display connection goes away.
    dlg.CloseWindow();
    if (display) XCloseDisplay(display);
  }

  // Runs redraw ticks until done() holds, or about two seconds have passed.
  template <class F>
  bool PumpUntil(F done)
  {
    for (int i = 0; i < 400; ++i) {
      // The clock is manual, so each tick is advanced here. The sleep gives the X server real time
      // to deliver events and drawing.
      iplug::RunLoop::Current().AdvanceBy(std::chrono::milliseconds(15));
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  void SendButton(Window child, int type, int x, int y, unsigned state)
  {
    // A synthetic Button1 event. The release carries Button1Mask, as a real release of a held
    // button would.
    XEvent ev{};
    ev.xbutton.type = type;
    ev.xbutton.display = display;
    ev.xbutton.window = child;
    ev.xbutton.root = DefaultRootWindow(display);
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    ev.xbutton.state = state;
    ev.xbutton.button = Button1;
    ev.xbutton.same_screen = True;
    XSendEvent(display, child, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &ev);
    XFlush(display);
  }

  static XServer* server;
  Display* display = nullptr;
  Window parent = 0;
  drixtest::TestDelegate dlg;
  drixtest::TestResources res;
};

XServer* X11WindowTest::server = nullptr;

}  // namespace

TEST_F(X11WindowTest, OpensAChildWindowThatShowsTheEditorAndTakesAClick)
{
  // The parent's XID travels as a void* through uintptr_t, and the returned view is the child's
  // XID.
  void* view = dlg.OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)));
  ASSERT_NE(view, nullptr);
  const Window child = static_cast<Window>(reinterpret_cast<uintptr_t>(view));

  Window root = 0, childParent = 0, *children = nullptr;
  unsigned nChildren = 0;
  ASSERT_TRUE(XQueryTree(display, child, &root, &childParent, &children, &nChildren));
  if (children) XFree(children);
  // The editor's window must be a direct child of the given parent.
  EXPECT_EQ(childParent, parent);
  XWindowAttributes attrs{};
  ASSERT_TRUE(XGetWindowAttributes(display, child, &attrs));
  EXPECT_EQ(attrs.width, 100);  // 100 x 80 points at scale 1
  EXPECT_EQ(attrs.height, 80);

  // the surface reaches the window: the panel's grey where no control lies
  auto pixel = [&](int x, int y) {
    // Reads one window pixel, masked to 24-bit RGB; a failed read gives 0.
    XImage* image = XGetImage(display, child, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0ul;
    const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
  };
  // Waits for a frame to be drawn: the panel's grey where no control lies.
  EXPECT_TRUE(PumpUntil([&] { return pixel(60, 60) == 0x808080; })) << std::hex << pixel(60, 60);
  // 0x280000 is the unlit frame's colour (40, 0, 0).
  EXPECT_EQ(pixel(15, 15), 0x280000ul);  // the switch, unlit

  // (15, 20) lies inside the switch at (10, 10).
  SendButton(child, ButtonPress, 15, 20, 0);
  SendButton(child, ButtonRelease, 15, 20, Button1Mask);
  // The events arrive asynchronously, so ticks are pumped until the edit ends.
  EXPECT_TRUE(PumpUntil([&] { return dlg.Count("end") == 1; }));
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"begin 10", "set 10", "end 10"}));
  EXPECT_EQ(dlg.GetParam(kOversampling)->Value(), 1.0);
  EXPECT_TRUE(PumpUntil([&] { return pixel(15, 15) == 0xFF0000; }));  // lit on the next frame

  dlg.CloseWindow();
  XSync(display, False);
  ASSERT_TRUE(XQueryTree(display, parent, &root, &childParent, &children, &nChildren));
  if (children) XFree(children);
  // Closing the editor removes its child window from the parent.
  EXPECT_EQ(nChildren, 0u);
}

TEST_F(X11WindowTest, AParentThatIsNoWindowLeavesTheEditorOffscreen)
{
  // The test requires this id to name no window on this server, which leaves the editor without
  // one.
  void* view = dlg.OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(0x7FFFFFF)));
  EXPECT_EQ(view, nullptr);
  ASSERT_NE(dlg.GetUI(), nullptr);
  // A native window of 0 means the editor stayed offscreen.
  EXPECT_EQ(static_cast<IGraphicsLinux*>(dlg.GetUI())->GetNativeWindow(), 0ul);
  // The offscreen editor still takes presses through its own methods and toggles the parameter.
  dlg.GetUI()->OnMouseDown(15, 20, IMouseMod{true});
  dlg.GetUI()->OnMouseUp(15, 20, IMouseMod{true});
  EXPECT_EQ(dlg.GetParam(kOversampling)->Value(), 1.0);
}

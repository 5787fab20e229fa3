// drix-host editor in a real X server: Xvfb on a free display, the editor window found and driven with xdotool
// and the real pointer, the parameter changes read from drix-host's output, the screen read back.
#include <gtest/gtest.h>  // before Xlib, whose None macro it would trip over

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using namespace std::chrono_literals;

// The program's full path from PATH, or "" when it is not installed.
std::string FindProgram(const std::string& name)
{
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// A child process with its output in files, stopped (SIGTERM, then SIGKILL) at destruction if still running.
class Child {
public:
  Child(const std::vector<std::string>& command, const std::string& outPath, const std::string& errPath)
  {
    mPid = drixtest::StartProcess(command, outPath, errPath);
  }
  ~Child()
  {
    if (mPid <= 0 || mExited) return;
    kill(mPid, SIGTERM);
    if (WaitFor(3s) < -1000) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return mPid > 0; }
  void Signal(int signal) { kill(mPid, signal); }
  bool Running()
  {
    if (mExited) return false;
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) == mPid) Record(status);
    return !mExited;
  }
  // the exit status (-signal when a signal ended it), or -10000 when it was still running after timeout
  int WaitFor(std::chrono::milliseconds timeout)
  {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (Running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
    return mExited ? mStatus : -10000;
  }

private:
  void Record(int status)
  {
    mExited = true;
    mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  pid_t mPid = -1;
  bool mExited = false;
  int mStatus = 0;
};

class EditorWindowEndToEnd : public ::testing::Test {
protected:
  void SetUp() override
  {
    const std::string xvfb = FindProgram("Xvfb");
    mXdotool = FindProgram("xdotool");
    if (xvfb.empty() || mXdotool.empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps)";
    // Xvfb picks a free display itself and writes its number to the pipe once it accepts connections
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    mXvfb = std::make_unique<Child>(std::vector<std::string>{xvfb, "-displayfd", std::to_string(ready[1]), "-screen",
                                                             "0", "640x1300x24", "-nolisten", "tcp"},
                                    mFolder / "xvfb.out", mFolder / "xvfb.err");
    close(ready[1]);
    std::string number;
    pollfd readable{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&readable, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (!number.empty()) {
      mDisplayName = ":" + number;
      mDisplay = XOpenDisplay(mDisplayName.c_str());
    }
    if (!mDisplay) GTEST_SKIP() << "Xvfb cannot start: " << drixtest::ReadFileBytes(mFolder / "xvfb.err");
    setenv("DISPLAY", mDisplayName.c_str(), 1);
    // drix-host under the leak checker: cairo's X11 back end keeps one allocation of its own (see the file)
    const char* lsan = std::getenv("LSAN_OPTIONS");
    const std::string options = std::string(lsan ? lsan : "") + (lsan && *lsan ? ":" : "") +
                                "suppressions=" + DRIX_LSAN_CAIRO_XLIB_SUPPRESSIONS;
    setenv("LSAN_OPTIONS", options.c_str(), 1);
  }
  void TearDown() override
  {
    if (mDisplay) XCloseDisplay(mDisplay);
    mXvfb.reset();
  }

  drixtest::ProcessResult Xdotool(std::vector<std::string> arguments)
  {
    arguments.insert(arguments.begin(), mXdotool);
    return drixtest::RunProcess(arguments);
  }
  // drix-host's output until it holds every one of the texts, or the timeout
  std::string OutputHolding(const std::vector<std::string>& texts, std::chrono::milliseconds timeout)
  {
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::string out;
    for (;;) {
      out = drixtest::ReadFileBytes(mFolder / "host.out");
      bool all = true;
      for (const auto& text : texts) all = all && out.find(text) != std::string::npos;
      if (all || std::chrono::steady_clock::now() > end) return out;
      std::this_thread::sleep_for(20ms);
    }
  }
  void SendDeleteWindow(Window window)
  {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(mDisplay, window, False, NoEventMask, &event);
    XFlush(mDisplay);
  }

  drixtest::TemporaryFolder mFolder;
  std::string mXdotool;
  std::string mDisplayName;
  std::unique_ptr<Child> mXvfb;
  Display* mDisplay = nullptr;
};

TEST_F(EditorWindowEndToEnd, TheRealPointerDrivesTheEditorWindow)
{
  Child host({DRIX_HOST_EXECUTABLE, "editor"}, mFolder / "host.out", mFolder / "host.err");
  ASSERT_TRUE(host.Started());
  const drixtest::ProcessResult found = Xdotool({"search", "--sync", "--name", "^DRIX$"});
  ASSERT_EQ(found.status, 0) << drixtest::ReadFileBytes(mFolder / "host.err");
  const std::string windowId = found.out.substr(0, found.out.find('\n'));
  const Window window = static_cast<Window>(std::stoul(windowId));

  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(mDisplay, window, &attributes), 0);
  EXPECT_EQ(attributes.width, 171);
  EXPECT_EQ(attributes.height, 596);

  // the Input knob (12, 531)-(70, 589): press at its centre, 60 points up, release. One move: the knob holds the
  // pointer at the press, so a second move's distance would depend on whether that warp came first.
  ASSERT_EQ(Xdotool({"mousemove", "--window", windowId, "41", "560", "mousedown", "1"}).status, 0);
  std::this_thread::sleep_for(50ms);
  ASSERT_EQ(Xdotool({"mousemove", "--window", windowId, "41", "500"}).status, 0);
  std::this_thread::sleep_for(50ms);
  ASSERT_EQ(Xdotool({"mouseup", "1"}).status, 0);
  // the equaliser switch (3, 348)-(28, 373): one click takes the section out
  std::this_thread::sleep_for(100ms);
  ASSERT_EQ(Xdotool({"mousemove", "--window", windowId, "15", "360", "click", "1"}).status, 0);

  const std::string out = OutputHolding({"Input=", "Equalizer Bypass=0\n"}, 5000ms);
  std::istringstream lines(out);
  std::string line;
  double lastInput = 0.0;
  int inputLines = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("Input=", 0) != 0) continue;
    const double value = std::stod(line.substr(6));
    EXPECT_GT(value, lastInput) << out;  // the knob only went up
    lastInput = value;
    ++inputLines;
  }
  EXPECT_GE(inputLines, 1) << out;
  EXPECT_NEAR(lastInput, 60.0 / 232.0 * 48.0, 1.0) << out;  // 60 points of travel on a small knob
  EXPECT_NE(out.find("Equalizer Bypass=0\n"), std::string::npos) << out;

  // the screen shows the editor: many colours, the panel's grey and a black knob
  std::this_thread::sleep_for(100ms);
  XImage* image = XGetImage(mDisplay, window, 0, 0, 171, 596, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  std::set<unsigned long> colours;
  for (int y = 0; y < 596; y += 3)
    for (int x = 0; x < 171; x += 3) colours.insert(XGetPixel(image, x, y));
  const unsigned long panel = XGetPixel(image, 150, 300);
  const unsigned long knob = XGetPixel(image, 85, 322);  // inside the Low Gain knob
  XDestroyImage(image);
  EXPECT_GT(colours.size(), 50u);
  EXPECT_GT((panel >> 16) & 0xFF, 140u);
  EXPECT_LT((knob >> 16) & 0xFF, 80u);

  SendDeleteWindow(window);
  EXPECT_EQ(host.WaitFor(5000ms), 0) << drixtest::ReadFileBytes(mFolder / "host.err");
}

// The meter's face, (17, 384)-(154, 417), as pixels of the window.
std::vector<unsigned long> MeterPixels(Display* display, Window window)
{
  XImage* image = XGetImage(display, window, 17, 384, 137, 33, AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  if (!image) return pixels;
  for (int y = 0; y < 33; ++y)
    for (int x = 0; x < 137; ++x) pixels.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return pixels;
}

TEST_F(EditorWindowEndToEnd, PlayingAFileMovesTheNeedle)
{
  // the meter at rest: the editor without audio
  std::vector<unsigned long> atRest;
  {
    Child quiet({DRIX_HOST_EXECUTABLE, "editor", "--set", "Compression=30"}, mFolder / "quiet.out",
                mFolder / "quiet.err");
    const drixtest::ProcessResult found = Xdotool({"search", "--sync", "--name", "^DRIX$"});
    ASSERT_EQ(found.status, 0) << drixtest::ReadFileBytes(mFolder / "quiet.err");
    const Window window = static_cast<Window>(std::stoul(found.out));
    std::this_thread::sleep_for(300ms);  // a few redraw ticks
    atRest = MeterPixels(mDisplay, window);
    SendDeleteWindow(window);
    ASSERT_EQ(quiet.WaitFor(5000ms), 0);
  }
  ASSERT_FALSE(atRest.empty());

  const std::string wav = mFolder / "loop.wav";
  drixtest::WriteTestFile(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, drixtest::TestSignal(2, 48000));
  Child host({DRIX_HOST_EXECUTABLE, "editor", "--play", wav, "--set", "Compression=30"}, mFolder / "host.out",
             mFolder / "host.err");
  const drixtest::ProcessResult found = Xdotool({"search", "--sync", "--name", "^DRIX$"});
  ASSERT_EQ(found.status, 0) << drixtest::ReadFileBytes(mFolder / "host.err");
  const Window window = static_cast<Window>(std::stoul(found.out));
  bool moved = false;
  for (int i = 0; i < 100 && !moved; ++i) {
    std::this_thread::sleep_for(30ms);
    moved = MeterPixels(mDisplay, window) != atRest;
  }
  EXPECT_TRUE(moved) << drixtest::ReadFileBytes(mFolder / "host.err");
  SendDeleteWindow(window);
  EXPECT_EQ(host.WaitFor(5000ms), 0) << drixtest::ReadFileBytes(mFolder / "host.err");
}

TEST_F(EditorWindowEndToEnd, AnInterruptOrTerminateEndsTheEditorCleanly)
{
  for (const int signal : {SIGINT, SIGTERM}) {
    Child host({DRIX_HOST_EXECUTABLE, "editor"}, mFolder / "host.out", mFolder / "host.err");
    ASSERT_EQ(Xdotool({"search", "--sync", "--name", "^DRIX$"}).status, 0);
    host.Signal(signal);
    EXPECT_EQ(host.WaitFor(5000ms), 0) << signal << ": " << drixtest::ReadFileBytes(mFolder / "host.err");
  }
}

// A non-interactive shell's background job is started with Ctrl-C ignored: the editor leaves it so and stays
// open until it is closed otherwise.
TEST_F(EditorWindowEndToEnd, AnIgnoredInterruptLeavesTheEditorOpen)
{
  Child host({"/bin/sh", "-c", "trap '' INT; exec \"$0\" editor", DRIX_HOST_EXECUTABLE}, mFolder / "host.out",
             mFolder / "host.err");
  ASSERT_EQ(Xdotool({"search", "--sync", "--name", "^DRIX$"}).status, 0);
  host.Signal(SIGINT);
  EXPECT_EQ(host.WaitFor(500ms), -10000) << "the ignored interrupt ended the editor";
  host.Signal(SIGTERM);
  EXPECT_EQ(host.WaitFor(5000ms), 0) << drixtest::ReadFileBytes(mFolder / "host.err");
}

}  // namespace

// The graphics object offscreen, over a resource table made at test time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "platform/igraphics/IBKnobControl.h"
#include "platform/igraphics/IBSwitchControl.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphicsLinux.h"
#include "platform/iplug/Timer.h"
#include "tests/igraphics/TestDelegate.h"
#include "tests/igraphics/TestImages.h"

using namespace iplug::igraphics;
using drixtest::MakePng;
using drixtest::PixelAt;
using drixtest::Rgb;

namespace {

// Colours for the generated images; kGrey is the panel's fill, and black (0,0,0) is what any pixel
// left undrawn reads as.
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kGrey{128, 128, 128};

// Reads a whole file into bytes; a file that cannot be opened gives an empty vector, which is then
// what the TTF entry below holds.
std::vector<unsigned char> ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GraphicsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // With the manual clock, redraw timers fire only when a test advances the run loop, so frame
    // counts are exact.
    iplug::RunLoop::Current().UseManualClock();
    // Stored names are quoted and upper-case, as the lookup expects. A exists only at @3x, and B
    // at 1x and 2x in different colours, so the chosen scale shows in the pixels.
    res.Add("PNG", "\"A@3X.PNG\"", MakePng(90, 60, {kRed}));
    res.Add("PNG", "\"B.PNG\"", MakePng(10, 10, {kRed}));
    res.Add("PNG", "\"B@2X.PNG\"", MakePng(20, 20, {kGreen}));
    // 342 x 1193 pixels at @2x measure 171 x 596 points, because the odd height is truncated.
    res.Add("PNG", "\"ODD@2X.PNG\"", MakePng(342, 1193, {kGrey}));
    // Seven bytes is under the size the lookup accepts. BROKEN has enough bytes, but they are not
    // a PNG.
    res.Add("PNG", "\"TINY@2X.PNG\"", {0x89, 'P', 'N', 'G', 1, 2, 3});
    res.Add("PNG", "\"BROKEN@2X.PNG\"", std::vector<unsigned char>(64, 0x42));
    // Three 40-pixel bands at @2x: frames of 10 x 20 points in red, green and blue from top to
    // bottom.
    res.Add("PNG", "\"STRIP@2X.PNG\"", MakePng(20, 120, {kRed, kGreen, kBlue}, 3));
    res.Add("PNG", "\"PANEL@2X.PNG\"", MakePng(200, 160, {kGrey}));
    res.Add("TTF", "\"ROBOTO-REGULAR.TTF\"", ReadFile(DRIX_SOURCE_DIR "/resources/Roboto-Regular.ttf"));
  }

  // Builds an editor of w x h points. Handle() rebuilds the table over the items added so far, so
  // resources added after this call are not seen by this object.
  std::unique_ptr<IGraphicsLinux> Make(float displayScale = 1.f, int w = 100, int h = 80)
  {
    // The 60 is the frame rate that the redraw timer follows (a 15 ms period, see the timer test).
    // The draw scale starts at 1.
    auto g = std::make_unique<IGraphicsLinux>(dlg, w, h, 60, 1.f);
    g->SetModuleHandle(res.Handle());
    // The display scale is separate from the draw scale. Device pixels are points x draw scale x
    // display scale.
    g->SetScreenScale(displayScale);
    return g;
  }

  drixtest::TestDelegate dlg;
  drixtest::TestResources res;
};

// A modifier with only the left button held.
IMouseMod Left()
{
  IMouseMod mod;
  mod.L = true;
  return mod;
}

}  // namespace

TEST_F(GraphicsTest, ImagesAreFoundInCandidateOrderAndMeasuredInPoints)
{
  // Display 1 targets scale 1, and candidates 1, 3, 2 find only A@3X, so 90 x 60 pixels / 3 = 30 x
  // 20 points. At 1.5 the target rounds up to 2, so B@2X wins over B.
  const struct {
    float display;
    const char* file;
    int scale, w, h;
  } cases[] = {
      {1.f, "A.png", 3, 30, 20},                                     // only @3x stored: found after 1 and before 2
      {1.f, "B.png", 1, 10, 10},                                     // the plain file at 100 %
      {1.5f, "B.png", 2, 10, 10},                                    // 150 % asks for 2 first
      {2.f, "B.png", 2, 10, 10},     {1.f, "ODD.png", 2, 171, 596},  // 1193 pixels are 596 points: truncated
      {2.f, "odd.PNG", 2, 171, 596},
  };
  for (const auto& c : cases) {
    auto g = Make(c.display);
    const IBitmap bmp = g->LoadBitmap(c.file, 1);
    EXPECT_TRUE(bmp.IsValid()) << c.file << " at " << c.display;
    EXPECT_EQ(bmp.GetScale(), c.scale) << c.file << " at " << c.display;
    EXPECT_EQ(bmp.W(), c.w) << c.file;
    EXPECT_EQ(bmp.H(), c.h) << c.file;
    // The bitmap keeps the name as asked, not the candidate file that matched.
    EXPECT_EQ(bmp.GetResourceName(), c.file);
  }
  // an explicit target scale overrides the display's
  EXPECT_EQ(Make(1.f)->LoadBitmap("B.png", 1, false, 2).GetScale(), 2);
}

TEST_F(GraphicsTest, MissingTinyAndBrokenImagesComeBackWithoutFrames)
{
  auto g = Make();
  // Missing, too short, undecodable and empty names all fail the same way, yet each keeps the 61
  // frames asked for.
  for (const char* file : {"NOPE.png", "TINY.png", "BROKEN.png", ""}) {
    const IBitmap bmp = g->LoadBitmap(file, 61);
    EXPECT_FALSE(bmp.IsValid()) << file;
    EXPECT_EQ(bmp.N(), 0) << file;
    EXPECT_EQ(bmp.FW(), 0) << file;
    EXPECT_EQ(bmp.FH(), 0) << file;
    EXPECT_EQ(bmp.NRequested(), 61) << file;
  }
  // Failed loads leave nothing in the decode cache.
  EXPECT_EQ(g->NumDecodedImages(), 0);
}

TEST_F(GraphicsTest, EachImageIsDecodedOncePerGraphicsObject)
{
  auto g = Make();
  // Five loads of the same strip decode it once; B adds a second entry.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(g->LoadBitmap("STRIP.png", 3).IsValid());
  g->LoadBitmap("B.png");
  EXPECT_EQ(g->NumDecodedImages(), 2);
  // The cache belongs to each graphics object, so a fresh one starts at zero.
  EXPECT_EQ(Make()->NumDecodedImages(), 0);  // a new editor decodes again
}

TEST(BitmapFrames, FrameRuleRoundsToTheNearestFrameAndStaysInRange)
{
  // The frame is value x (frames - 1) rounded half up and clamped. 1/120 x 60 = 0.5 gives 1,
  // 0.9917 x 60 ≈ 59.5 gives 60, and 59.4 gives 59. One or zero frames, negatives and NaN all give
  // 0.
  const struct {
    double value;
    int frames, frame;
  } cases[] = {
      {0.0, 61, 0},     {1.0 / 120.0, 61, 1},
      {0.5, 61, 30},    {1.0, 61, 60},
      {0.9917, 61, 60}, {59.4 / 60.0, 61, 59},
      {1.5, 61, 60},    {-0.2, 61, 0},
      {0.49, 2, 0},     {0.5, 2, 1},
      {1.0, 2, 1},      {0.7, 1, 0},
      {0.7, 0, 0},      {std::numeric_limits<double>::quiet_NaN(), 61, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IBitmapControl::FrameForValue(c.value, c.frames), c.frame) << c.value << " of " << c.frames;
}

TEST_F(GraphicsTest, StripFramesAreDrawnCentredFromTheirPlaceInTheStrip)
{
  auto g = Make(1.f);
  const IBitmap strip = g->LoadBitmap("STRIP.png", 3);
  ASSERT_EQ(strip.FW(), 10);
  ASSERT_EQ(strip.FH(), 20);
  // The rectangle's centre is (50, 40). The 10 x 20 frame covers x 45..55 and y 30..50, so y 25
  // lies inside the control but outside the frame, and with no background it stays black.
  auto* c = g->AttachControl(new IBitmapControl(IRECT(40, 20, 60, 60), strip));  // larger than one frame
  // Values 0, 0.5 and 1 select frames 0, 1 and 2 of three.
  for (const auto& [value, colour] : {std::pair{0.0, kRed}, std::pair{0.5, kGreen}, std::pair{1.0, kBlue}}) {
    c->SetValueFromDelegate(value);
    g->DrawDirty();
    EXPECT_TRUE(PixelAt(*g, 50, 40) == colour) << value;          // the frame's centre is the rectangle's
    EXPECT_TRUE(PixelAt(*g, 50, 25) == (Rgb{0, 0, 0})) << value;  // above the frame, inside the rectangle
  }
}

TEST_F(GraphicsTest, ControlsWithMissingImagesDrawNothingAndDivideByNothing)
{
  auto g = Make();
  const IBitmap missing = g->LoadBitmap("NOPE.png", 2);
  // Controls placed by a corner take their size from the bitmap, so an invalid bitmap leaves an
  // empty rectangle.
  auto* plain = g->AttachControl(new IBitmapControl(10, 10, missing, kMeter));
  auto* knob = g->AttachControl(new IBKnobControl(0, 0, missing, kInput));
  auto* sw = g->AttachControl(new IBSwitchControl(20, 20, missing, kOversampling));
  EXPECT_TRUE(plain->GetRECT().Empty());
  plain->SetValueFromDelegate(0.7);
  knob->SetValueFromDelegate(0.3);
  // The changed values still mark work to draw, but every sampled pixel (every 7th in each
  // direction) stays black, and the zero-frame bitmaps cause no division.
  EXPECT_TRUE(g->DrawDirty());
  for (int y = 0; y < g->PixelHeight(); y += 7)
    for (int x = 0; x < g->PixelWidth(); x += 7) ASSERT_TRUE(PixelAt(*g, x, y) == (Rgb{0, 0, 0})) << x << "," << y;
  // the switch still toggles (its rectangle is empty, so it is pressed directly)
  sw->OnMouseDown(20, 20, Left());
  // Each press flips the switch, and the second press brings it back to 0.
  EXPECT_EQ(sw->GetValue(), 1.0);
  sw->OnMouseDown(20, 20, Left());
  EXPECT_EQ(sw->GetValue(), 0.0);
}

TEST(RedrawTimer, PeriodFollowsTheFrameRateWithFifteenMillisecondsUnderTwenty)
{
  const struct {
    int fps, ms;
  } cases[] = {{60, 15}, {50, 20}, {51, 15}, {30, 33}, {24, 41}, {1, 1000}, {0, 15}, {-5, 15}, {2000, 15}};
  for (const auto& c : cases) EXPECT_EQ(IGraphics::RedrawTimerPeriodMs(c.fps), c.ms) << c.fps;
}

TEST_F(GraphicsTest, IdleTicksDrawNothingAndAChangeRedrawsOnlyWhatItTouches)
{
  auto g = Make();
  // The 200 x 160 @2x panel is 100 x 80 points, the whole editor.
  g->AttachBackground("PANEL.png");
  const IBitmap strip = g->LoadBitmap("STRIP.png", 3);
  auto* left = g->AttachControl(new IBitmapControl(10, 10, strip, kInput));
  g->AttachControl(new IBitmapControl(70, 10, strip, kOutput));
  // A null parent still starts the redraw timer, drawing offscreen.
  g->OpenWindow(nullptr);
  ASSERT_NE(g->GetRedrawTimer(), nullptr);
  EXPECT_EQ(g->GetRedrawTimer()->PeriodMs(), 15u);

  // One 15 ms tick draws the first frame: the background and both controls.
  iplug::RunLoop::Current().AdvanceBy(std::chrono::milliseconds(15));
  EXPECT_EQ(g->FramesDrawn(), 1u);
  EXPECT_EQ(g->LastFrameControlsDrawn(), 3);  // the first frame is whole
  iplug::RunLoop::Current().AdvanceBy(std::chrono::milliseconds(150));
  EXPECT_EQ(g->FramesDrawn(), 1u);  // ten idle ticks, no frame

  // Value 1 moves the left strip to its last frame, blue.
  left->SetValueFromDelegate(1.0);
  iplug::RunLoop::Current().AdvanceBy(std::chrono::milliseconds(15));
  EXPECT_EQ(g->FramesDrawn(), 2u);
  EXPECT_EQ(g->LastFrameControlsDrawn(), 2);  // the background under it and the control, not its neighbour
  EXPECT_TRUE(PixelAt(*g, 15, 20) == kBlue);
  EXPECT_TRUE(PixelAt(*g, 75, 20) == kGreen);  // Output at 0 dB: the middle frame since the opening

  left->SetValueFromDelegate(1.0);  // the same value: nothing to draw
  iplug::RunLoop::Current().AdvanceBy(std::chrono::milliseconds(15));
  EXPECT_EQ(g->FramesDrawn(), 2u);
  // Closing the window drops the redraw timer.
  g->CloseWindow();
  EXPECT_EQ(g->GetRedrawTimer(), nullptr);
}

TEST_F(GraphicsTest, ResizeClampsChangesOnlyWhenNeededAndTellsTheDelegate)
{
  // Display scale 1.5, with the editor starting at the 171 x 596 points of the first case.
  auto g = Make(1.5f, 171, 596);
  int layouts = 0;
  dlg.mLayoutFunc = [&](IGraphics*) { ++layouts; };
  // Width ends up in 85..342 and height in 298..1192, as the clamped cases below show, and the
  // draw scale in 0.5..2.
  g->SetSizeConstraints(342, 85, 1192, 298);  // given in either order
  // The same size and scale as now: the delegate hears nothing.
  g->Resize(171, 596, 1.f);
  EXPECT_TRUE(dlg.resizes.empty());

  const struct {
    int w, h;
    float scale;
    int expectW, expectH;
    float expectScale;
  } cases[] = {
      {171, 596, 2.f, 171, 596, 2.f},  {171, 596, 0.25f, 171, 596, 0.5f}, {171, 596, 3.f, 171, 596, 2.f},
      {1000, 100, 5.f, 342, 298, 2.f}, {-4, 5000, 1.f, 85, 1192, 1.f},
  };
  for (const auto& c : cases) {
    dlg.resizes.clear();
    g->Resize(c.w, c.h, c.scale);
    EXPECT_EQ(g->Width(), c.expectW);
    EXPECT_EQ(g->Height(), c.expectH);
    EXPECT_EQ(g->GetDrawScale(), c.expectScale);
    ASSERT_EQ(dlg.resizes.size(), 1u) << c.w << "x" << c.h << "@" << c.scale;
    EXPECT_EQ(dlg.resizes[0].width, c.expectW);
    EXPECT_EQ(dlg.resizes[0].scale, c.expectScale);
    // points x draw scale x display scale
    EXPECT_EQ(g->PixelWidth(), static_cast<int>(std::ceil(c.expectW * c.expectScale * 1.5f - 1e-3f)));
  }
  dlg.resizes.clear();
  g->Resize(85, 1192, 1.f);  // as it is
  // After the last case the state is 85 x 1192 at 1; a NaN scale is ignored as no change.
  g->Resize(85, 1192, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(dlg.resizes.empty());
  // Across every resize the layout function never ran.
  EXPECT_EQ(layouts, 0);  // no layout on resize unless the resizer asked for it
}

TEST_F(GraphicsTest, PressesGoToTheHostFirstAndRightPressesPressNothing)
{
  auto g = Make();
  const IBitmap strip = g->LoadBitmap("STRIP.png", 2);
  auto* sw = g->AttachControl(new IBSwitchControl(10, 10, strip, kOversampling));
  IMouseMod shiftAlt = Left();
  shiftAlt.S = shiftAlt.A = true;

  // HostParamMouseDown now returns true, which ends the press before the control sees it.
  dlg.hostTakesPresses = true;
  g->OnMouseDown(15, 15, shiftAlt);
  g->OnMouseUp(15, 15, shiftAlt);
  ASSERT_EQ(dlg.hostMouseDowns.size(), 1u);
  EXPECT_EQ(dlg.hostMouseDowns[0].first, kOversampling);
  // Shift is bit 1 and alt bit 4; the left button itself adds no bit.
  EXPECT_EQ(dlg.hostMouseDowns[0].second, 1u | 4u);
  EXPECT_EQ(sw->GetValue(), 0.0);
  EXPECT_TRUE(dlg.log.empty());

  dlg.hostTakesPresses = false;
  IMouseMod right;
  right.R = right.C = true;
  // Right is 16 and ctrl 8. The host is asked even when it declines, but a right press captures
  // nothing.
  g->OnMouseDown(15, 15, right);
  EXPECT_EQ(dlg.hostMouseDowns.back().second, 8u | 16u);
  EXPECT_EQ(g->GetMouseCapture(), nullptr);
  g->OnMouseUp(15, 15, right);
  EXPECT_TRUE(dlg.log.empty());
  EXPECT_EQ(sw->GetValue(), 0.0);

  // A left press the host declines captures the switch, and the release completes begin, set and
  // end on parameter 10.
  g->OnMouseDown(15, 15, Left());
  EXPECT_EQ(g->GetMouseCapture(), sw);
  g->OnMouseUp(15, 15, Left());
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"begin 10", "set 10", "end 10"}));
  EXPECT_EQ(dlg.GetParam(kOversampling)->Value(), 1.0);
}

namespace {

// A switch that counts the second presses of double-clicks that reach it.
class DoubleClickCountingSwitch : public IBSwitchControl {
public:
  using IBSwitchControl::IBSwitchControl;
  // Only counts; it does not call the base class, so a double-click never toggles the switch.
  void OnMouseDblClick(float, float, const IMouseMod&) override { ++doubleClicks; }
  int doubleClicks = 0;
};

}  // namespace

TEST_F(GraphicsTest, TheSecondPressOfADoubleClickGoesToTheHostFirstToo)
{
  auto g = Make();
  const IBitmap strip = g->LoadBitmap("STRIP.png", 2);
  auto* sw = static_cast<DoubleClickCountingSwitch*>(
      g->AttachControl(new DoubleClickCountingSwitch(10, 10, strip, kOversampling)));
  IMouseMod shift = Left();
  shift.S = true;

  g->OnMouseDown(15, 15, shift);
  g->OnMouseUp(15, 15, shift);
  // The double-click event stands for the second press and gets its own release.
  g->OnMouseDblClick(15, 15, shift);
  g->OnMouseUp(15, 15, shift);
  // Both presses reach the host with shift (bit 1).
  EXPECT_EQ(dlg.hostMouseDowns, (std::vector<std::pair<int, unsigned>>{{kOversampling, 1u}, {kOversampling, 1u}}));
  EXPECT_EQ(sw->doubleClicks, 1);
  EXPECT_EQ(sw->GetValue(), 1.0);  // toggled once, by the first press
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"begin 10", "set 10", "end 10"}));

  // a second press that the host takes, or a right one, never reaches the control
  dlg.hostTakesPresses = true;
  // Taken by the host: the control is not reached.
  g->OnMouseDblClick(15, 15, Left());
  dlg.hostTakesPresses = false;
  IMouseMod right;
  right.R = true;
  // A right second press goes to the host (bit 16) but not to the control.
  g->OnMouseDblClick(15, 15, right);
  ASSERT_EQ(dlg.hostMouseDowns.size(), 4u);
  EXPECT_EQ(dlg.hostMouseDowns[2].second, 0u);
  EXPECT_EQ(dlg.hostMouseDowns[3].second, 16u);
  EXPECT_EQ(sw->doubleClicks, 1);
  EXPECT_EQ(sw->GetValue(), 1.0);
}

TEST_F(GraphicsTest, MouseOverTracksTheControlUnderThePointerButNotTheBackground)
{
  auto g = Make();
  g->AttachBackground("PANEL.png");
  const IBitmap strip = g->LoadBitmap("STRIP.png", 3);
  auto* a = g->AttachControl(new IBitmapControl(10, 10, strip, kInput));
  auto* b = g->AttachControl(new IBitmapControl(70, 10, strip, kOutput));
  IMouseMod none;
  // Mouse-over is off by default, so nothing is tracked and the call returns false.
  EXPECT_FALSE(g->OnMouseOver(15, 15, none));  // mouse-over is off
  g->EnableMouseOver(true);
  EXPECT_TRUE(g->OnMouseOver(15, 15, none));
  EXPECT_TRUE(a->GetMouseIsOver());
  // The background is not a mouse-over target; leaving a control clears it and returns false.
  EXPECT_FALSE(g->OnMouseOver(50, 50, none));  // only the background there
  EXPECT_FALSE(a->GetMouseIsOver());
  EXPECT_EQ(g->GetMouseOverControl(), nullptr);
  g->OnMouseOver(75, 15, none);
  EXPECT_TRUE(b->GetMouseIsOver());
  // With a button held, tracking stops and the last control keeps its state.
  EXPECT_FALSE(g->OnMouseOver(15, 15, Left()));  // a button is held: no tracking
  EXPECT_TRUE(b->GetMouseIsOver());
  // Leaving the editor clears the state.
  g->OnMouseOut();
  EXPECT_FALSE(b->GetMouseIsOver());
}

TEST_F(GraphicsTest, FontsComeFromTheModuleAndTextNeedsOne)
{
  auto g = Make();
  const IText style(14.f, COLOR_BLACK, "Roboto-Regular");
  // Before any font is loaded, text measures zero wide.
  EXPECT_EQ(g->MeasureText(style, "6.0 dB").W(), 0.f);  // no font yet: nothing to measure or draw
  // Only the font's file name is looked up, case-insensitively, in the module's table.
  EXPECT_FALSE(g->LoadFont("Roboto-Regular", "Roboto-Missing.ttf"));
  EXPECT_TRUE(g->LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
  EXPECT_TRUE(g->HasFont("Roboto-Regular"));
  const IRECT box = g->MeasureText(style, "6.0 dB");
  // Loose bounds, since exact glyph metrics depend on the font renderer.
  EXPECT_GT(box.W(), 25.f);
  EXPECT_LT(box.W(), 60.f);
  EXPECT_GT(box.H(), 12.f);
}

TEST_F(GraphicsTest, SnapshotWritesTheSurfaceAsPng)
{
  // At display scale 2 the 100 x 80 points become 200 x 160 pixels.
  auto g = Make(2.f);
  g->AttachBackground("PANEL.png");
  const std::string path = ::testing::TempDir() + "drix_graphics_snapshot.png";
  ASSERT_TRUE(g->SaveSnapshotPNG(path.c_str()));
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 200);
  EXPECT_EQ(cairo_image_surface_get_height(s), 160);
  cairo_surface_destroy(s);
  std::remove(path.c_str());
  // An unwritable path makes the save fail.
  EXPECT_FALSE(g->SaveSnapshotPNG("/nonexistent-dir/x.png"));
}

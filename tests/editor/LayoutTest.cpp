// What BuildLayout puts into the editor.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

#include "editor/EditorStyle.h"
#include "platform/igraphics/IBKnobControl.h"
#include "platform/igraphics/IBSwitchControl.h"
#include "platform/igraphics/ResourceTable.h"
#include "tests/editor/EditorFixture.h"

using namespace iplug::igraphics;
using drixtest::EditorFixture;

namespace {

// The three control classes the layout uses, as KindOf tells them apart.
enum class Kind { Knob, Switch, Bitmap };

// One expected control: its kind, the resource name of its bitmap, its frame count, its rectangle
// in points and the parameter it is bound to. Row i is compared with control i + 1, because
// control 0 is the background.
struct Row {
  Kind kind;
  const char* image;
  int frames;
  IRECT rect;
  int param;
};

// The editor's control list after the background, in attach order.
const Row kLayout[] = {
    {Kind::Knob, "SKNOB.png", 61, {12, 531, 70, 589}, kInput},
    {Kind::Knob, "SKNOB.png", 61, {101, 531, 159, 589}, kOutput},
    {Kind::Knob, "BKNOB.png", 61, {50, 287, 121, 358}, kLowGain},
    {Kind::Knob, "BKNOB.png", 61, {50, 16, 121, 87}, kMidGain},
    {Kind::Knob, "BKNOB.png", 61, {50, 105, 121, 176}, kMidFrequency},
    {Kind::Knob, "BKNOB.png", 61, {50, 197, 121, 268}, kHighGain},
    {Kind::Switch, "OVER.png", 2, {6, 7, 31, 24}, kOversampling},
    {Kind::Switch, "BY.png", 2, {3, 348, 28, 373}, kEqualizerIn},
    {Kind::Switch, "BY.png", 2, {3, 490, 28, 515}, kCompressorIn},
    {Kind::Bitmap, "NEEDLE.png", 61, {26, 384, 146, 417}, kMeter},
    {Kind::Knob, "BKNOB.png", 61, {50, 443, 121, 514}, kCompression},
};

// Anything that is neither a knob nor a switch comes out as Bitmap, so the test's own
// IBitmapControl cast is what rejects a control of some other class.
Kind KindOf(const IControl& c)
{
  if (dynamic_cast<const IBKnobControl*>(&c)) return Kind::Knob;
  if (dynamic_cast<const IBSwitchControl*>(&c)) return Kind::Switch;
  return Kind::Bitmap;
}

}  // namespace

class LayoutTest : public EditorFixture {};

// The editor is expected to hold the background first and then the eleven kLayout rows, in that
// order.
TEST_F(LayoutTest, ElevenControlsFollowTheBackgroundAtTheirRectangles)
{
  IGraphics& g = Open();
  // Twelve is the background plus the eleven rows of kLayout.
  ASSERT_EQ(g.NControls(), 12);
  auto* background = dynamic_cast<IBitmapControl*>(g.GetControl(0));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetRECT(), IRECT(0, 0, 171, 596));
  EXPECT_EQ(background->GetParamIdx(), kNoParameter);
  EXPECT_TRUE(background->GetIgnoreMouse());
  EXPECT_EQ(background->GetBitmap().GetResourceName(), "BG.png");

  for (size_t i = 0; i < std::size(kLayout); ++i) {
    const Row& row = kLayout[i];
    // The offset of one skips the background at index 0.
    IControl* c = g.GetControl(static_cast<int>(i) + 1);
    ASSERT_NE(c, nullptr) << i;
    auto* bitmap = dynamic_cast<IBitmapControl*>(c);
    ASSERT_NE(bitmap, nullptr) << i;
    // The message names the image as well as the row, so a kind mismatch points straight at the
    // table entry.
    EXPECT_TRUE(KindOf(*c) == row.kind) << row.image << " row " << i;
    EXPECT_EQ(bitmap->GetBitmap().GetResourceName(), row.image) << i;
    EXPECT_EQ(bitmap->GetBitmap().N(), row.frames) << i;
    // Every bitmap is expected to be the double-resolution image, whatever the display.
    EXPECT_EQ(bitmap->GetBitmap().GetScale(), 2) << i;
    EXPECT_EQ(c->GetRECT(), row.rect) << row.image << " row " << i;
    EXPECT_EQ(c->GetParamIdx(), row.param) << i;
    EXPECT_EQ(c->GetTag(), kNoTag) << i;
    EXPECT_EQ(c->GetGroup(), "") << i;
    // Only knobs carry an action function; the switches and the meter bitmap must have none.
    if (row.kind == Kind::Knob) {
      auto* knob = static_cast<IBKnobControl*>(c);
      EXPECT_TRUE(knob->GetDirection() == EDirection::Vertical) << i;
      EXPECT_EQ(knob->GetGearing(), 4.0) << i;
      EXPECT_TRUE(static_cast<bool>(knob->GetActionFunction())) << i;
    } else {
      EXPECT_FALSE(static_cast<bool>(c->GetActionFunction())) << i;
    }
    if (row.kind == Kind::Switch) {
      EXPECT_EQ(static_cast<IBSwitchControl*>(c)->NumStates(), 2) << i;
    }
    // no two rectangles overlap
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(c->GetRECT().Intersects(kLayout[j].rect)) << i << " and " << j;
  }
}

TEST_F(LayoutTest, SettingsResizerBubbleAndFont)
{
  IGraphics& g = Open();
  EXPECT_TRUE(g.MouseOverIsEnabled());
  EXPECT_FALSE(g.MultiTouchEnabled());  // no touch input on this platform
  EXPECT_FALSE(g.LayoutOnResize());
  EXPECT_TRUE(g.GetResizerMode() == EUIResizerMode::Scale);
  EXPECT_EQ(g.FPS(), 60);
  EXPECT_EQ(static_cast<IGraphicsLinux&>(g).GetRedrawTimer()->PeriodMs(), 15u);

  ICornerResizerControl* resizer = g.GetCornerResizer();
  ASSERT_NE(resizer, nullptr);
  // The resizer is the 20-point square in the bottom-right corner: 171 - 20 = 151 and 596 - 20 =
  // 576.
  EXPECT_EQ(resizer->GetRECT(), IRECT(151, 576, 171, 596));
  EXPECT_EQ(resizer->GetSize(), 20.f);
  EXPECT_EQ(resizer->GetColor(), IColor(10, 0, 0, 0));
  EXPECT_EQ(resizer->GetMouseOverColor(), IColor(255, 0, 0, 0));
  EXPECT_EQ(resizer->GetDragColor(), IColor(255, 0, 0, 0));

  IBubbleControl* bubble = g.GetBubbleControl();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->GetFillColor(), IColor(255, 255, 255, 255));
  EXPECT_EQ(bubble->GetOutlineColor(), IColor(255, 0, 0, 0));
  EXPECT_EQ(bubble->GetRoundness(), 5.f);
  EXPECT_STREQ(bubble->GetTextStyle().mFont, "Roboto-Regular");
  EXPECT_EQ(bubble->GetTextStyle().mSize, 14.f);
  EXPECT_FALSE(bubble->IsShowing());
  EXPECT_TRUE(g.HasFont("Roboto-Regular"));

  // each of the six files decoded once, though asked for eleven times
  EXPECT_EQ(g.NumDecodedImages(), 6);
}

TEST_F(LayoutTest, DefaultTextStyleAndColoursAreTheEditorsOwn)
{
  char expectedFont[64] = "Roboto-Regular";
  // Comparing the whole 64-byte buffer also checks that every byte after the name's terminator is
  // zero, which EXPECT_STREQ would not.
  EXPECT_EQ(std::memcmp(DefaultTextStyle.mFont, expectedFont, sizeof expectedFont), 0);  // the rest zero
  EXPECT_EQ(DefaultTextStyle.mSize, 14.f);
  EXPECT_EQ(DefaultTextStyle.mFGColor, IColor(255, 0, 0, 0));
  EXPECT_EQ(DefaultTextStyle.mTextEntryBGColor, IColor(255, 255, 255, 255));
  EXPECT_EQ(DefaultTextStyle.mTextEntryFGColor, IColor(255, 0, 0, 0));
  EXPECT_EQ(DefaultTextStyle.mAngle, 0.f);
  EXPECT_TRUE(DefaultTextStyle.mAlign == EAlign::Center);
  EXPECT_TRUE(DefaultTextStyle.mVAlign == EVAlign::Middle);
  EXPECT_EQ(TranslucentBlack, IColor(10, 0, 0, 0));
  EXPECT_EQ(OpaqueBlack, IColor(255, 0, 0, 0));
}

// Each pass installs a factory that sets its own display scale, then opens and closes an editor.
TEST_F(LayoutTest, EveryDisplayScaleFindsTheDoubleResolutionImages)
{
  for (float display : {1.f, 1.5f, 2.f}) {
    // The display scale is captured by value, so each pass's factory keeps its own scale.
    dlg.mMakeGraphicsFunc = [this, display]() {
      IGraphics* g = MakeEditorGraphics(dlg);
      g->SetScreenScale(display);
      return g;
    };
    IGraphics& g = Open();
    const auto& bg = static_cast<IBitmapControl*>(g.GetControl(0))->GetBitmap();
    EXPECT_EQ(bg.GetScale(), 2) << display;
    // W and H are in points: 342 pixels / 2 = 171.
    EXPECT_EQ(bg.W(), 171) << display;  // 1193 pixels high: 596 points
    EXPECT_EQ(bg.H(), 596) << display;
    for (int i = 1; i < g.NControls(); ++i) {
      const auto& bmp = static_cast<IBitmapControl*>(g.GetControl(i))->GetBitmap();
      EXPECT_TRUE(bmp.IsValid()) << display << " " << bmp.GetResourceName();
      EXPECT_EQ(bmp.GetScale(), 2) << display;
    }
    // For displays 1, 1.5 and 2 this gives 171, 257 (from 256.5) and 342. Subtracting 1e-3 keeps a
    // float product that lands just above a whole number from rounding up one pixel too many.
    EXPECT_EQ(g.PixelWidth(), static_cast<int>(std::ceil(171 * display - 1e-3f)));
    // Closing the window lets the next pass's Open build a new graphics object with its own scale.
    dlg.CloseWindow();
  }
}

TEST_F(LayoutTest, ImagesFollowAChangeOfDisplayScale)
{
  IGraphics& g = Open();
  g.SetScreenScale(3.f);  // 3 is tried first, then 2: still the stored double-resolution images
  const auto& knob = Control(kInput).GetBitmap();
  EXPECT_EQ(knob.GetScale(), 2);
  // The frame width is in points: the 116-pixel SKNOB frames at scale 2 give 58, the width of the
  // Input knob's rectangle (12 to 70).
  EXPECT_EQ(knob.FW(), 58);
  // 171 points × 3 = 513 pixels.
  EXPECT_EQ(g.PixelWidth(), 513);
  // The count stays at six, so a change of scale must not decode the images again.
  EXPECT_EQ(g.NumDecodedImages(), 6);
}

TEST_F(LayoutTest, OpeningShowsTheParameterValuesWithoutABubble)
{
  dlg.GetParam(kEqualizerIn)->Set(1.0);
  dlg.GetParam(kCompressorIn)->Set(0.0);
  dlg.GetParam(kMidFrequency)->Set(7.0);
  Open();
  EXPECT_EQ(Control(kEqualizerIn).GetFrame(), 1);  // lamp lit: section in
  EXPECT_EQ(Control(kCompressorIn).GetFrame(), 0);
  EXPECT_EQ(Control(kOversampling).GetFrame(), 0);
  // Frame 30 is the middle of the 61 frames, 0 to 60.
  EXPECT_EQ(Control(kInput).GetFrame(), 30);  // 0 dB: straight up
  // A mid frequency of 7.0 shows as frame 60, the last frame.
  EXPECT_EQ(Control(kMidFrequency).GetFrame(), 60);
  EXPECT_EQ(Control(kMeter).GetFrame(), 0);
  // Even after 300 ticks no bubble appears and nothing is logged, so opening the editor must not
  // send anything back.
  Tick(300);
  EXPECT_FALSE(Bubble().IsShowing());
  EXPECT_TRUE(dlg.log.empty());
}

TEST_F(LayoutTest, SnapshotOfTheLaidOutEditor)
{
  dlg.GetParam(kInput)->Set(6.0);
  dlg.GetParam(kCompression)->Set(12.0);
  IGraphicsLinux& g = Open();
  dlg.SendParameterValueFromDelegate(kMeter, 0.5, false);
  // the Output knob held after a drag, its bubble fully faded in
  g.OnMouseDown(130, 560, Left());
  // The press lands inside the Output knob's rectangle (101..159 by 531..589), and the drag moves
  // it 29 points upwards.
  g.OnMouseDrag(130, 560, 0.f, -29.f, Left());
  Tick(200);
  const std::string path = ::testing::TempDir() + "drix_editor_snapshot.png";
  ASSERT_TRUE(g.SaveSnapshotPNG(path.c_str()));
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  // The snapshot is expected at 171 × 596, the editor's size in points.
  EXPECT_EQ(cairo_image_surface_get_width(s), 171);
  EXPECT_EQ(cairo_image_surface_get_height(s), 596);
  cairo_surface_destroy(s);
  // Setting the environment variable keeps the PNG for inspection.
  if (!std::getenv("DRIX_KEEP_SNAPSHOT")) std::remove(path.c_str());
}

TEST(EmbeddedResources, SevenStoredNamesWithTheirTypesAndImageFormats)
{
  // Each knob strip is one frame wide and 61 frames tall: 142 × 61 = 8662 and 116 × 61 = 7076. The
  // needle's 240 × 4026 gives 66-pixel frames, which halve to its 120 × 33 point rectangle.
  const struct {
    const char* type;
    const char* name;
    uint32_t width, height;
  } expected[] = {
      {"PNG", "\"BG@2X.PNG\"", 342, 1193},     {"PNG", "\"BKNOB@2X.PNG\"", 142, 8662},
      {"PNG", "\"SKNOB@2X.PNG\"", 116, 7076},  {"PNG", "\"NEEDLE@2X.PNG\"", 240, 4026},
      {"PNG", "\"BY@2X.PNG\"", 50, 100},       {"PNG", "\"OVER@2X.PNG\"", 50, 68},
      {"TTF", "\"ROBOTO-REGULAR.TTF\"", 0, 0},
  };
  const auto* table = static_cast<const iplug::igraphics::ResourceTable*>(LibraryInstance);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->count, 7);
  // Reads a big-endian 32-bit integer, the byte order PNG and TrueType use.
  auto be32 = [](const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
  };
  for (int i = 0; i < table->count; ++i) {
    const auto& e = table->entries[i];
    EXPECT_STREQ(e.type, expected[i].type);
    EXPECT_STREQ(e.name, expected[i].name);
    // The only non-PNG entry, the font, is checked just for the TrueType version tag at its start.
    if (std::strcmp(e.type, "PNG") != 0) {
      ASSERT_GE(e.size, 4u);
      EXPECT_EQ(be32(e.data), 0x00010000u) << "a TrueType font";
      continue;
    }
    // 33 bytes is the 8-byte signature plus a whole IHDR chunk: 4 for the length, 4 for the type,
    // 13 of data and 4 of CRC.
    ASSERT_GE(e.size, 33u);
    EXPECT_EQ(std::memcmp(e.data, "\x89PNG\r\n\x1a\n", 8), 0) << e.name;
    // Width and height follow the signature (8), the chunk length (4) and the chunk type (4), at
    // offsets 16 and 20.
    EXPECT_EQ(be32(e.data + 16), expected[i].width) << e.name;
    EXPECT_EQ(be32(e.data + 20), expected[i].height) << e.name;
    // Bytes 24, 25 and 28 are IHDR's bit depth, colour type and interlace method.
    EXPECT_EQ(e.data[24], 8) << e.name << ": 8 bits per channel";
    EXPECT_EQ(e.data[25], 6) << e.name << ": RGBA";
    EXPECT_EQ(e.data[28], 0) << e.name << ": not interlaced";
  }
}

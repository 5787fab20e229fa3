// The editor delegate: opening and closing, the kept editor values, the editor-state fields, and values
// handed to the controls.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphicsLinux.h"
#include "platform/iplug/Timer.h"
#include "tests/igraphics/TestDelegate.h"
#include "tests/igraphics/TestImages.h"

using namespace iplug::igraphics;
using iplug::IByteChunk;

namespace {

class EditorDelegateTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    iplug::RunLoop::Current().UseManualClock();
    // Registers one 61-frame strip image in the test resources under a quoted @2X name. The layout
    // below then loads it as "STRIP.png" through the module handle set on each editor.
    res.Add("PNG", "\"STRIP@2X.PNG\"", drixtest::MakePng(20, 120, {{255, 0, 0}}, 61));
    // Each editor made here is 171 by 596 at draw scale 1, and these are the defaults the tests
    // compare against. The counter shows whether an opening made a new editor or reused the open
    // one.
    dlg.mMakeGraphicsFunc = [this]() {
      ++makes;
      auto* g = new IGraphicsLinux(dlg, 171, 596, 60, 1.f);
      g->SetModuleHandle(res.Handle());
      return g;
    };
    // Records the draw scale seen when the layout runs, so a test can tell whether a kept scale
    // was applied before the controls were attached. The two controls are attached in a fixed
    // order, so control 0 is bound to kMeter and control 1 to kInput.
    dlg.mLayoutFunc = [this](IGraphics* g) {
      ++layouts;
      scaleAtLayout = g->GetDrawScale();
      g->AttachControl(new IBitmapControl(0, 0, g->LoadBitmap("STRIP.png", 61), kMeter));
      g->AttachControl(new IBitmapControl(20, 0, g->LoadBitmap("STRIP.png", 61), kInput));
    };
  }

  // Builds the 12-byte editor-state record: width, height, then scale, four bytes each, so the
  // scale sits at offset 8.
  static IByteChunk Chunk(int32_t w, int32_t h, float s)
  {
    IByteChunk c;
    c.Put(&w);
    c.Put(&h);
    c.Put(&s);
    return c;
  }

  drixtest::TestDelegate dlg;
  drixtest::TestResources res;
  int makes = 0;
  int layouts = 0;
  float scaleAtLayout = 0.f;
};

}  // namespace

TEST_F(EditorDelegateTest, FirstOpeningMakesAndLaysOutOneEditorAtItsDefaultSize)
{
  EXPECT_EQ(dlg.GetUI(), nullptr);
  EXPECT_EQ(dlg.OpenWindow(nullptr), nullptr);  // offscreen: no platform view
  ASSERT_NE(dlg.GetUI(), nullptr);
  EXPECT_EQ(dlg.GetUI()->Width(), 171);
  EXPECT_EQ(dlg.GetUI()->Height(), 596);
  EXPECT_EQ(dlg.GetUI()->GetDrawScale(), 1.f);
  // A second opening with an editor already open must neither make nor lay out again.
  dlg.OpenWindow(nullptr);  // already open: nothing new
  EXPECT_EQ(makes, 1);
  EXPECT_EQ(layouts, 1);
  EXPECT_TRUE(dlg.resizes.empty());
}

TEST_F(EditorDelegateTest, NoMakeGraphicsFunctionMeansNoEditor)
{
  // With no factory, opening and closing do nothing, and the kept scale stays at its initial 0.
  dlg.mMakeGraphicsFunc = nullptr;
  EXPECT_EQ(dlg.OpenWindow(nullptr), nullptr);
  EXPECT_EQ(dlg.GetUI(), nullptr);
  dlg.CloseWindow();
  EXPECT_EQ(dlg.GetKeptEditorScale(), 0.f);
}

TEST_F(EditorDelegateTest, OpeningShowsParameterValuesWithoutActions)
{
  dlg.GetParam(kInput)->Set(12.0);  // normalised 0.75
  dlg.OpenWindow(nullptr);
  EXPECT_EQ(dlg.GetUI()->GetControl(1)->GetValue(), 0.75);
  EXPECT_TRUE(dlg.log.empty());
}

// Closing copies the editor's current size and scale into the kept values. The next opening
// applies them before the layout, so the controls are laid out at scale 1.5.
TEST_F(EditorDelegateTest, ClosingKeepsSizeAndScaleForTheNextOpening)
{
  EXPECT_EQ(dlg.GetKeptEditorWidth(), 0);
  EXPECT_EQ(dlg.GetKeptEditorHeight(), 0);
  EXPECT_EQ(dlg.GetKeptEditorScale(), 0.f);
  dlg.OpenWindow(nullptr);
  dlg.GetUI()->Resize(171, 596, 1.5f);
  dlg.CloseWindow();
  EXPECT_EQ(dlg.GetUI(), nullptr);
  EXPECT_EQ(dlg.GetKeptEditorWidth(), 171);
  EXPECT_EQ(dlg.GetKeptEditorHeight(), 596);
  EXPECT_EQ(dlg.GetKeptEditorScale(), 1.5f);

  dlg.OpenWindow(nullptr);
  EXPECT_EQ(makes, 2);
  EXPECT_EQ(layouts, 2);
  EXPECT_EQ(scaleAtLayout, 1.5f);  // resized before the layout ran
  EXPECT_EQ(dlg.GetUI()->GetDrawScale(), 1.5f);
}

TEST_F(EditorDelegateTest, KeptValuesOpenWithinTheLimits)
{
  const struct {
    int32_t w, h;
    float s;
    int expectW, expectH;
    float expectS;
  } cases[] = {
      {171, 596, 3.f, 171, 596, 2.f},  {171, 596, 0.25f, 171, 596, 0.5f}, {1000, 596, 1.f, 342, 596, 1.f},
      {1000, 100, 5.f, 342, 298, 2.f}, {0, 596, 1.5f, 171, 596, 1.f},     {171, 0, 1.5f, 171, 596, 1.f},
      {171, 596, 0.f, 171, 596, 1.f},  {-10, 596, 1.f, 85, 596, 1.f},
  };
  for (const auto& c : cases) {
    const IByteChunk chunk = Chunk(c.w, c.h, c.s);
    // The return value is the read position after the record, here 0 + 12.
    EXPECT_EQ(dlg.UnserializeEditorState(chunk, 0), 12);
    EXPECT_EQ(dlg.GetKeptEditorWidth(), c.w);  // kept as read, even when 0
    EXPECT_EQ(dlg.GetKeptEditorScale(), c.s);
    dlg.OpenWindow(nullptr);
    EXPECT_EQ(dlg.GetUI()->Width(), c.expectW) << c.w << "x" << c.h << "@" << c.s;
    EXPECT_EQ(dlg.GetUI()->Height(), c.expectH) << c.w << "x" << c.h << "@" << c.s;
    EXPECT_EQ(dlg.GetUI()->GetDrawScale(), c.expectS) << c.w << "x" << c.h << "@" << c.s;
    dlg.CloseWindow();
  }
}

TEST_F(EditorDelegateTest, EditorStateComesFromTheOpenEditorOrTheKeptValues)
{
  IByteChunk closed;
  EXPECT_TRUE(dlg.SerializeEditorState(closed));
  ASSERT_EQ(closed.Size(), 12);
  // With no editor open and nothing kept, the record is written from the zeroed kept values.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(closed.GetData()[i], 0) << i;

  dlg.OpenWindow(nullptr);
  IByteChunk open;
  EXPECT_TRUE(dlg.SerializeEditorState(open));
  // Fields are written little-endian: 0xAB is 171, 0x0254 is 596, and 0x3F800000 is 1.0f.
  const uint8_t expected[12] = {0xAB, 0, 0, 0, 0x54, 0x02, 0, 0, 0, 0, 0x80, 0x3F};  // 171, 596, 1.0f
  ASSERT_EQ(open.Size(), 12);
  EXPECT_EQ(std::memcmp(open.GetData(), expected, 12), 0);

  dlg.GetUI()->Resize(171, 596, 2.f);
  dlg.CloseWindow();
  IByteChunk kept;
  dlg.SerializeEditorState(kept);
  float scale = 0.f;
  kept.Get(&scale, 8);
  EXPECT_EQ(scale, 2.f);
}

// Each field is read only if all four of its bytes are present. For example, 7 bytes fill the
// width, leave height and scale at zero, and return -1. The kept values are reset on every read,
// so an earlier case's numbers never leak into a later one.
TEST_F(EditorDelegateTest, ShortRecordsReadZerosAndReportMinusOne)
{
  const IByteChunk full = Chunk(171, 596, 1.5f);
  const struct {
    int length;
    int32_t w, h;
    float s;
    int pos;
  } cases[] = {
      {0, 0, 0, 0.f, -1},     {3, 0, 0, 0.f, -1},      {4, 171, 0, 0.f, -1},     {7, 171, 0, 0.f, -1},
      {8, 171, 596, 0.f, -1}, {11, 171, 596, 0.f, -1}, {12, 171, 596, 1.5f, 12},
  };
  for (const auto& c : cases) {
    IByteChunk chunk;
    chunk.PutBytes(full.GetData(), c.length);
    EXPECT_EQ(dlg.UnserializeEditorState(chunk, 0), c.pos) << c.length;
    EXPECT_EQ(dlg.GetKeptEditorWidth(), c.w) << c.length;
    EXPECT_EQ(dlg.GetKeptEditorHeight(), c.h) << c.length;
    EXPECT_EQ(dlg.GetKeptEditorScale(), c.s) << c.length;
  }
  // A negative start fails and zeroes the kept width left at 171 by the loop's last case.
  EXPECT_EQ(dlg.UnserializeEditorState(full, -1), -1);
  EXPECT_EQ(dlg.GetKeptEditorWidth(), 0);
  IByteChunk offset;
  offset.PutBytes("xyz", 3);
  offset.PutBytes(full.GetData(), 12);
  EXPECT_EQ(dlg.UnserializeEditorState(offset, 3), 15);
  EXPECT_EQ(dlg.GetKeptEditorHeight(), 596);
  // A start so large that adding 12 would overflow an int fails with -1.
  EXPECT_EQ(dlg.UnserializeEditorState(offset, std::numeric_limits<int>::max() - 2), -1);
}

// With an editor open, a loaded record resizes it at once within the same limits as an opening.
// The kept values stay untouched until the editor closes.
TEST_F(EditorDelegateTest, ALoadedRecordResizesAnOpenEditorOnlyWhenAllFieldsAreNonzero)
{
  dlg.OpenWindow(nullptr);
  EXPECT_EQ(dlg.UnserializeEditorState(Chunk(1000, 100, 5.f), 0), 12);
  EXPECT_EQ(dlg.GetUI()->Width(), 342);
  EXPECT_EQ(dlg.GetUI()->Height(), 298);
  EXPECT_EQ(dlg.GetUI()->GetDrawScale(), 2.f);
  ASSERT_EQ(dlg.resizes.size(), 1u);
  EXPECT_EQ(dlg.GetKeptEditorWidth(), 0);  // the kept values wait for the closing

  // A record equal to the current size triggers no resize, and a record with any zero field is
  // ignored by the open editor.
  dlg.UnserializeEditorState(Chunk(342, 298, 2.f), 0);  // the same again: nothing happens
  dlg.UnserializeEditorState(Chunk(0, 596, 1.f), 0);
  dlg.UnserializeEditorState(Chunk(171, 596, 0.f), 0);
  EXPECT_EQ(dlg.resizes.size(), 1u);
  EXPECT_EQ(dlg.GetUI()->Width(), 342);
  EXPECT_EQ(makes, 1);
  EXPECT_EQ(layouts, 1);  // a resize never lays out again
}

TEST_F(EditorDelegateTest, AScaleThatIsNotANumberCountsAsZero)
{
  // A NaN scale is stored as 0, so opening treats the kept values like any record with a zero
  // field. Loading the same record into the open editor changes nothing, and saving then reports
  // the open editor's own scale of 1.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  dlg.UnserializeEditorState(Chunk(200, 400, nan), 0);
  EXPECT_EQ(dlg.GetKeptEditorWidth(), 200);
  EXPECT_EQ(dlg.GetKeptEditorScale(), 0.f);
  dlg.OpenWindow(nullptr);
  EXPECT_EQ(dlg.GetUI()->Width(), 171);  // a zero among the kept values: opens as made
  dlg.UnserializeEditorState(Chunk(200, 400, nan), 0);
  EXPECT_EQ(dlg.GetUI()->Width(), 171);
  EXPECT_EQ(dlg.GetUI()->GetDrawScale(), 1.f);
  EXPECT_TRUE(dlg.resizes.empty());
  IByteChunk out;
  dlg.SerializeEditorState(out);
  float scale = -1.f;
  out.Get(&scale, 8);
  EXPECT_EQ(scale, 1.f);
}

TEST_F(EditorDelegateTest, ValuesFromTheDelegateSetTheBoundControlsOnly)
{
  // Values are pushed to the controls bound to a parameter; with no editor open there is nothing
  // to push to.
  dlg.SendParameterValueFromDelegate(kMeter, 0.5, false);  // no editor: nothing, and no crash
  dlg.OpenWindow(nullptr);
  IControl* needle = dlg.GetUI()->GetControl(0);
  IControl* input = dlg.GetUI()->GetControl(1);
  const struct {
    double value;
    double shown;
  } meter[] = {{0.0, 0.0}, {0.5, 0.5}, {0.9917, 0.9917}, {1.5, 1.0}, {-3.0, 0.0}};
  for (const auto& c : meter) {
    dlg.SendParameterValueFromDelegate(kMeter, c.value, false);
    EXPECT_DOUBLE_EQ(needle->GetValue(), c.shown) << c.value;
  }
  EXPECT_EQ(dlg.GetParam(kMeter)->Value(), 0.0);            // the parameter itself never moves
  dlg.SendParameterValueFromDelegate(kInput, 12.0, false);  // plain dB, normalised through the parameter
  EXPECT_DOUBLE_EQ(input->GetValue(), 0.75);
  // With the normalised flag set, 0.25 goes to the control unchanged, and the parameter still
  // reads 0.
  dlg.SendParameterValueFromDelegate(kInput, 0.25, true);
  EXPECT_DOUBLE_EQ(input->GetValue(), 0.25);
  EXPECT_EQ(dlg.GetParam(kInput)->Value(), 0.0);
  // A NaN value is dropped, so the control keeps its last value.
  dlg.SendParameterValueFromDelegate(kInput, std::numeric_limits<double>::quiet_NaN(), true);
  EXPECT_DOUBLE_EQ(input->GetValue(), 0.25);
  // An index with no bound control is ignored, and none of these calls logs an action.
  dlg.SendParameterValueFromDelegate(99, 0.5, false);
  EXPECT_TRUE(dlg.log.empty());
}

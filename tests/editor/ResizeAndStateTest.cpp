// The corner resizer, the editor's size and scale across openings, and the editor-state fields.
#include <cstring>

#include "tests/editor/EditorFixture.h"

using namespace iplug::igraphics;
using drixtest::EditorFixture;

namespace {

class ResizeAndStateTest : public EditorFixture {
protected:
  static iplug::IByteChunk Record(int32_t w, int32_t h, float s)
  {
    iplug::IByteChunk c;
    c.Put(&w);
    c.Put(&h);
    c.Put(&s);
    return c;
  }
  // a pointer position given in device pixels, as the platform would report it in points
  void DragToDevice(float px, float py)
  {
    const float ts = UI().GetTotalScale();
    UI().OnMouseDrag(px / ts, py / ts, 0.f, 0.f, Left());
  }
};

TEST_F(ResizeAndStateTest, TheResizerSquareWinsWhereItOverlapsTheOutputKnob)
{
  IGraphics& g = Open();
  IControl* output = &Control(kOutput);
  EXPECT_EQ(g.GetMouseControl(155, 580), g.GetCornerResizer());  // shared by (151, 576)-(159, 589)
  EXPECT_EQ(g.GetMouseControl(150, 580), output);
  EXPECT_EQ(g.GetMouseControl(170.9f, 595.9f), g.GetCornerResizer());

  g.Resize(171, 596, 0.5f);
  EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(131, 556, 171, 596));  // 20 / 0.5 points
  EXPECT_EQ(g.GetMouseControl(135, 560), g.GetCornerResizer());
  EXPECT_EQ(g.GetMouseControl(130, 550), output);

  // a press in the shared part starts a resize and never touches the knob
  g.OnMouseDown(140, 570, Left());
  EXPECT_TRUE(g.IsResizing());
  EXPECT_TRUE(g.GetCornerResizer()->IsDragging());
  g.OnMouseUp(140, 570, Left());
  EXPECT_FALSE(g.IsResizing());
  EXPECT_TRUE(dlg.log.empty());
  EXPECT_EQ(output->GetValue(), 0.5);
}

TEST_F(ResizeAndStateTest, DraggingToTwiceTheDistanceDoublesTheScaleUpToTheLimit)
{
  IGraphics& g = Open();
  g.OnMouseDown(161, 586, Left());
  DragToDevice(322, 586);  // only to the right: the smaller ratio wins
  EXPECT_EQ(g.GetDrawScale(), 1.f);
  EXPECT_TRUE(dlg.resizes.empty());
  DragToDevice(241.5f, 879);  // 1.5 times in both directions
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.5f);
  DragToDevice(322, 1172);
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 2.f);
  EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(161, 586, 171, 596));
  DragToDevice(483, 1758);  // three times: held at twice
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 2.f);
  g.OnMouseUp(241.5f, 879, Left());
  EXPECT_EQ(g.Width(), 171);  // the points stay; only the scale changed
  EXPECT_EQ(g.Height(), 596);
  EXPECT_EQ(g.PixelWidth(), 342);
  EXPECT_EQ(g.PixelHeight(), 1192);
  ASSERT_EQ(dlg.resizes.size(), 2u);
  EXPECT_EQ(dlg.resizes.back().width, 171);
  EXPECT_EQ(dlg.resizes.back().scale, 2.f);
  EXPECT_EQ(dlg.GetUI(), &g);  // no new graphics object, no new layout
  EXPECT_EQ(g.NControls(), 12);

  g.OnMouseDown(168, 593, Left());  // device (336, 1186)
  DragToDevice(84, 296.5f);         // a quarter: held at half
  g.OnMouseUp(42, 148, Left());
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 0.5f);
}

TEST_F(ResizeAndStateTest, TheResizerShowsTheResizeCursorAndItsColoursWhileHoveredOrDragged)
{
  IGraphics& g = Open();
  ICornerResizerControl* resizer = g.GetCornerResizer();
  EXPECT_EQ(resizer->GetCurrentColor(), IColor(10, 0, 0, 0));
  g.OnMouseOver(165, 590, IMouseMod{});
  EXPECT_TRUE(g.GetCursorRecord().cursor == ECursor::SizeNWSE);
  EXPECT_EQ(resizer->GetCurrentColor(), IColor(255, 0, 0, 0));
  g.OnMouseOver(100, 100, IMouseMod{});
  EXPECT_TRUE(g.GetCursorRecord().cursor == ECursor::Arrow);
  EXPECT_EQ(resizer->GetCurrentColor(), IColor(10, 0, 0, 0));
  g.OnMouseDown(165, 590, Left());
  EXPECT_EQ(resizer->GetCurrentColor(), IColor(255, 0, 0, 0));
}

TEST_F(ResizeAndStateTest, CloseAtOneAndAHalfAndReopenAtOneAndAHalf)
{
  int makes = 0;
  dlg.mMakeGraphicsFunc = [this, &makes]() {
    ++makes;
    return MakeEditorGraphics(dlg);
  };
  Open().Resize(171, 596, 1.5f);
  dlg.CloseWindow();
  IGraphics& g = Open();
  EXPECT_EQ(makes, 2);
  EXPECT_EQ(g.GetDrawScale(), 1.5f);
  EXPECT_EQ(g.NControls(), 12);  // laid out anew
  EXPECT_NEAR(g.GetCornerResizer()->GetRECT().W(), 20.f / 1.5f, 1e-4f);
}

TEST_F(ResizeAndStateTest, RememberedValuesOpenWithinTheLimits)
{
  dlg.UnserializeEditorState(Record(171, 596, 3.f), 0);
  EXPECT_EQ(Open().GetDrawScale(), 2.f);
  dlg.CloseWindow();
  dlg.UnserializeEditorState(Record(1000, 596, 1.f), 0);
  EXPECT_EQ(Open().Width(), 342);
  dlg.CloseWindow();
  dlg.UnserializeEditorState(Record(0, 0, 0.f), 0);  // a record from an editor never opened
  IGraphics& g = Open();
  EXPECT_EQ(g.Width(), 171);
  EXPECT_EQ(g.Height(), 596);
  EXPECT_EQ(g.GetDrawScale(), 1.f);
}

TEST_F(ResizeAndStateTest, TheOpenEditorWritesItsSizeAndScale)
{
  Open();
  iplug::IByteChunk chunk;
  ASSERT_TRUE(dlg.SerializeEditorState(chunk));
  const uint8_t expected[] = {0xAB, 0x00, 0x00, 0x00, 0x54, 0x02, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F};
  ASSERT_EQ(chunk.Size(), 12);
  EXPECT_EQ(std::memcmp(chunk.GetData(), expected, sizeof expected), 0);
}

TEST_F(ResizeAndStateTest, ALoadedRecordResizesTheOpenEditor)
{
  IGraphics& g = Open();
  EXPECT_EQ(dlg.UnserializeEditorState(Record(1000, 100, 5.f), 0), 12);
  EXPECT_EQ(g.Width(), 342);
  EXPECT_EQ(g.Height(), 298);
  EXPECT_EQ(g.GetDrawScale(), 2.f);
  EXPECT_EQ(g.PixelWidth(), 684);
  EXPECT_EQ(g.PixelHeight(), 596);
  EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(332, 288, 342, 298));
  dlg.UnserializeEditorState(Record(0, 100, 5.f), 0);  // a zero field leaves it as it is
  EXPECT_EQ(g.Width(), 342);
  EXPECT_EQ(dlg.resizes.size(), 1u);
  // the whole editor is drawn at the new size: all that lies within 342 x 298 points, the resizer included
  EXPECT_TRUE(g.DrawDirty());
  EXPECT_EQ(g.LastFrameControlsDrawn(), 7);
}

}  // namespace

// Knobs, switches and the value bubble under the pointer, and values that come from the host.
#include <cmath>

#include "tests/editor/EditorFixture.h"

using namespace iplug::igraphics;
using drixtest::EditorFixture;

namespace {

// Every test here starts with the editor already open on the test delegate.
class GesturesTest : public EditorFixture {
protected:
  void SetUp() override
  {
    EditorFixture::SetUp();
    Open();
  }

  // a press at the knob's centre, moves by (0, dy) in equal steps, and no release
  void PressAndDrag(int paramIdx, float dy, int steps, const IMouseMod& mod)
  {
    const IRECT r = Control(paramIdx).GetRECT();
    UI().OnMouseDown(r.MW(), r.MH(), mod);
    // Each step moves dy / steps at the knob's centre, so the steps add up to exactly dy.
    for (int i = 0; i < steps; ++i) UI().OnMouseDrag(r.MW(), r.MH(), 0.f, dy / steps, mod);
  }
  void Release(int paramIdx)
  {
    const IRECT r = Control(paramIdx).GetRECT();
    UI().OnMouseUp(r.MW(), r.MH(), Left());
  }
};

TEST_F(GesturesTest, AFullVerticalSweepTakesFourTimesTheKnobHeightOrTenTimesThatFine)
{
  const struct {
    int param;
    float travel;  // points upwards for 0 to 1
    bool shift, control;
  } cases[] = {
      {kCompression, 284.f, false, false}, {kLowGain, 284.f, false, false}, {kInput, 232.f, false, false},
      {kMidGain, 2840.f, true, false},     {kOutput, 2320.f, false, true},  {kHighGain, 2840.f, false, true},
  };
  for (const auto& c : cases) {
    dlg.log.clear();
    // Each case starts the knob from normalised 0 through the delegate, and the log is cleared
    // first, so only the drag is counted.
    dlg.SendParameterValueFromDelegate(c.param, 0.0, true);
    const IMouseMod mod = Left(c.shift, c.control);
    // Half the travel in four steps reaches 0.5; four more eighths reach 1.0. The extra 50 points
    // change nothing, so they add no set: 4 + 4 = 8.
    PressAndDrag(c.param, -c.travel / 2.f, 4, mod);
    EXPECT_DOUBLE_EQ(Control(c.param).GetValue(), 0.5) << c.param;
    const IRECT r = Control(c.param).GetRECT();
    for (int i = 0; i < 4; ++i) UI().OnMouseDrag(r.MW(), r.MH(), 0.f, -c.travel / 8.f, mod);
    EXPECT_DOUBLE_EQ(Control(c.param).GetValue(), 1.0) << c.param;
    UI().OnMouseDrag(r.MW(), r.MH(), 0.f, -50.f, mod);  // further up: stays at the top
    EXPECT_DOUBLE_EQ(Control(c.param).GetValue(), 1.0) << c.param;
    EXPECT_EQ(Control(c.param).GetFrame(), 60);
    Release(c.param);
    EXPECT_EQ(dlg.GetParam(c.param)->Value(), dlg.GetParam(c.param)->GetMax()) << c.param;
    // one gesture: touch at the press, one set per change, release at the release
    EXPECT_EQ(dlg.log.front(), "begin " + std::to_string(c.param));
    EXPECT_EQ(dlg.Count("set"), 8) << c.param;
    EXPECT_EQ(dlg.log.back(), "end " + std::to_string(c.param));
  }
}

TEST_F(GesturesTest, HorizontalDraggingChangesNothing)
{
  // The press moves zero points, and the later moves are purely horizontal. No set is logged, and
  // the parameter keeps 0.0, its value at the knob's middle.
  PressAndDrag(kLowGain, 0.f, 1, Left());
  const IRECT r = Control(kLowGain).GetRECT();
  UI().OnMouseDrag(r.MW() + 80.f, r.MH(), 80.f, 0.f, Left());
  UI().OnMouseDrag(r.MW() - 40.f, r.MH(), -120.f, 0.f, Left());
  Release(kLowGain);
  EXPECT_EQ(Control(kLowGain).GetValue(), 0.5);
  EXPECT_EQ(dlg.Count("set"), 0);
  EXPECT_EQ(dlg.GetParam(kLowGain)->Value(), 0.0);
}

TEST_F(GesturesTest, TheKnobHidesThePointerAndBringsItBackWhereTheDragBegan)
{
  // The pointer is hidden once at the press. At the release it is shown again and moved back to
  // the press point, although the release comes 10 points higher.
  const IRECT r = Control(kInput).GetRECT();
  UI().OnMouseDown(r.MW(), r.MH(), Left());
  EXPECT_TRUE(UI().GetCursorRecord().hidden);
  UI().OnMouseDrag(r.MW(), r.MH(), 0.f, -10.f, Left());
  UI().OnMouseUp(r.MW(), r.MH() - 10.f, Left());
  EXPECT_FALSE(UI().GetCursorRecord().hidden);
  EXPECT_EQ(UI().GetCursorRecord().hideCount, 1);
  ASSERT_EQ(UI().GetCursorRecord().moves.size(), 1u);
  EXPECT_EQ(UI().GetCursorRecord().moves[0], std::make_pair(r.MW(), r.MH()));
}

TEST_F(GesturesTest, WheelNotchesMoveAHundredthOrAThousandthFine)
{
  const struct {
    float notches;
    bool shift, control;
    double change;
  } cases[] = {{1.f, false, false, 0.01},   {-1.f, false, false, -0.01}, {1.f, true, false, 0.001},
               {-1.f, false, true, -0.001}, {2.7f, false, false, 0.02},  {0.5f, false, false, 0.0},
               {-0.99f, true, false, 0.0}};
  // A notch is 0.01, or 0.001 with Shift or Control. Fractions are dropped toward zero: 2.7 gives
  // two steps, while 0.5 and -0.99 give none. A notch that changes the value is one begin, set and
  // end; one that does not logs nothing.
  const IRECT r = Control(kOutput).GetRECT();
  for (const auto& c : cases) {
    dlg.SendParameterValueFromDelegate(kOutput, 0.5, true);
    dlg.log.clear();
    IMouseMod mod;
    mod.S = c.shift;
    mod.C = c.control;
    UI().OnMouseWheel(r.MW(), r.MH(), mod, c.notches);
    EXPECT_NEAR(Control(kOutput).GetValue(), 0.5 + c.change, 1e-12) << c.notches;
    if (c.change != 0.0) {
      EXPECT_EQ(dlg.log, (std::vector<std::string>{"begin 1", "set 1", "end 1"})) << c.notches;
    } else {
      EXPECT_TRUE(dlg.log.empty()) << c.notches;
    }
  }
  dlg.SendParameterValueFromDelegate(kOutput, 1.0, true);
  dlg.log.clear();
  // At the top an upward notch cannot change the value, so no gesture is sent.
  UI().OnMouseWheel(r.MW(), r.MH(), IMouseMod{}, 1.f);  // at the top already
  EXPECT_TRUE(dlg.log.empty());
}

TEST_F(GesturesTest, AClickTogglesASwitchAndADoubleClickTogglesOnce)
{
  const IRECT eq = Control(kEqualizerIn).GetRECT();
  const IRECT os = Control(kOversampling).GetRECT();
  EXPECT_EQ(Control(kOversampling).GetFrame(), 0);
  // The switch starts at 0, so three clicks give 1, 0, 1; its frame follows the value.
  for (double expected : {1.0, 0.0, 1.0}) {
    UI().OnMouseDown(os.MW(), os.MH(), Left());
    UI().OnMouseUp(os.MW(), os.MH(), Left());
    EXPECT_EQ(dlg.GetParam(kOversampling)->Value(), expected);
    EXPECT_EQ(Control(kOversampling).GetFrame(), static_cast<int>(expected));
  }
  // the equaliser starts in (lit); a double-click is a press, a release, a double-click and a release
  UI().OnMouseDown(eq.MW(), eq.MH(), Left());
  UI().OnMouseUp(eq.MW(), eq.MH(), Left());
  UI().OnMouseDblClick(eq.MW(), eq.MH(), Left());
  UI().OnMouseUp(eq.MW(), eq.MH(), Left());
  // Although the double-click is a second press, parameter 8 gets one begin, one set and one end.
  EXPECT_EQ(dlg.GetParam(kEqualizerIn)->Value(), 0.0);
  EXPECT_EQ(Control(kEqualizerIn).GetFrame(), 0);
  EXPECT_EQ(dlg.Count("set 8"), 1);
  EXPECT_EQ(dlg.Count("begin 8"), 1);
  EXPECT_EQ(dlg.Count("end 8"), 1);
}

TEST_F(GesturesTest, TheBubbleShowsTheValueTextAboveTheKnobOrBelowItAtTheTop)
{
  PressAndDrag(kInput, -29.f, 1, Left());  // 29 / 232 = 0.125 of the range: +6 dB
  EXPECT_EQ(dlg.GetParam(kInput)->Value(), 6.0);
  ASSERT_TRUE(Bubble().IsShowing());
  EXPECT_EQ(Bubble().GetText(), "6.0 dB");
  EXPECT_EQ(Bubble().GetAnchorX(), 41.f);  // the middle of the knob's top edge
  EXPECT_EQ(Bubble().GetAnchorY(), 531.f);
  EXPECT_TRUE(Bubble().GetDirection() == EDirection::Vertical);
  EXPECT_FALSE(Bubble().IsBelowAnchor());
  // Above the anchor means the bubble's bottom edge is no lower than the knob's top edge; the
  // content is never smaller than 50 by 20.
  EXPECT_LE(Bubble().GetBubbleBounds().B, 531.f);
  EXPECT_GE(Bubble().GetBubbleBounds().W(), 50.f);
  EXPECT_GE(Bubble().GetBubbleBounds().H(), 20.f);
  EXPECT_EQ(Bubble().GetMinimumContentBounds(), IRECT(0, 0, 50, 20));
  Release(kInput);

  // up and back down to the bottom: the last change shows the start value
  PressAndDrag(kMidFrequency, -10.f, 1, Left());
  UI().OnMouseDrag(85.5f, 140.5f, 0.f, 10.f, Left());
  EXPECT_EQ(Bubble().GetText(), "0.15 kHz");
  EXPECT_EQ(Bubble().GetAnchorX(), 85.5f);
  EXPECT_EQ(Bubble().GetAnchorY(), 105.f);
  Release(kMidFrequency);

  PressAndDrag(kMidGain, -2.4f, 1, Left());  // 2.4 / 284 of 24 dB: 0.2 dB
  EXPECT_EQ(Bubble().GetText(), "0.2 dB");
  EXPECT_TRUE(Bubble().IsBelowAnchor());  // no room above a knob at the top
  // Even when placed below, the bubble's top stays at least 16 points down.
  EXPECT_GE(Bubble().GetBubbleBounds().T, 16.f);
  Release(kMidGain);
}

TEST_F(GesturesTest, TheBubbleFadesInStaysWhileHeldAndFadesOutAfterRelease)
{
  // The drag covers a tenth of the 284-point sweep. Opacity starts at 0 at the press, is partway
  // up after 45 ms and stays at 1 while the button is held.
  PressAndDrag(kCompression, -28.4f, 1, Left());
  EXPECT_EQ(Bubble().GetText(), "3.0 dB");
  EXPECT_TRUE(Bubble().IsHeld());
  EXPECT_EQ(Bubble().GetOpacity(), 0.f);
  Tick(45);
  EXPECT_GT(Bubble().GetOpacity(), 0.f);
  EXPECT_LT(Bubble().GetOpacity(), 1.f);
  Tick(2000);
  EXPECT_EQ(Bubble().GetOpacity(), 1.f);  // held: it stays
  Release(kCompression);
  // After the release the fade-out is partway at 120 ms and complete by 320 ms, when the bubble
  // stops showing.
  Tick(120);
  EXPECT_GT(Bubble().GetOpacity(), 0.f);
  EXPECT_LT(Bubble().GetOpacity(), 1.f);
  Tick(200);
  EXPECT_EQ(Bubble().GetOpacity(), 0.f);
  EXPECT_FALSE(Bubble().IsShowing());

  // a wheel notch shows it briefly
  const IRECT r = Control(kCompression).GetRECT();
  // A wheel notch is not held: the bubble is fully shown at 300 ms and gone by 1800 ms.
  UI().OnMouseWheel(r.MW(), r.MH(), IMouseMod{}, 1.f);
  EXPECT_FALSE(Bubble().IsHeld());
  Tick(300);
  EXPECT_EQ(Bubble().GetOpacity(), 1.f);
  Tick(1500);
  EXPECT_FALSE(Bubble().IsShowing());
}

TEST_F(GesturesTest, ValuesFromTheHostMoveKnobsWithoutABubble)
{
  // 12 dB is 0.75 of the input's range, frame 45. 1/120 of the range on 60 frames is half a frame,
  // rounded up to 1.
  dlg.SendParameterValueFromDelegate(kInput, 12.0, false);
  dlg.SendParameterValueFromDelegate(kLowGain, 1.0 / 120.0, true);
  EXPECT_EQ(Control(kInput).GetFrame(), 45);
  EXPECT_EQ(Control(kLowGain).GetFrame(), 1);  // half a frame step rounds up
  Tick(100);
  EXPECT_FALSE(Bubble().IsShowing());
  // Values from the delegate move only the controls: nothing is logged, no bubble appears, and the
  // input parameter stays at 0.0.
  EXPECT_TRUE(dlg.log.empty());
  EXPECT_EQ(dlg.GetParam(kInput)->Value(), 0.0);
}

TEST_F(GesturesTest, APressTheHostTakesOrARightPressNeverReachesTheKnob)
{
  // The host takes the press, so the knob stays at 0.5 and the pointer is never hidden. The host
  // still records which parameter was pressed.
  dlg.hostTakesPresses = true;
  PressAndDrag(kHighGain, -100.f, 2, Left());
  Release(kHighGain);
  EXPECT_EQ(Control(kHighGain).GetValue(), 0.5);
  EXPECT_FALSE(UI().GetCursorRecord().hidden);
  EXPECT_EQ(UI().GetCursorRecord().hideCount, 0);
  ASSERT_EQ(dlg.hostMouseDowns.size(), 1u);
  EXPECT_EQ(dlg.hostMouseDowns[0].first, kHighGain);

  dlg.hostTakesPresses = false;
  IMouseMod right;
  right.R = true;
  const IRECT r = Control(kHighGain).GetRECT();
  UI().OnMouseDown(r.MW(), r.MH(), right);
  UI().OnMouseDrag(r.MW(), r.MH(), 0.f, -100.f, right);
  UI().OnMouseUp(r.MW(), r.MH(), right);
  // The right press also reaches the host, with mask 16, but the knob ignores the right button's
  // drag.
  EXPECT_EQ(dlg.hostMouseDowns.back().second, 16u);
  EXPECT_EQ(Control(kHighGain).GetValue(), 0.5);
  EXPECT_TRUE(dlg.log.empty());
  EXPECT_FALSE(Bubble().IsShowing());
}

TEST_F(GesturesTest, TheNeedleShowsTheMeterValueClampedToItsRange)
{
  const struct {
    double meter;
    int frame;
  } cases[] = {{0.0, 0},     {0.5, 30}, {59.4 / 60.0, 59}, {59.5 / 60.0, 60},
               {0.9917, 60}, {1.0, 60}, {1.5, 60},         {-0.5, 0}};
  for (const auto& c : cases) {
    dlg.SendParameterValueFromDelegate(kMeter, c.meter, false);
    EXPECT_EQ(Control(kMeter).GetFrame(), c.frame) << c.meter;
  }
  // Values sent to the needle never change the meter parameter itself.
  EXPECT_EQ(dlg.GetParam(kMeter)->Value(), 0.0);
  // the needle does not respond to the pointer
  const IRECT r = Control(kMeter).GetRECT();
  UI().OnMouseDown(r.MW(), r.MH(), Left());
  UI().OnMouseDrag(r.MW(), r.MH(), 0.f, -50.f, Left());
  UI().OnMouseUp(r.MW(), r.MH(), Left());
  // Frame 0 is left from the last case, and the press and the 50-point drag leave it there without
  // logging a set.
  EXPECT_EQ(Control(kMeter).GetFrame(), 0);
  EXPECT_EQ(dlg.Count("set"), 0);
}

}  // namespace

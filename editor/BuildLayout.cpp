/*
 * Builds the editor's whole layout on a graphics object: first the corner resizer, background,
 * pointer settings, value bubble and font, then one bitmap control for each row of kControls. Each
 * row names its image, frame count, top-left corner and bound parameter, and its kind picks the
 * control class. Knobs drag vertically with a fixed gearing and show their value in the bubble;
 * switches take two-frame images; the needle gets an explicit rectangle from its frame size.
 * Controls are attached in table order, and the style and colours come from EditorStyle.
 */
#include "editor/BuildLayout.h"

#include <array>

#include "editor/EditorStyle.h"
#include "params/ParamIndex.h"
#include "platform/igraphics/ActionFunctions.h"
#include "platform/igraphics/IBKnobControl.h"
#include "platform/igraphics/IBSwitchControl.h"
#include "platform/igraphics/IBitmapControl.h"

using namespace iplug::igraphics;

namespace {

// Selects the control class that a row becomes in BuildLayout's switch.
enum class ControlKind { Knob, Switch, Needle };

// One control: frames is the number of frames in the image strip, and param is the parameter index
// the control is bound to.
struct ControlRow {
  ControlKind kind;
  const char* image;
  int frames;
  float x;  // top-left corner, points
  float y;
  int param;
};

// In attach order; each rectangle is (x, y, x + frame width, y + frame height).
constexpr std::array<ControlRow, 11> kControls{{
    {ControlKind::Knob, "SKNOB.png", 61, 12.f, 531.f, kInput},
    {ControlKind::Knob, "SKNOB.png", 61, 101.f, 531.f, kOutput},
    {ControlKind::Knob, "BKNOB.png", 61, 50.f, 287.f, kLowGain},
    {ControlKind::Knob, "BKNOB.png", 61, 50.f, 16.f, kMidGain},
    {ControlKind::Knob, "BKNOB.png", 61, 50.f, 105.f, kMidFrequency},
    {ControlKind::Knob, "BKNOB.png", 61, 50.f, 197.f, kHighGain},
    {ControlKind::Switch, "OVER.png", 2, 6.f, 7.f, kOversampling},
    {ControlKind::Switch, "BY.png", 2, 3.f, 348.f, kEqualizerIn},
    {ControlKind::Switch, "BY.png", 2, 3.f, 490.f, kCompressorIn},
    {ControlKind::Needle, "NEEDLE.png", 61, 26.f, 384.f, kMeter},
    {ControlKind::Knob, "BKNOB.png", 61, 50.f, 443.f, kCompression},
}};

// Passed unchanged to every knob as its gearing.
constexpr double kKnobGearing = 4.0;
constexpr float kResizerSize = 20.f;

}  // namespace

void BuildLayout(IGraphics* graphics)
{
  graphics->AttachCornerResizer(EUIResizerMode::Scale, false, TranslucentBlack, OpaqueBlack, OpaqueBlack, kResizerSize);
  graphics->AttachBackground("BG.png");
  graphics->EnableMouseOver(true);
  graphics->EnableMultiTouch(graphics->PlatformSupportsMultiTouch());
  // The knobs' ShowBubbleVerticalActionFunc shows their values in this bubble, drawn in
  // DefaultTextStyle.
  graphics->AttachBubbleControl(DefaultTextStyle);
  graphics->LoadFont("Roboto-Regular", "Roboto-Regular.ttf");  // the result is of no use here

  for (const ControlRow& row : kControls) {
    // asked for anew on every row; the graphics object's cache decodes each file once
    const IBitmap bitmap = graphics->LoadBitmap(row.image, row.frames, false, 0);
    // The switch has no default, and each of the three kinds has its own case.
    switch (row.kind) {
      case ControlKind::Knob: {
        IControl* knob = graphics->AttachControl(
            new IBKnobControl(row.x, row.y, bitmap, row.param, EDirection::Vertical, kKnobGearing), kNoTag, "");
        // Shows the bubble while the knob is moved; only knobs get an action function.
        knob->SetActionFunction(ShowBubbleVerticalActionFunc);
        break;
      }
      case ControlKind::Switch:
        graphics->AttachControl(new IBSwitchControl(row.x, row.y, bitmap, row.param), kNoTag, "");
        break;
      case ControlKind::Needle: {
        // The needle's rectangle is worked out from one frame of its strip: with x 26 and y 384,
        // the right edge is 26 + FW and the bottom is 384 + FH.
        const IRECT bounds(row.x, row.y, row.x + static_cast<float>(bitmap.FW()),
                           row.y + static_cast<float>(bitmap.FH()));
        graphics->AttachControl(new IBitmapControl(bounds, bitmap, row.param), kNoTag, "");
        break;
      }
    }
  }
}

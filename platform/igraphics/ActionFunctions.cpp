/*
 * Shows the value bubble for a control bound to a parameter. Both public actions go through one
 * helper, which takes the parameter's display text and anchors the bubble on the control's
 * rectangle according to the direction.
 */
#include "platform/igraphics/ActionFunctions.h"

#include <string>

#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IParam.h"

namespace iplug::igraphics {

namespace {

constexpr IRECT kMinimumBubbleContent{0.f, 0.f, 50.f, 20.f};

void ShowBubble(IControl* caller, EDirection direction)
{
  // A control not attached to an editor, or one with no bound parameter, shows nothing.
  if (!caller || !caller->GetUI()) return;
  const IParam* param = caller->GetParam();
  if (!param) return;
  const std::string text = param->GetDisplay(true);  // "6.0 dB", "0.15 kHz"
  const IRECT& r = caller->GetRECT();
  // With left 10, right 60, top 20 and bottom 40, vertical anchors at (35, 20) and horizontal at
  // (60, 30).
  if (direction == EDirection::Vertical)
    caller->GetUI()->ShowBubbleControl(caller, r.MW(), r.T, text.c_str(), direction, kMinimumBubbleContent);
  else
    caller->GetUI()->ShowBubbleControl(caller, r.R, r.MH(), text.c_str(), direction, kMinimumBubbleContent);
}

}  // namespace

void ShowBubbleVerticalActionFunc(IControl* caller) { ShowBubble(caller, EDirection::Vertical); }

void ShowBubbleHorizontalActionFunc(IControl* caller) { ShowBubble(caller, EDirection::Horizontal); }

}  // namespace iplug::igraphics

#pragma once
// Actions that controls run after a change the user made.

#include "platform/igraphics/IGraphicsTypes.h"

namespace iplug::igraphics {

// Shows the value bubble above the caller's top edge (below it near the top of the editor): the bound
// parameter's display text, a blank and its label (the text alone when the label is empty), anchored at
// ((left + right) / 2, top), in a box of at least 50 x 20 points.
void ShowBubbleVerticalActionFunc(IControl* caller);
// The same, to the right of the caller's right edge at its vertical centre.
void ShowBubbleHorizontalActionFunc(IControl* caller);

}  // namespace iplug::igraphics

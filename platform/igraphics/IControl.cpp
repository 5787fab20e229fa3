/*
 * Holds a control's value, dirty flag and attachment, and routes value changes. Values from the
 * delegate only cause a redraw. Values from the user also reach the bound parameter, the peer
 * controls and the action function.
 */
#include "platform/igraphics/IControl.h"

#include <algorithm>
#include <cmath>

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IEditorDelegate.h"

namespace iplug::igraphics {

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction action)
  : mRECT(bounds), mParamIdx(paramIdx), mActionFunc(std::move(action))
{
}

IControl::~IControl() = default;

void IControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  (void)mod;
  mMouseIsOver = true;
}

void IControl::OnMouseOut() { mMouseIsOver = false; }

void IControl::SetValue(double normalizedValue)
{
  if (std::isnan(normalizedValue)) return;
  // NaN is dropped first, since std::clamp would pass it through unchanged.
  mValue = std::clamp(normalizedValue, 0.0, 1.0);
}

void IControl::SetValueFromDelegate(double normalizedValue)
{
  const double before = mValue;
  SetValue(normalizedValue);
  // Only a real change marks the control, so repeated host values cost no redraw.
  if (mValue != before) SetDirty(false);
}

void IControl::SetValueFromUserInput(double normalizedValue)
{
  SetValue(normalizedValue);
  SetDirty(true);
}

void IControl::SetDirty(bool triggerAction)
{
  mDirty = true;
  if (!triggerAction) return;
  // The action below still runs for a control with no parameter or no delegate.
  if (mParamIdx > kNoParameter && mDelegate) {
    mDelegate->SendParameterValueFromUI(mParamIdx, mValue);
    if (mGraphics) mGraphics->UpdatePeers(this);
  }
  if (mActionFunc) mActionFunc(this);
}

const IParam* IControl::GetParam() const
{
  // The cast selects the const GetParam, which returns null when there is no delegate.
  return mDelegate ? static_cast<const IEditorDelegate*>(mDelegate)->GetParam(mParamIdx) : nullptr;
}

void IControl::Hide(bool hide)
{
  if (mHide == hide) return;
  mHide = hide;
  mDirty = true;
}

void IControl::SetAttachment(IGraphics* graphics, IEditorDelegate* delegate, int tag, const char* group)
{
  mGraphics = graphics;
  mDelegate = delegate;
  mTag = tag;
  // A null group becomes the empty string.
  mGroup = group ? group : "";
}

}  // namespace iplug::igraphics

/*
 * Holds the parameter list, the editor size limits and the default path of a control's value
 * change. Parameters are created once in the constructor and owned here; SendParameterValueFromUI
 * stores the value, reports it to the host and then runs the hooks.
 */
#include "platform/iplug/IEditorDelegate.h"

#include <algorithm>
#include <cmath>

namespace iplug {

const char* ParamSourceName(EParamSource source)
{
  switch (source) {
    case kReset: return "Reset";
    case kHost: return "Host";
    case kPresetRecall: return "Preset";
    case kUI: return "UI";
    case kDelegate: return "Editor Delegate";
    case kRecompile: return "Recompile";
    // kUnknown, kNumParamSources and any other value give "Unknown".
    default: return "Unknown";
  }
}

IEditorDelegate::IEditorDelegate(int nParams)
{
  // A negative count gives an empty list; each parameter starts default-constructed.
  const int count = std::max(nParams, 0);
  mParams.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) mParams.push_back(std::make_unique<IParam>());
}

IEditorDelegate::~IEditorDelegate() = default;

IParam* IEditorDelegate::GetParam(int paramIdx)
{
  return (paramIdx >= 0 && paramIdx < NParams()) ? mParams[static_cast<size_t>(paramIdx)].get() : nullptr;
}

const IParam* IEditorDelegate::GetParam(int paramIdx) const
{
  return (paramIdx >= 0 && paramIdx < NParams()) ? mParams[static_cast<size_t>(paramIdx)].get() : nullptr;
}

void IEditorDelegate::OnParamChange(int paramIdx, EParamSource source, int sampleOffset)
{
  (void)source;
  (void)sampleOffset;
  // The source and offset are dropped, so a plug-in that overrides only the one-argument hook
  // still sees every change.
  OnParamChange(paramIdx);
}

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  // An index outside the list changes nothing and reports nothing.
  if (!param) return;
  param->SetNormalized(normalizedValue);
  // the host hears the control's value; one that is not a number is replaced by what the parameter took
  InformHostOfParamChange(paramIdx, std::isfinite(normalizedValue) ? normalizedValue : param->GetNormalized());
  // The hooks run after the host is told, so a hook reads the value already stored.
  OnParamChange(paramIdx, kUI, -1);
  OnParamChangeUI(paramIdx, kUI);
}

void IEditorDelegate::SetEditorSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight)
{
  // Example: (800, 400, 300, 600) stores widths 400..800 and heights 300..600. This ordering keeps
  // std::clamp's low bound at or below its high bound in ConstrainEditorSize.
  mMinEditorWidth = std::min(minWidth, maxWidth);
  mMaxEditorWidth = std::max(minWidth, maxWidth);
  mMinEditorHeight = std::min(minHeight, maxHeight);
  mMaxEditorHeight = std::max(minHeight, maxHeight);
}

void IEditorDelegate::ConstrainEditorSize(int& width, int& height) const
{
  // With width limits of 400..800, a width of 1000 becomes 800 and a width of 200 becomes 400.
  width = std::clamp(width, mMinEditorWidth, mMaxEditorWidth);
  height = std::clamp(height, mMinEditorHeight, mMaxEditorHeight);
}

}  // namespace iplug

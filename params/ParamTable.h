#pragma once
// The parameter table: what each declared slot is called, its kind, default, range, step and unit label, in the
// order of declaration. The plug-in declares its parameters from it, and so do the tests that stand in for it.

#include <iterator>

#include "params/ParamIndex.h"
#include "platform/iplug/IEditorDelegate.h"
#include "platform/iplug/IParam.h"

struct ParamDeclaration {
  ParamIndex index;
  const char* name;
  bool isInteger;
  double defaultValue;
  double minValue;
  double maxValue;
  double step;  // integers step by 1
  const char* label;
};

// The meter's slot 7 is never declared.
inline constexpr ParamDeclaration kParamTable[] = {
    {kInput, "Input", false, 0.0, -24.0, 24.0, 0.1, "dB"},
    {kOutput, "Output", false, 0.0, -24.0, 24.0, 0.1, "dB"},
    {kLowGain, "Low Gain", false, 0.0, -15.0, 15.0, 0.1, "dB"},
    {kMidGain, "Mid Gain", false, 0.0, -12.0, 12.0, 0.1, "dB"},
    {kMidFrequency, "Mid Frequency", false, 0.0, 0.15, 7.0, 0.01, "kHz"},  // default below the range: starts at 0.15
    {kHighGain, "High Gain", false, 0.0, -15.0, 15.0, 0.1, "dB"},
    {kCompression, "Compression", false, 0.0, 0.0, 30.0, 0.1, "dB"},
    {kEqualizerIn, "Equalizer Bypass", true, 1.0, 0.0, 1.0, 1.0, ""},    // 1 = equaliser in
    {kCompressorIn, "Compressor Bypass", true, 1.0, 0.0, 1.0, 1.0, ""},  // 1 = compressor in
    {kOversampling, "Oversampling", true, 0.0, 0.0, 1.0, 1.0, ""},
};
static_assert(std::size(kParamTable) == kNumParams - 1, "every parameter slot but the meter's is declared");

// Declares every row of the table on the delegate's parameter object of that slot.
inline void DeclareParams(iplug::IEditorDelegate& delegate)
{
  for (const ParamDeclaration& p : kParamTable) {
    iplug::IParam* param = delegate.GetParam(p.index);
    if (p.isInteger)
      param->InitInt(p.name, static_cast<int>(p.defaultValue), static_cast<int>(p.minValue),
                     static_cast<int>(p.maxValue), p.label);
    else
      param->InitDouble(p.name, p.defaultValue, p.minValue, p.maxValue, p.step, p.label);
  }
}

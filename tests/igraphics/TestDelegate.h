#pragma once
// An editor delegate for the toolkit's and the editor's tests: it declares the eleven parameters as the
// plug-in does and records what the editor asks of the host.

#include <string>
#include <vector>

#include "params/ParamIndex.h"
#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/iplug/IParam.h"

namespace drixtest {

class TestDelegate : public iplug::igraphics::IGEditorDelegate {
public:
  struct Resize {
    int width;
    int height;
    float scale;
  };

  TestDelegate() : IGEditorDelegate(kNumParams)
  {
    GetParam(kInput)->InitDouble("Input", 0., -24., 24., 0.1, "dB");
    GetParam(kOutput)->InitDouble("Output", 0., -24., 24., 0.1, "dB");
    GetParam(kLowGain)->InitDouble("Low Gain", 0., -15., 15., 0.1, "dB");
    GetParam(kMidGain)->InitDouble("Mid Gain", 0., -12., 12., 0.1, "dB");
    GetParam(kMidFrequency)->InitDouble("Mid Frequency", 0., 0.15, 7., 0.01, "kHz");
    GetParam(kHighGain)->InitDouble("High Gain", 0., -15., 15., 0.1, "dB");
    GetParam(kCompression)->InitDouble("Compression", 0., 0., 30., 0.1, "dB");
    GetParam(kEqualizerIn)->InitInt("Equalizer Bypass", 1, 0, 1);
    GetParam(kCompressorIn)->InitInt("Compressor Bypass", 1, 0, 1);
    GetParam(kOversampling)->InitInt("Oversampling", 0, 0, 1);
    SetEditorSizeLimits(85, 342, 298, 1192);
  }

  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { log.push_back("begin " + std::to_string(paramIdx)); }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { log.push_back("end " + std::to_string(paramIdx)); }
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override
  {
    log.push_back("set " + std::to_string(paramIdx));
    sentValues.push_back(normalizedValue);
    IGEditorDelegate::SendParameterValueFromUI(paramIdx, normalizedValue);
  }
  bool HostParamMouseDown(int paramIdx, unsigned modifiers) override
  {
    hostMouseDowns.push_back({paramIdx, modifiers});
    return hostTakesPresses;
  }
  void EditorResizeFromUI(int width, int height, float scale) override { resizes.push_back({width, height, scale}); }

  // the entries of the log that start with prefix
  int Count(const std::string& prefix) const
  {
    int n = 0;
    for (const std::string& entry : log) n += entry.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  std::vector<std::string> log;
  std::vector<double> sentValues;
  std::vector<std::pair<int, unsigned>> hostMouseDowns;
  std::vector<Resize> resizes;
  bool hostTakesPresses = false;
};

}  // namespace drixtest

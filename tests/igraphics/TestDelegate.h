#pragma once
// An editor delegate for the toolkit's and the editor's tests: it declares the parameters from the plug-in's
// own table and records what the editor asks of the host.

#include <string>
#include <vector>

#include "params/ParamTable.h"
#include "platform/igraphics/IGEditorDelegate.h"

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
    DeclareParams(*this);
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

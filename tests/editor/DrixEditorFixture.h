#pragma once
// DRIX itself with its editor, driven as a host drives them: the instance initialised through its
// effect-parameters interface with the host's controller and automation delegate, and the framework's editor
// object initialised with that instance and a recording view container. Offscreen, on a manual clock.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "host/protocol/HostUnknown.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/AAX_CEffectGUI_IPLUG.h"
#include "platform/iplug/Timer.h"
#include "plugin/DRIX.h"
#include "tests/plugin/module/InitializedDrixTest.h"

namespace drixtest {

// DRIX with what the editor tests look at: the cached input gain, the meter value and each parameter change.
class DrixWithEditor : public DRIX {
public:
  DrixWithEditor() : DRIX(iplug::InstanceInfo{}) {}
  using DRIX::inGain;
  using DRIX::meterValue;

  void OnParamChange(int paramIdx) override
  {
    changes.push_back(paramIdx);
    DRIX::OnParamChange(paramIdx);
  }
  using DRIX::OnParamChange;

  std::vector<int> changes;
};

// The host's window around the view: it records what the editor tells it and can take presses for itself.
class RecordingViewContainer : public drixhost::HostUnknown<AAX_IViewContainer> {
public:
  AAX_Result SetViewSize(int32_t width, int32_t height) override
  {
    sizes.emplace_back(width, height);
    return AAX_SUCCESS;
  }
  AAX_Result HandleParameterMouseDown(AAX_CParamID parameterID, uint32_t modifiers, int32_t* handled) override
  {
    presses.emplace_back(parameterID, modifiers);
    *handled = takePresses ? 1 : 0;
    return AAX_SUCCESS;
  }
  AAX_Result GetDisplayScale(float* scale) override
  {
    *scale = displayScale;
    return AAX_SUCCESS;
  }
  AAX_Result GetModifiers(uint32_t* modifiers) override
  {
    *modifiers = heldModifiers;
    return AAX_SUCCESS;
  }

  std::vector<std::pair<int32_t, int32_t>> sizes;
  std::vector<std::pair<std::string, uint32_t>> presses;
  bool takePresses = false;
  float displayScale = 1.f;
  uint32_t heldModifiers = AAX_eModifiers_None;  // the keys the host's view reports
};

class DrixEditorFixture : public InitializedDrixTest<DrixWithEditor> {
protected:
  DrixEditorFixture() : InitializedDrixTest(48000.f) {}

  DrixWithEditor* NewInstance() override { return new DrixWithEditor; }

  void SetUp() override
  {
    iplug::RunLoop::Current().UseManualClock();
    InitializedDrixTest::SetUp();
    if (HasFatalFailure()) return;
    // count the factory's and the layout's calls, passing each on
    auto make = instance->mMakeGraphicsFunc;
    instance->mMakeGraphicsFunc = [this, make]() {
      ++graphicsMade;
      return make();
    };
    auto layout = instance->mLayoutFunc;
    instance->mLayoutFunc = [this, layout](iplug::igraphics::IGraphics* g) {
      ++layouts;
      layout(g);
    };
    gui = static_cast<AAX_IEffectGUI*>(static_cast<AAX_CEffectGUI_IPLUG*>(AAX_CEffectGUI_IPLUG::Create()));
    ASSERT_NE(gui, nullptr);
    gui->AddRef();
    ASSERT_EQ(gui->Initialize(effect, &container), AAX_SUCCESS);
  }
  void TearDown() override
  {
    if (gui) gui->Release();
    InitializedDrixTest::TearDown();  // the last reference: the instance ends
  }

  void Open() { ASSERT_EQ(gui->CreateView(nullptr), AAX_SUCCESS); }
  void Close() { ASSERT_EQ(gui->DeleteView(), AAX_SUCCESS); }
  iplug::igraphics::IGraphics& UI() { return *instance->GetUI(); }
  iplug::igraphics::IBitmapControl& Control(int paramIdx)
  {
    iplug::igraphics::IControl* found = nullptr;
    UI().ForControlWithParam(paramIdx, [&](iplug::igraphics::IControl& c) { found = &c; });
    EXPECT_NE(found, nullptr) << paramIdx;
    return *dynamic_cast<iplug::igraphics::IBitmapControl*>(found);
  }
  void Tick(int ms) { iplug::RunLoop::Current().AdvanceBy(std::chrono::milliseconds(ms)); }
  // the host applies a value, as its automation would
  void HostSets(int paramIdx, double normalized)
  {
    ASSERT_EQ(effect->UpdateParameterNormalizedValue(std::to_string(paramIdx + 1).c_str(), normalized,
                                                     AAX_eUpdateSource_Automation),
              AAX_SUCCESS);
  }
  std::pair<int32_t, int32_t> ViewSize()
  {
    int32_t w = 0, h = 0;
    EXPECT_EQ(gui->GetViewSize(&w, &h), AAX_SUCCESS);
    return {w, h};
  }
  static iplug::igraphics::IMouseMod Left()
  {
    iplug::igraphics::IMouseMod mod;
    mod.L = true;
    return mod;
  }

  RecordingViewContainer container;
  AAX_IEffectGUI* gui = nullptr;
  int graphicsMade = 0;
  int layouts = 0;
};

}  // namespace drixtest

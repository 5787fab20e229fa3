#pragma once
// The plug-in's editor as the plug-in will open it: MakeEditorGraphics and BuildLayout installed in a test
// delegate that declares the parameters as the plug-in does; offscreen, with the run loop's manual clock.

#include <gtest/gtest.h>

#include <chrono>

#include "editor/MakeEditorGraphics.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/igraphics/IGraphicsLinux.h"
#include "platform/iplug/Timer.h"
#include "tests/igraphics/TestDelegate.h"

namespace drixtest {

class EditorFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    iplug::RunLoop::Current().UseManualClock();
    dlg.mMakeGraphicsFunc = MakeGraphicsFunction(dlg);
    dlg.mLayoutFunc = LayoutFunction();
  }

  iplug::igraphics::IGraphicsLinux& Open()
  {
    dlg.OpenWindow(nullptr);
    return *static_cast<iplug::igraphics::IGraphicsLinux*>(dlg.GetUI());
  }
  iplug::igraphics::IGraphicsLinux& UI() { return *static_cast<iplug::igraphics::IGraphicsLinux*>(dlg.GetUI()); }

  // the one control bound to paramIdx
  iplug::igraphics::IBitmapControl& Control(int paramIdx)
  {
    iplug::igraphics::IControl* found = nullptr;
    UI().ForControlWithParam(paramIdx, [&](iplug::igraphics::IControl& c) { found = &c; });
    EXPECT_NE(found, nullptr) << paramIdx;
    return *dynamic_cast<iplug::igraphics::IBitmapControl*>(found);
  }
  iplug::igraphics::IBubbleControl& Bubble() { return *UI().GetBubbleControl(); }

  void Tick(int ms) { iplug::RunLoop::Current().AdvanceBy(std::chrono::milliseconds(ms)); }

  static iplug::igraphics::IMouseMod Left(bool shift = false, bool control = false)
  {
    iplug::igraphics::IMouseMod mod;
    mod.L = true;
    mod.S = shift;
    mod.C = control;
    return mod;
  }

  TestDelegate dlg;
};

}  // namespace drixtest

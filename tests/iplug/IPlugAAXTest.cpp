#include "platform/iplug/IPlugAAX.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "host/protocol/HostAutomationDelegate.h"
#include "host/protocol/HostController.h"
#include "platform/iplug/AAX_CEffectGUI_IPLUG.h"

namespace {

iplug::PluginConfig GainAndSwitchConfig()
{
  iplug::PluginConfig config;
  config.paramCount = 2;
  config.ioConfigs = "1-1 2-2";
  return config;
}

// The framework's plug-in class with a real parameter ("1") and a switch ("2"), initialised by a host.
class GainAndSwitch : public iplug::IPlugAAX {
public:
  GainAndSwitch() : IPlugAAX(iplug::InstanceInfo{}, GainAndSwitchConfig())
  {
    GetParam(0)->InitDouble("Mid Frequency", 0.0, 0.15, 7.0, 0.01, "kHz");
    GetParam(1)->InitInt("Oversampling", 0, 0, 1);
  }
  void OnParamChange(int paramIdx, iplug::EParamSource source, int) override { changes.push_back({paramIdx, source}); }

  std::vector<std::pair<int, iplug::EParamSource>> changes;
};

class HostRoad : public ::testing::Test {
protected:
  void SetUp() override
  {
    iplug::RunLoop::Current().UseManualClock();
    ASSERT_EQ(plugin.Initialize(&controller, &automation), AAX_SUCCESS);
  }
  void TearDown() override { plugin.Uninitialize(); }

  double HostNormalized(const char* id)
  {
    double normalized = -1.0;
    EXPECT_EQ(plugin.GetParameterNormalizedValue(id, &normalized), AAX_SUCCESS);
    return normalized;
  }

  drixhost::HostController controller{48000.f, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo};
  drixhost::HostAutomationDelegate automation;
  GainAndSwitch plugin;
};

// Whatever normalised value the host applies, its parameter and the framework's hold the same value.
TEST_F(HostRoad, HostAndFrameworkAgreeOnEveryAppliedValue)
{
  for (const double normalized : {0.0, 0.25, 0.49999999999999994, 0.5, 0.7, 1.0, -0.5, 1.5}) {
    for (int paramIdx : {0, 1}) {
      const char* id = paramIdx == 0 ? "1" : "2";
      plugin.changes.clear();
      ASSERT_EQ(plugin.UpdateParameterNormalizedValue(id, normalized, AAX_eUpdateSource_Automation), AAX_SUCCESS);
      EXPECT_EQ(HostNormalized(id), plugin.GetParam(paramIdx)->GetNormalized()) << id << " at " << normalized;
      EXPECT_EQ(plugin.changes, (std::vector<std::pair<int, iplug::EParamSource>>{{paramIdx, iplug::kHost}}));
    }
  }
}

// A switch given one ulp below a half is off on the host's road, as in the framework.
TEST_F(HostRoad, ASwitchOneUlpBelowAHalfStaysOff)
{
  constexpr double kJustBelowHalf = 0.49999999999999994;
  double normalized = -1.0;
  ASSERT_EQ(plugin.GetParameterNormalizedFromValue("2", kJustBelowHalf, &normalized), AAX_SUCCESS);
  EXPECT_EQ(normalized, 0.0);
  plugin.GetParam(1)->Set(kJustBelowHalf);
  EXPECT_EQ(plugin.GetParam(1)->Value(), 0.0);

  ASSERT_EQ(plugin.UpdateParameterNormalizedValue("2", kJustBelowHalf, AAX_eUpdateSource_Automation), AAX_SUCCESS);
  EXPECT_EQ(HostNormalized("2"), 0.0);
  EXPECT_EQ(plugin.GetParam(1)->Value(), 0.0);
}

// A timer that throws while the host's wake-up pumps the loop: both wake-ups answer with a code instead.
TEST(HostWakeups, AThrowingTimerStaysOnThePlugInSide)
{
  AAX_Result effectResult = AAX_SUCCESS, editorResult = AAX_SUCCESS;
  // a thread of its own: its run loop keeps the steady clock, so the timer falls due by itself
  std::thread host([&] {
    GainAndSwitch plugin;
    AAX_CEffectGUI_IPLUG editor;
    const auto timer = iplug::Timer::Create([](iplug::Timer&) { throw std::runtime_error("a timer failed"); }, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    effectResult = plugin.TimerWakeup();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    editorResult = editor.TimerWakeup();
  });
  host.join();
  EXPECT_EQ(effectResult, AAX_ERROR_UNKNOWN_EXCEPTION);
  EXPECT_EQ(editorResult, AAX_ERROR_UNKNOWN_EXCEPTION);
}

}  // namespace

// The framework's host-facing side of DRIX, white-box: an editor gesture reaches the host as touch, set
// request and release; the latency goes to the host's controller.

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "plugin/Factory.h"
#include "tests/plugin/module/InitializedDrixTest.h"

namespace {

using drixhost::AutomationRequest;

class HostFacingTest : public drixtest::InitializedDrixTest<DRIX> {
protected:
  // Each test gets a fresh instance that the base fixture has initialised with a host controller
  // at 44.1 kHz, stereo in and out, and with the automation delegate that collects the host
  // requests.
  HostFacingTest() : InitializedDrixTest(44100.0f) {}
  // The base fixture's SetUp takes the host's reference to this instance and initialises it, and
  // its TearDown uninitialises the instance and releases that reference.
  DRIX* NewInstance() override { return CreateInstance(iplug::InstanceInfo{}); }
};

TEST_F(HostFacingTest, EditorGestureIsTouchSetRequestRelease)
{
  // The gesture goes through the editor-delegate side of the instance, as an editor would drive
  // it: begin, send, end.
  iplug::IEditorDelegate& editorSide = *instance;
  editorSide.BeginInformHostOfParamChangeFromUI(kInput);
  editorSide.SendParameterValueFromUI(kInput, 0.75);
  editorSide.EndInformHostOfParamChangeFromUI(kInput);
  // Input spans -24 to 24 dB, so normalised 0.75 gives -24 + 0.75 × 48 = 12 dB.
  EXPECT_DOUBLE_EQ(instance->GetParam(kInput)->Value(), 12.0);

  // TakeRequests empties the delegate's queue, so these are exactly the requests made by the
  // gesture above, in order.
  const std::vector<AutomationRequest> requests = automation.TakeRequests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].kind, AutomationRequest::Kind::Touch);
  EXPECT_EQ(requests[1].kind, AutomationRequest::Kind::SetValue);
  EXPECT_EQ(requests[2].kind, AutomationRequest::Kind::Release);
  // The framework parameter kInput reaches the host under the identifier "1".
  for (const auto& r : requests) EXPECT_EQ(r.parameterID, "1");
  EXPECT_DOUBLE_EQ(requests[1].normalizedValue, 0.75);

  // the host applies the request: the host parameter follows
  ASSERT_EQ(effect->UpdateParameterNormalizedValue("1", 0.75, AAX_eUpdateSource_SetRequest), AAX_SUCCESS);
  double normalized = 0.0;
  ASSERT_EQ(effect->GetParameterNormalizedValue("1", &normalized), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(normalized, 0.75);
}

TEST_F(HostFacingTest, TheMetersSlotHasNoHostParameterToTell)
{
  iplug::IEditorDelegate& editorSide = *instance;
  editorSide.BeginInformHostOfParamChangeFromUI(kMeter);
  editorSide.SendParameterValueFromUI(kMeter, 0.5);
  editorSide.EndInformHostOfParamChangeFromUI(kMeter);
  // The meters slot has no host identifier, so no part of the gesture is forwarded.
  EXPECT_TRUE(automation.TakeRequests().empty());
}

TEST_F(HostFacingTest, HostUpdateReachesTheFrameworkParameter)
{
  struct Case {
    const char* id;
    int paramIdx;
    double normalized;
    double value;
  };
  // Compression at 0.5 of 0..30 gives 15, and Mid Frequency at 0 gives its minimum of 0.15. The
  // two switches and Oversampling are whole values: 0.4 goes to 0 and 0.5 goes to 1.
  const Case cases[] = {
      {"1", kInput, 0.0, -24.0},       {"2", kOutput, 1.0, 24.0},     {"3", kCompression, 0.5, 15.0},
      {"6", kMidFrequency, 0.0, 0.15}, {"9", kEqualizerIn, 0.0, 0.0}, {"10", kCompressorIn, 0.4, 0.0},
      {"11", kOversampling, 0.5, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ(effect->UpdateParameterNormalizedValue(c.id, c.normalized, AAX_eUpdateSource_Automation), AAX_SUCCESS);
    EXPECT_DOUBLE_EQ(instance->GetParam(c.paramIdx)->Value(), c.value);
  }
  // A NaN update is refused, and Input keeps the -24 set by the first case.
  EXPECT_EQ(effect->UpdateParameterNormalizedValue("1", std::nan(""), AAX_eUpdateSource_Automation),
            AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_DOUBLE_EQ(instance->GetParam(kInput)->Value(), -24.0);
}

TEST_F(HostFacingTest, EffectInitTakesTheHostsRateAndChannels)
{
  // The rate and channel counts come from the host controller that the fixture builds, not from
  // the instance's own defaults.
  EXPECT_DOUBLE_EQ(instance->GetSampleRate(), 44100.0);
  EXPECT_EQ(instance->NInChannels(), 2);
  EXPECT_EQ(instance->NOutChannels(), 2);
}

}  // namespace

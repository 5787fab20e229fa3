// One instance through the module: the host's parameter list, host updates, the render callback and the
// master bypass, and the library's live objects.

#include <cmath>
#include <vector>

#include "tests/plugin/module/ModuleFixture.h"

namespace {

using namespace drixtest;

// One expected row of the host's parameter list.
struct HostParamCase {
  const char* id;
  const char* name;
  int32_t type;
  int32_t steps;
  double defaultValue;
  double minimum;
  double maximum;
  const char* defaultText;
};

// The rows are compared by position. Master bypass comes first, then identifiers 1 to 7, 9, 10 and
// 11, with no 8. Only the master bypass is discrete. The two switches and Oversampling are
// continuous over 0..1 with 128 steps.
constexpr HostParamCase kHostParams[] = {
    {"MasterBypassID", "Master Bypass", AAX_eParameterType_Discrete, 2, 0.0, 0.0, 1.0, "off"},
    {"1", "Input", AAX_eParameterType_Continuous, 128, 0.0, -24.0, 24.0, "0.00dB"},
    {"2", "Output", AAX_eParameterType_Continuous, 128, 0.0, -24.0, 24.0, "0.00dB"},
    {"3", "Compression", AAX_eParameterType_Continuous, 128, 0.0, 0.0, 30.0, "0.00dB"},
    {"4", "Low Gain", AAX_eParameterType_Continuous, 128, 0.0, -15.0, 15.0, "0.00dB"},
    {"5", "Mid Gain", AAX_eParameterType_Continuous, 128, 0.0, -12.0, 12.0, "0.00dB"},
    {"6", "Mid Frequency", AAX_eParameterType_Continuous, 128, 0.15, 0.15, 7.0, "0.15kHz"},
    {"7", "High Gain", AAX_eParameterType_Continuous, 128, 0.0, -15.0, 15.0, "0.00dB"},
    {"9", "Equalizer Bypass", AAX_eParameterType_Continuous, 128, 1.0, 0.0, 1.0, "1"},
    {"10", "Compressor Bypass", AAX_eParameterType_Continuous, 128, 1.0, 0.0, 1.0, "1"},
    {"11", "Oversampling", AAX_eParameterType_Continuous, 128, 0.0, 0.0, 1.0, "0"},
};

TEST_F(DrixModuleTest, HostSeesMasterBypassThenTenParametersWithoutTheMetersSlot)
{
  auto instance = MakeInstance(kStereo);
  const auto parameters = instance->Parameters();
  // Eleven rows: the master bypass plus ten parameters.
  ASSERT_EQ(parameters.size(), std::size(kHostParams));
  for (size_t i = 0; i < parameters.size(); ++i) {
    const HostParamCase& c = kHostParams[i];
    const drixhost::ParameterInfo& p = parameters[i];
    SCOPED_TRACE(c.id);
    EXPECT_EQ(p.id, c.id);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.type, c.type);
    EXPECT_EQ(p.steps, c.steps);
    EXPECT_TRUE(p.automatable);
    EXPECT_DOUBLE_EQ(p.defaultValue, c.defaultValue);
    EXPECT_DOUBLE_EQ(p.minimum, c.minimum);
    EXPECT_DOUBLE_EQ(p.maximum, c.maximum);
    EXPECT_EQ(p.defaultText, c.defaultText);
  }
  EXPECT_EQ(instance->MasterBypassID(), "MasterBypassID");
  // "Mid Frequency" is declared with 0, below its range: the host's default is its minimum, normalised 0
  EXPECT_DOUBLE_EQ(parameters[6].defaultNormalized, 0.0);
}

TEST_F(DrixModuleTest, UnknownIdentifierIsRefusedAndChangesNothing)
{
  auto instance = MakeInstance(kMono);
  int32_t before = 0;
  ASSERT_EQ(instance->Effect().GetNumberOfChanges(&before), AAX_SUCCESS);
  // Identifiers must match exactly. The missing "8", the out-of-range "0" and "12", the empty
  // string, a leading zero, a parameter's name and a trailing space are each refused.
  for (const char* id : {"8", "0", "12", "", "01", "Input", "1 "}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(instance->TryApply(id, 0.5, AAX_eUpdateSource_Automation), AAX_ERROR_INVALID_PARAMETER_ID);
  }
  int32_t after = 0;
  ASSERT_EQ(instance->Effect().GetNumberOfChanges(&after), AAX_SUCCESS);
  // An equal change count shows that no refused update was counted.
  EXPECT_EQ(after, before);
}

TEST_F(DrixModuleTest, HostUpdateTakesTheValueAndCountsAChange)
{
  auto instance = MakeInstance(kStereo);
  int32_t before = 0;
  instance->Effect().GetNumberOfChanges(&before);
  // NormalizedFromValue maps a plain value into the host's 0..1 range. For Mid Frequency, 7.0 is
  // its maximum, so the text reads 7.00kHz.
  instance->Apply("1", instance->NormalizedFromValue("1", 6.0));
  instance->Apply("6", instance->NormalizedFromValue("6", 7.0));
  instance->Apply("11", 0.7);  // an integer parameter takes the nearer whole value
  EXPECT_EQ(instance->ValueText("1"), "6.00dB");
  EXPECT_EQ(instance->ValueText("6"), "7.00kHz");
  EXPECT_EQ(instance->ValueText("11"), "1");
  int32_t after = 0;
  instance->Effect().GetNumberOfChanges(&after);
  // Each accepted update counts as one change: three updates, three changes.
  EXPECT_EQ(after, before + 3);
}

// Renders frames of signal through the instance in blocks of 512.
std::vector<std::vector<float>> Render(drixhost::PluginInstance& instance, const std::vector<std::vector<float>>& in)
{
  // The output gets one buffer per input channel, each as long as the input.
  const int channels = instance.NumInputChannels();
  const int frames = static_cast<int>(in[0].size());
  std::vector<std::vector<float>> out(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
  // The signal is processed in slices of at most 512 frames. For example, 1024 frames make two
  // full blocks, and 64 frames make one block of 64.
  for (int start = 0; start < frames; start += 512) {
    const int n = std::min(512, frames - start);
    // The pointer arrays hold two entries for stereo. With mono, the second slot stays null.
    const float* inputs[2] = {};
    float* outputs[2] = {};
    for (int c = 0; c < channels; ++c) {
      inputs[c] = in[static_cast<size_t>(c)].data() + start;
      outputs[c] = out[static_cast<size_t>(c)].data() + start;
    }
    instance.Process(inputs, outputs, n);
  }
  return out;
}

TEST_F(DrixModuleTest, FirstBlockReportsTheEqualisersLatencyAndOversamplingAddsItsOwn)
{
  auto instance = MakeInstance(kStereo);
  const std::vector<std::vector<float>> silence(2, std::vector<float>(64, 0.0f));
  // No latency is reported before the first block is processed.
  EXPECT_EQ(instance->Latency(), 0);
  Render(*instance, silence);
  EXPECT_EQ(instance->Latency(), 16);
  instance->Apply("11", 1.0);
  Render(*instance, silence);
  // Oversampling adds its own 64 samples to the equaliser's 16, so the next render reports 16 + 64
  // = 80.
  EXPECT_EQ(instance->Latency(), 80);
}

TEST_F(DrixModuleTest, MasterBypassPassesTheInputThroughTheLatencyDelay)
{
  for (int setup : {kMono, kStereo}) {
    SCOPED_TRACE(setup);
    auto instance = MakeInstance(setup);
    const int channels = instance->NumInputChannels();
    std::vector<std::vector<float>> in(static_cast<size_t>(channels), std::vector<float>(1024));
    for (int c = 0; c < channels; ++c)
      for (size_t i = 0; i < in[0].size(); ++i)
        in[static_cast<size_t>(c)][i] = 0.5f * std::sin(0.01f * (i + 1) * (c + 1));

    // latency 16 reported by the first block, then bypass: the input comes out 16 samples later
    Render(*instance, std::vector<std::vector<float>>(static_cast<size_t>(channels), std::vector<float>(16)));
    // A short silent render makes the instance report its latency, and it fills the delay with
    // zeros before bypass is engaged.
    ASSERT_EQ(instance->Latency(), 16);
    instance->Apply("MasterBypassID", 1.0);
    const auto out = Render(*instance, in);
    for (int c = 0; c < channels; ++c) {
      // The first 16 output samples are the delay's zeros.
      for (size_t i = 0; i < 16; ++i) EXPECT_EQ(out[static_cast<size_t>(c)][i], 0.0f);
      // The comparison is exact: output sample i must equal input sample i - 16.
      for (size_t i = 16; i < in[0].size(); ++i)
        ASSERT_EQ(out[static_cast<size_t>(c)][i], in[static_cast<size_t>(c)][i - 16]) << i;
    }

    // released: the processing runs again and the output is no longer the delayed input
    instance->Apply("MasterBypassID", 0.0);
    // Input at +12 dB and the Equalizer switch at 0 give the processing something to change, so
    // the output must move away from the delayed input.
    instance->Apply("1", instance->NormalizedFromValue("1", 12.0));
    instance->Apply("9", 0.0);
    const auto processed = Render(*instance, in);
    double difference = 0.0;
    for (size_t i = 16; i < in[0].size(); ++i) difference += std::fabs(processed[0][i] - in[0][i - 16]);
    // The summed absolute difference over channel 0 must exceed 1.
    EXPECT_GT(difference, 1.0);
  }
}

// The switches keep the plug-in's names, but each puts its section in at 1: its own setting then changes the output,
// and at 0 it does not.
TEST_F(DrixModuleTest, EachBypassSwitchPutsItsSectionInAtOne)
{
  // For each switch, two fresh instances are rendered at the same switch value, one with the
  // section's setting and one without it. The outputs must differ only when the switch is at 1.
  const struct {
    const char* switchName;
    const char* settingName;
    double setting;
  } cases[] = {
      {"Equalizer Bypass", "Low Gain", 12.0},
      {"Compressor Bypass", "Compression", 30.0},
  };
  std::vector<std::vector<float>> in(2, std::vector<float>(8192));
  for (size_t i = 0; i < in[0].size(); ++i) in[0][i] = in[1][i] = 0.8f * std::sin(0.003f * static_cast<float>(i + 1));
  for (const auto& c : cases) {
    for (const double switchValue : {0.0, 1.0}) {
      SCOPED_TRACE(::testing::Message() << c.switchName << "=" << switchValue);
      // NewInstance applies the named parameter values before rendering. A fresh instance per
      // render keeps state from one render out of the next.
      const auto neutral = Render(*session->NewInstance(kStereo, kSampleRate, {{c.switchName, switchValue}}), in);
      const auto set = Render(
          *session->NewInstance(kStereo, kSampleRate, {{c.switchName, switchValue}, {c.settingName, c.setting}}), in);
      EXPECT_EQ(set != neutral, switchValue == 1.0);
    }
  }
}

TEST_F(DrixModuleTest, LiveInstancesKeepTheModuleLoaded)
{
  const auto canUnloadNow = EntryPoint<ACFCanUnloadNowProc>("ACFCanUnloadNow");
  ASSERT_NE(canUnloadNow, nullptr);
  // With no instance alive, the module reports that it can unload.
  EXPECT_EQ(canUnloadNow(), 0);
  {
    auto first = MakeInstance(kMono);
    auto second = MakeInstance(kStereo);
    EXPECT_NE(canUnloadNow(), 0);
    first.reset();
    // Releasing one instance is not enough while the other is still alive.
    EXPECT_NE(canUnloadNow(), 0);
  }
  EXPECT_EQ(canUnloadNow(), 0);
}

}  // namespace

/*
 * Checks the plug-in base that holds the configuration, parameters and state. It exposes the
 * configured names, ids, presets and editor size limits, saves parameter values into a byte chunk
 * and restores them, and routes an editor change through storage, the host and the hooks.
 * RecordingPlugin logs every hook as a string and passes its three-argument OnParamChange on to
 * the base, which then calls the one-argument hook; the tests compare these logs to pin down the
 * call order. Loading runs the per-parameter notifications even when the data is short or the
 * start position is negative.
 */
#include "platform/iplug/IPluginBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using iplug::EParamSource;
using iplug::IByteChunk;
using iplug::IPluginBase;
using iplug::PluginConfig;

namespace {

PluginConfig TestConfig()
{
  PluginConfig config;
  config.paramCount = 3;
  config.presetCount = 1;
  config.displayName = "Name";
  config.productTitle = "Product";
  config.makerName = "Maker";
  config.versionNumber = 0x00040102;
  // The four characters are packed with the first in the highest byte: D, R, X, 1 give 0x44525831.
  config.pluginId = iplug::FourCharCode("DRX1");
  config.makerId = iplug::FourCharCode("Qmsh");
  config.editorWidth = 171;
  config.editorHeight = 596;
  config.minEditorWidth = 342;  // pairs given the wrong way round
  config.maxEditorWidth = 85;
  config.minEditorHeight = 298;
  config.maxEditorHeight = 1192;
  return config;
}

// Records the hooks in the order the framework calls them.
class RecordingPlugin : public IPluginBase {
public:
  RecordingPlugin() : IPluginBase(TestConfig())
  {
    GetParam(0)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
    GetParam(1)->InitDouble("Frequency", 0.0, 0.15, 7.0, 0.01, "kHz");
    GetParam(2)->InitInt("Switch", 1, 0, 1);
  }
  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override
  {
    calls.push_back("change " + std::to_string(paramIdx) + " " + iplug::ParamSourceName(source));
    IPluginBase::OnParamChange(paramIdx, source, sampleOffset);
  }
  void OnParamChange(int paramIdx) override { calls.push_back("hook " + std::to_string(paramIdx)); }
  void OnParamChangeUI(int paramIdx, EParamSource source) override
  {
    calls.push_back("ui " + std::to_string(paramIdx) + " " + iplug::ParamSourceName(source));
  }
  void InformHostOfParamChange(int paramIdx, double normalized) override
  {
    calls.push_back("inform " + std::to_string(paramIdx) + " " + std::to_string(normalized));
  }
  std::vector<std::string> calls;
};

TEST(IPluginBase, KeepsTheConfiguration)
{
  RecordingPlugin plugin;
  EXPECT_EQ(plugin.NParams(), 3);
  EXPECT_EQ(plugin.GetParam(3), nullptr);
  EXPECT_EQ(plugin.GetParam(-1), nullptr);
  EXPECT_EQ(plugin.GetPluginName(), "Name");
  EXPECT_EQ(plugin.GetProductName(), "Product");
  EXPECT_EQ(plugin.GetMfrName(), "Maker");
  EXPECT_EQ(plugin.GetVersionString(), "4.1.2");
  EXPECT_EQ(plugin.GetUniqueID(), 0x44525831);
  EXPECT_EQ(plugin.GetMfrID(), 0x516D7368);
  EXPECT_EQ(plugin.NPresets(), 1);
  EXPECT_STREQ(plugin.GetPresetName(0), "empty");
  // Index 1 is past the single preset and gives null.
  EXPECT_EQ(plugin.GetPresetName(1), nullptr);
  EXPECT_EQ(plugin.GetEditorWidth(), 171);
  // Each min/max pair is put in order, so the width limits become 85 to 342.
  EXPECT_EQ(plugin.GetMinEditorWidth(), 85);
  EXPECT_EQ(plugin.GetMaxEditorWidth(), 342);
  int w = 1000, h = 100;
  // 1000 by 100 is clamped into width 85 to 342 and height 298 to 1192, giving 342 by 298.
  plugin.ConstrainEditorSize(w, h);
  EXPECT_EQ(w, 342);
  EXPECT_EQ(h, 298);
}

TEST(IPluginBase, ParamsRoundTripThroughAChunk)
{
  RecordingPlugin a, b;
  a.GetParam(0)->Set(-6.5);
  a.GetParam(1)->Set(2.5);
  a.GetParam(2)->Set(0.0);
  IByteChunk chunk;
  const int32_t header = 7;
  // A 4-byte header ahead of the values shows that serialising appends, and that loading starts at
  // the offset it is given.
  chunk.Put(&header);
  ASSERT_TRUE(a.SerializeParams(chunk));
  // Each parameter takes one 8-byte double: 4 + 24 = 28, which is also the end position
  // UnserializeParams returns.
  EXPECT_EQ(chunk.Size(), 4 + 3 * 8);
  EXPECT_EQ(b.UnserializeParams(chunk, 4), 28);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.GetParam(i)->Value(), a.GetParam(i)->Value()) << i;
  // Loading reports each parameter as a preset recall in index order, and each one runs the
  // change, hook and ui sequence.
  const std::vector<std::string> reset = {"change 0 Preset", "hook 0", "ui 0 Preset",
                                          "change 1 Preset", "hook 1", "ui 1 Preset",
                                          "change 2 Preset", "hook 2", "ui 2 Preset"};
  EXPECT_EQ(b.calls, reset);
}

TEST(IPluginBase, ShortDataSetsTheIndexWhereItRanOutToZeroAndStops)
{
  const double values[3] = {5.0, 3.0, 0.0};
  const struct {
    int bytes;
    int result;
    double expected[3];
  } cases[] = {
      {0, -1, {0.0, 4.0, 1.0}},                              // index 0 takes 0.0; the others keep their values
      {7, -1, {0.0, 4.0, 1.0}},  {8, -1, {5.0, 0.15, 1.0}},  // index 1 takes 0.0, constrained to 0.15
      {16, -1, {5.0, 3.0, 0.0}},                             // index 2 takes 0.0
      {24, 24, {5.0, 3.0, 0.0}}, {30, 24, {5.0, 3.0, 0.0}},  // bytes after the values are not read
  };
  for (const auto& c : cases) {
    IByteChunk full;
    for (double v : values) full.Put(&v);
    // Six extra bytes follow the three values, so the 30-byte case has trailing data.
    full.PutBytes("abcdef", 6);
    IByteChunk chunk;
    chunk.PutBytes(full.GetData(), c.bytes);
    RecordingPlugin plugin;
    plugin.GetParam(0)->Set(9.0);
    plugin.GetParam(1)->Set(4.0);
    EXPECT_EQ(plugin.UnserializeParams(chunk, 0), c.result) << c.bytes;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(plugin.GetParam(i)->Value(), c.expected[i]) << c.bytes << " bytes, index " << i;
    // Nine calls is three per parameter.
    EXPECT_EQ(plugin.calls.size(), 9u) << "the parameter reset runs in every case";
  }
}

TEST(IPluginBase, NegativeStartReadsNothingButStillResets)
{
  RecordingPlugin plugin;
  plugin.GetParam(0)->Set(3.0);
  IByteChunk chunk;
  chunk.Resize(64);
  // A negative start returns -1 without reading, yet the notifications still run for all three
  // parameters.
  EXPECT_EQ(plugin.LoadState(chunk, -4), -1);
  EXPECT_EQ(plugin.GetParam(0)->Value(), 3.0);
  EXPECT_EQ(plugin.calls.size(), 9u);
}

// NaN loads as the default (0 for the gain, 1 for the switch), while infinity is an ordinary value
// clamped to the 7 kHz maximum.
TEST(IPluginBase, NotANumberFromAChunkLoadsAsTheDefault)
{
  RecordingPlugin plugin;
  IByteChunk chunk;
  const double values[3] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (double v : values) chunk.Put(&v);
  EXPECT_EQ(plugin.LoadState(chunk, 0), 24);
  EXPECT_EQ(plugin.GetParam(0)->Value(), 0.0);
  EXPECT_EQ(plugin.GetParam(1)->Value(), 7.0);
  EXPECT_EQ(plugin.GetParam(2)->Value(), 1.0);
}

TEST(IEditorDelegate, ChangeFromTheEditorStoresInformsThenNotifies)
{
  RecordingPlugin plugin;
  // The editor sends normalised values, so 0.75 on the gain stores 12; the host is told first,
  // then the hooks run with source UI.
  plugin.SendParameterValueFromUI(0, 0.75);
  EXPECT_EQ(plugin.GetParam(0)->Value(), 12.0);
  const std::vector<std::string> expected = {"inform 0 0.750000", "change 0 UI", "hook 0", "ui 0 UI"};
  EXPECT_EQ(plugin.calls, expected);

  plugin.calls.clear();
  // NaN is replaced by the default before the host is told, so the host receives the switch's
  // normalised 1.
  plugin.SendParameterValueFromUI(2, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(plugin.GetParam(2)->Value(), 1.0);
  EXPECT_EQ(plugin.calls.front(), "inform 2 1.000000") << "the host never hears a value that is not a number";

  plugin.calls.clear();
  // An index past the list makes no call at all.
  plugin.SendParameterValueFromUI(5, 0.5);
  EXPECT_TRUE(plugin.calls.empty());
}

TEST(IEditorDelegate, SourceNames)
{
  EXPECT_STREQ(iplug::ParamSourceName(iplug::kReset), "Reset");
  EXPECT_STREQ(iplug::ParamSourceName(iplug::kHost), "Host");
  EXPECT_STREQ(iplug::ParamSourceName(iplug::kPresetRecall), "Preset");
  EXPECT_STREQ(iplug::ParamSourceName(iplug::kUI), "UI");
  EXPECT_STREQ(iplug::ParamSourceName(iplug::kDelegate), "Editor Delegate");
  EXPECT_STREQ(iplug::ParamSourceName(iplug::kRecompile), "Recompile");
  EXPECT_STREQ(iplug::ParamSourceName(iplug::kUnknown), "Unknown");
  // Any value outside the enum is named Unknown.
  EXPECT_STREQ(iplug::ParamSourceName(static_cast<EParamSource>(42)), "Unknown");
}

}  // namespace

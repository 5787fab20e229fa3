/*
 * Checks the audio-processing base: channel configuration, sample rate, block size, latency,
 * bypass, and how float host buffers reach the double-precision RenderBlock. RecordingProcessor
 * marks its outputs so each test can tell which input reached which output. It also overwrites its
 * right input, which would show if a zero buffer were reused without clearing. Tests drive
 * ProcessBlockFloat directly with mono, stereo, in-place, missing and empty buffers, and check
 * that a block longer than the current size grows it and resets the DSP first.
 */
#include "platform/iplug/IPlugAAX.h"
#include "platform/iplug/IPlugProcessor.h"

#include <gtest/gtest.h>

#include <vector>

using iplug::IPlugProcessor;
using iplug::PluginConfig;
using iplug::sample;

namespace {

PluginConfig ProcessorConfig(int initialLatency = 0)
{
  PluginConfig config;
  config.paramCount = 1;
  // "1-1 2-2" allows one in with one out, or two in with two out; mixed counts are refused.
  config.ioConfigs = "1-1 2-2";
  config.initialLatency = initialLatency;
  return config;
}

// Records what the framework hands to block processing; its output is the input plus 100 on the left and
// whatever it finds on the right, and it scribbles over outputs[1] and inputs[1] beyond its own use.
class RecordingProcessor : public IPlugProcessor {
public:
  explicit RecordingProcessor(int initialLatency = 0) : IPlugProcessor(ProcessorConfig(initialLatency)) {}

  void RenderBlock(sample** inputs, sample** outputs, int nFrames) override
  {
    ++renders;
    lastFrames = nFrames;
    // Copies the right input before the loop below overwrites it.
    rightInput.assign(inputs[1], inputs[1] + nFrames);
    for (int i = 0; i < nFrames; ++i) {
      outputs[0][i] = inputs[0][i] + 100.0;
      outputs[1][i] = inputs[1][i] - 100.0;
      inputs[1][i] = 7.0;  // must not leak into the next block's zero buffer
    }
  }
  void ResetDsp() override
  {
    ++resets;
    rateAtReset = GetSampleRate();
  }
  void InformHostOfLatencyChange(int latency) override
  {
    informed.push_back(latency);
    // Reads the stored latency during the call, to show that the host is told before the new value
    // is stored.
    latencyWhenInformed = GetLatency();
  }

  int renders = 0, resets = 0, lastFrames = -1, latencyWhenInformed = -1;
  double rateAtReset = 0.0;
  std::vector<double> rightInput;
  std::vector<int> informed;
};

TEST(IPlugProcessor, ConfigurationsAndStartingValues)
{
  RecordingProcessor p;
  EXPECT_EQ(p.GetChannelIO().configs.size(), 2u);
  // Before any block the size is 512, and the input count is the widest configuration, two.
  EXPECT_EQ(p.GetBlockSize(), 512);
  EXPECT_EQ(p.GetLatency(), 0);
  EXPECT_EQ(p.NInChannels(), 2);
  // Only pairs listed in the configuration are accepted; 1-2, 3-3 and 0-0 are not.
  EXPECT_FALSE(p.SetChannelCounts(1, 2));
  EXPECT_FALSE(p.SetChannelCounts(3, 3));
  EXPECT_FALSE(p.SetChannelCounts(0, 0));
  EXPECT_TRUE(p.SetChannelCounts(1, 1));
  EXPECT_EQ(p.NOutChannels(), 1);
  EXPECT_EQ(RecordingProcessor(16).GetLatency(), 16);
}

TEST(IPlugProcessor, HostResetSetsTheRateThenResets)
{
  RecordingProcessor p;
  // The rate must already be set when ResetDsp runs.
  p.OnHostReset(48000.0);
  EXPECT_EQ(p.resets, 1);
  EXPECT_EQ(p.rateAtReset, 48000.0);
}

TEST(IPlugProcessor, MonoGivesAZeroRightInputAndKeepsTheScratchOutputAway)
{
  RecordingProcessor p;
  ASSERT_TRUE(p.SetChannelCounts(1, 1));
  // Two blocks, so the second shows that the right input is zero again after the first block wrote
  // 7s into it.
  for (int block = 0; block < 2; ++block) {
    std::vector<float> in(64, 0.5f), out(64, -1.0f);
    const float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    p.ProcessBlockFloat(ins, outs, 64);
    EXPECT_EQ(p.rightInput, std::vector<double>(64, 0.0)) << "block " << block;
    // Output is the left input plus 100; the right output, which holds -100.5, never reaches the
    // single host output.
    EXPECT_EQ(out, std::vector<float>(64, 100.5f));
  }
}

TEST(IPlugProcessor, StereoInPlaceBuffers)
{
  RecordingProcessor p;
  std::vector<float> left(32), right(32);
  for (int i = 0; i < 32; ++i) {
    left[i] = static_cast<float>(i);
    right[i] = static_cast<float>(-i);
  }
  float* buffers[] = {left.data(), right.data()};
  // The same arrays serve as input and output, so each left result must come from the original
  // sample, for example 5 becomes 105.
  p.ProcessBlockFloat(buffers, buffers, 32);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(left[i], i + 100.0f);
    EXPECT_EQ(right[i], -i - 100.0f);
  }
}

TEST(IPlugProcessor, LongerBlockGrowsAndResetsFirstOnlyOnce)
{
  RecordingProcessor p;
  const struct {
    int frames, resetsAfter, blockSizeAfter;
  } blocks[] = {{512, 0, 512}, {100, 0, 512}, {513, 1, 513}, {513, 1, 513}, {1024, 2, 1024}, {600, 2, 1024}};
  for (const auto& b : blocks) {
    std::vector<float> l(b.frames, 0.25f), r(b.frames, 0.25f);
    float* buffers[] = {l.data(), r.data()};
    p.ProcessBlockFloat(buffers, buffers, b.frames);
    EXPECT_EQ(p.resets, b.resetsAfter) << b.frames;
    EXPECT_EQ(p.GetBlockSize(), b.blockSizeAfter) << b.frames;
    EXPECT_EQ(p.lastFrames, b.frames);
    EXPECT_EQ(l.back(), 100.25f);
  }
}

TEST(IPlugProcessor, ZeroOrNegativeFramesStillRender)
{
  RecordingProcessor p;
  float* none[] = {nullptr, nullptr};
  for (int frames : {0, -5}) {
    // RenderBlock is still called, with the frame count clamped to 0 for both 0 and -5.
    p.ProcessBlockFloat(none, none, frames);
    EXPECT_EQ(p.lastFrames, 0);
  }
  EXPECT_EQ(p.renders, 2);
}

TEST(IPlugProcessor, LatencyTellsTheHostFirstThenStores)
{
  RecordingProcessor p;
  p.SetLatency(80);
  EXPECT_EQ(p.informed, std::vector<int>{80});
  EXPECT_EQ(p.latencyWhenInformed, 0);
  EXPECT_EQ(p.GetLatency(), 80);
  // A negative latency is stored as 0.
  p.SetLatency(-3);
  EXPECT_EQ(p.GetLatency(), 0);
}

TEST(IPlugProcessor, BypassPassesInputThroughTheLatencyDelayWithoutRendering)
{
  for (int latency : {0, 3, 80, 100}) {
    RecordingProcessor p;
    p.SetLatency(latency);
    p.SetBypassed(true);
    // an in-place stereo stream in blocks of 7: out[n] = in[n - latency]
    std::vector<float> got;
    for (int block = 0; block < 30; ++block) {
      std::vector<float> l(7), r(7);
      for (int i = 0; i < 7; ++i) {
        // Samples are numbered from 1, so a 0 in the output can only be the delay's starting
        // silence.
        l[i] = static_cast<float>(block * 7 + i + 1);
        r[i] = -l[i];
      }
      float* buffers[] = {l.data(), r.data()};
      p.ProcessBlockFloat(buffers, buffers, 7);
      for (int i = 0; i < 7; ++i) {
        // The right channel stays the negated left, so both channels go through the same delay.
        EXPECT_EQ(r[i], -l[i]);
        got.push_back(l[i]);
      }
    }
    // With latency 3, outputs 0 to 2 are 0 and output 3 is 1, the first input. Latency 80 and 100
    // exceed one block of 7, so the delay must carry across blocks; 30 blocks give 210 samples.
    for (int n = 0; n < static_cast<int>(got.size()); ++n)
      EXPECT_EQ(got[n], n < latency ? 0.0f : static_cast<float>(n - latency + 1)) << latency << " at " << n;
    // RenderBlock never runs while bypassed, and runs again once bypass is off.
    EXPECT_EQ(p.renders, 0);
    p.SetBypassed(false);
    std::vector<float> l(4, 1.0f), r(4, 1.0f);
    float* buffers[] = {l.data(), r.data()};
    p.ProcessBlockFloat(buffers, buffers, 4);
    EXPECT_EQ(p.renders, 1);
  }
}

TEST(IPlugProcessor, MissingHostChannelsReadAsSilence)
{
  RecordingProcessor p;
  std::vector<float> out(8, 5.0f);
  const float* ins[] = {nullptr, nullptr};
  float* outs[] = {out.data(), nullptr};
  // Null host inputs read as silence and a null second output is skipped, so the left output is 0
  // + 100.
  p.ProcessBlockFloat(ins, outs, 8);
  EXPECT_EQ(out, std::vector<float>(8, 100.0f));
}

TEST(IPlugAAX, IsBothBases)
{
  iplug::PluginConfig config = ProcessorConfig();
  config.paramCount = 11;
  // IPlugAAX exposes both the parameter count and the processor's block size.
  iplug::IPlugAAX plugin(iplug::InstanceInfo{}, config);
  EXPECT_EQ(plugin.NParams(), 11);
  EXPECT_EQ(plugin.GetBlockSize(), 512);
}

}  // namespace

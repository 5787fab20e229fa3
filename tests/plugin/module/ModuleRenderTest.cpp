// Files rendered end to end through drix-host and the module, mono and stereo, with the latency compensated
// and not.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "host/io/AudioFile.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using namespace drixtest;

// 4800 frames at 48 kHz is 0.1 s. An impulse at frame 1000 leaves room for a shift of 80 before
// the file ends.
constexpr int kFrames = 4800;
constexpr int kImpulseAt = 1000;

struct RenderCase {
  const char* name;
  int channels;
  bool compensate;
  bool oversampling;
  int expectedShift;  // where the impulse's peak lands, relative to the input
};

class DrixRenderTest : public ::testing::TestWithParam<RenderCase> {};

TEST_P(DrixRenderTest, ImpulsePeakLandsWhereTheLatencySays)
{
  const RenderCase& c = GetParam();
  TemporaryFolder folder;
  std::vector<std::vector<float>> signal(static_cast<size_t>(c.channels), std::vector<float>(kFrames, 0.0f));
  // Each channel is silent except for one sample of 0.5.
  for (auto& channel : signal) channel[kImpulseAt] = 0.5f;
  WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, signal);

  // The render runs as a separate process of the host executable, loading the module from its
  // path.
  std::vector<std::string> command = {DRIX_HOST_EXECUTABLE, "render",   folder / "in.wav",
                                      folder / "out.wav",   "--plugin", DRIX_MODULE};
  // Oversampling is set by parameter name. --no-compensate leaves the plug-in's latency in the
  // output file.
  if (c.oversampling) command.insert(command.end(), {"--set", "Oversampling=1"});
  if (!c.compensate) command.push_back("--no-compensate");
  const ProcessResult result = RunProcess(command);
  ASSERT_EQ(result.status, 0) << result.err;

  const drixhost::AudioFile out = drixhost::ReadAudioFile(folder / "out.wav");
  ASSERT_EQ(out.NumChannels(), c.channels);
  // The frame count is the same whether or not the latency is compensated.
  ASSERT_EQ(out.NumFrames(), kFrames);
  for (const auto& channel : out.channels) {
    size_t peak = 0;
    for (size_t i = 0; i < channel.size(); ++i) {
      ASSERT_TRUE(std::isfinite(channel[i]));
      // Every sample must be finite. The strict comparison keeps the earliest sample on a tie.
      if (std::fabs(channel[i]) > std::fabs(channel[peak])) peak = i;
    }
    EXPECT_EQ(static_cast<int>(peak) - kImpulseAt, c.expectedShift);
  }
}

// Compensated renders leave the peak in place. Raw renders shift it by the reported latency: 16
// samples from the equaliser, or 80 with oversampling on.
INSTANTIATE_TEST_SUITE_P(Files, DrixRenderTest,
                         ::testing::Values(RenderCase{"MonoCompensated", 1, true, false, 0},
                                           RenderCase{"StereoCompensated", 2, true, false, 0},
                                           RenderCase{"MonoRaw", 1, false, false, 16},
                                           RenderCase{"StereoRaw", 2, false, false, 16},
                                           RenderCase{"StereoOversampledCompensated", 2, true, true, 0},
                                           RenderCase{"StereoOversampledRaw", 2, false, true, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// drix-host and the host-protocol layer end to end: the gain fixture module loaded with dlopen, registered,
// instantiated and rendered as a real host does, in-process through drix_hostlib and through the executable.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "host/cli/Commands.h"
#include "host/io/AudioFile.h"
#include "host/protocol/PluginInstance.h"
#include "host/protocol/PluginModule.h"
#include "host/render/OfflineRender.h"
#include "tests/host/GainFixtureOutput.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixhost::PlanarAudio;
using drixhost::PluginInstance;
using drixhost::PluginModule;
using drixhost::RegistrationRecord;
using drixtest::Lines;

// The executable tests run kHost as a child process and hand it kFixture through --plugin. The
// in-process tests load kFixture directly through PluginModule.
const std::string kHost = DRIX_HOST_EXECUTABLE;
const std::string kFixture = DRIX_TEST_FIXTURE_MODULE;

// Expected(input, gain in dB, delay in samples, compensate) gives the output the fixture should
// produce. The render tests compare it sample for sample.
constexpr auto Expected = drixtest::GainFixtureOutput;

// Each test gets its own loaded module and registration record. The member order matters: record
// is initialised from module.Register(), so module must be declared first.
class FixtureModule : public ::testing::Test {
protected:
  // Returns the first setup of the first effect whose input channel count matches. The reference
  // points into record and lives as long as the fixture. For a count no setup has, such as 3, it
  // throws instead of returning.
  const drixhost::SetupRecord& SetupFor(int channels)
  {
    for (const auto& setup : record.effects.at(0).setups) {
      if (setup.InputChannels() == channels) return setup;
    }
    throw std::runtime_error("no setup");
  }

  PluginModule module{kFixture};
  RegistrationRecord record = module.Register();
};

TEST_F(FixtureModule, RegistersOneEffectWithTwoSetups)
{
  ASSERT_EQ(record.result, AAX_SUCCESS);
  ASSERT_EQ(record.effects.size(), 1u);
  const auto& effect = record.effects[0];
  EXPECT_EQ(effect.id, "com.drix.test.gainfixture");
  ASSERT_EQ(effect.setups.size(), 2u);
  EXPECT_EQ(effect.setups[0].InputChannels(), 1);
  EXPECT_EQ(effect.setups[1].OutputChannels(), 2);
  EXPECT_EQ(effect.setups[1].Property(AAX_eProperty_PlugInID_Native), static_cast<int32_t>(AAX_FourCC("TGF2")));
  EXPECT_NE(effect.Proc(AAX_eProcID_CreateEffectParameters), nullptr);
  EXPECT_EQ(record.manufacturerName, "DRIX Tests");
  EXPECT_TRUE(module.Services().Traces().empty());
}

// While an instance is alive, the module reports that it cannot unload. This shows the instance
// holds a reference that ends with its scope.
TEST_F(FixtureModule, AnInstanceKeepsTheModuleLoaded)
{
  EXPECT_TRUE(module.CanUnloadNow());
  {
    PluginInstance instance(record.effects[0], SetupFor(2), 48000.0f);
    EXPECT_FALSE(module.CanUnloadNow());
    EXPECT_EQ(instance.Controller().References(), 1u);  // the instance holds its controller
  }
  EXPECT_TRUE(module.CanUnloadNow());
}

TEST_F(FixtureModule, ListsItsParameters)
{
  PluginInstance instance(record.effects[0], SetupFor(1), 44100.0f);
  const auto parameters = instance.Parameters();
  ASSERT_EQ(parameters.size(), 3u);
  EXPECT_EQ(parameters[0].id, "MasterBypassID");
  EXPECT_EQ(instance.MasterBypassID(), "MasterBypassID");
  EXPECT_EQ(parameters[1].name, "Gain");
  EXPECT_EQ(parameters[1].minimum, -24.0);
  EXPECT_EQ(parameters[1].maximum, 24.0);
  EXPECT_EQ(parameters[1].defaultText, "0.00dB");
  EXPECT_EQ(parameters[2].type, AAX_eParameterType_Discrete);
  EXPECT_EQ(parameters[2].defaultValue, 8.0);
  EXPECT_EQ(parameters[2].steps, 101);
}

// Round trip of the state chunk. The state is saved at -6 dB, then the gain is moved to 12 dB and
// the saved chunk is set back.
TEST_F(FixtureModule, TheDefaultChunkComesBackThroughTheHost)
{
  PluginInstance instance(record.effects[0], SetupFor(2), 48000.0f);
  instance.Apply("1", instance.NormalizedFromValue("1", -6.0));
  AAX_CTypeID id = 0;
  ASSERT_EQ(instance.Effect().GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  uint32_t size = 0;
  ASSERT_EQ(instance.Effect().GetChunkSize(id, &size), AAX_SUCCESS);
  std::vector<uint8_t> data(size);
  AAX_SPlugInChunk chunk{0, 0, data.data()};
  ASSERT_EQ(instance.Effect().GetChunk(id, &chunk, size), AAX_SUCCESS);

  instance.Apply("1", instance.NormalizedFromValue("1", 12.0));
  ASSERT_EQ(instance.Effect().SetChunk(id, &chunk, size), AAX_SUCCESS);
  // SetChunk only queues the restored state; the value text changes from 12 dB to -6 dB once Pump
  // runs.
  EXPECT_EQ(instance.ValueText("1"), "12.00dB");  // asked for, not yet applied
  instance.Pump();
  EXPECT_EQ(instance.ValueText("1"), "-6.00dB");
}

using RenderCase = std::tuple<int, int, bool>;  // channels, block size, compensate

class FixtureRender : public FixtureModule, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(FixtureRender, OutputIsTheDelayedInputTimesTheGain)
{
  // Parameter "1" is Gain and "2" is Delay, as the params listing below shows. A delay of 5
  // samples is what gives the latency of 5 checked below.
  const auto [channels, blockSize, compensate] = GetParam();
  PluginInstance instance(record.effects[0], SetupFor(channels), 48000.0f);
  instance.Apply("1", instance.NormalizedFromValue("1", 6.0));
  instance.Apply("2", instance.NormalizedFromValue("2", 5.0));
  const PlanarAudio input = drixtest::TestSignal(channels, 1500);

  drixhost::RenderOptions options;
  options.blockSize = blockSize;
  options.compensate = compensate;
  double lastProgress = -1.0;
  // The callback keeps only the last fraction reported. The render must end by reporting exactly
  // 1.0.
  options.progress = [&lastProgress](double fraction) { lastProgress = fraction; };
  const auto result = drixhost::RenderOffline(instance, input, options);
  EXPECT_EQ(result.latency, 5);
  EXPECT_EQ(lastProgress, 1.0);
  ASSERT_EQ(result.output.size(), static_cast<size_t>(channels));
  EXPECT_EQ(result.output, Expected(input, 6.0, 5, compensate));
}

// 2 channel counts × 3 block sizes × 2 compensation modes gives 12 cases, named like
// "2ch_block7_compensated". With 1500 frames, block 7 leaves a partial last block of 2 frames (214
// × 7 + 2), while block 512 leaves one of 476.
INSTANTIATE_TEST_SUITE_P(Blocks, FixtureRender,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Values(1, 7, 512), ::testing::Bool()),
                         [](const auto& info) {
                           return std::to_string(std::get<0>(info.param)) + "ch_block" +
                                  std::to_string(std::get<1>(info.param)) +
                                  (std::get<2>(info.param) ? "_compensated" : "_raw");
                         });

// The fixture's default delay is 8 samples. Even with no frames to process, the render still
// reports that latency and returns one empty channel.
TEST_F(FixtureModule, RendersAnEmptyInput)
{
  PluginInstance instance(record.effects[0], SetupFor(1), 48000.0f);
  const auto result = drixhost::RenderOffline(instance, PlanarAudio(1), {});
  EXPECT_EQ(result.latency, 8);  // the block of 0 frames still reported it
  ASSERT_EQ(result.output.size(), 1u);
  EXPECT_TRUE(result.output[0].empty());
}

// With Master Bypass on, the 6 dB gain has no effect: the output compares equal to the input,
// sample for sample.
TEST_F(FixtureModule, MasterBypassPassesTheDelayedInput)
{
  PluginInstance instance(record.effects[0], SetupFor(2), 48000.0f);
  instance.Apply("1", instance.NormalizedFromValue("1", 6.0));
  instance.Apply("MasterBypassID", 1.0);
  const PlanarAudio input = drixtest::TestSignal(2, 700);
  const auto result = drixhost::RenderOffline(instance, input, {});
  EXPECT_EQ(result.output, input);
}

TEST(DrixHostExecutable, DescribesTheRegistration)
{
  const auto result = drixtest::RunProcess({kHost, "--plugin", kFixture, "describe"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto lines = Lines(result.out);
  const std::vector<std::string> expectedInOrder = {
      "effect com.drix.test.gainfixture",
      "  name Gain Fixture",
      "  category 2",
      "  setup 0",
      "    field 0 audio-in",
      "    field 7 node 3 \"Transport\" 0xffff",
      "    field 23 private-data 8",
      "    property 56 0",
      "    property 51 0x00000001",
      "    property 52 0x00000001",
      "    property 60 1",
      "    property 13 0x54474631 'TGF1'",
      "    process yes",
      "  setup 1",
      "    property 51 0x00010002",
      "    property 14 0x54474132 'TGA2'",
      "  procedure 0",
      "package Gain Fixture",
      "manufacturer DRIX Tests",
      "version 0x00010000",
      "result 0 AAX_SUCCESS",
  };
  // Checks the expected lines as an ordered subsequence, so other lines may appear between them.
  // `at` advances only when the next expected line is seen. It reaches the full count only if
  // every expected line appeared in order.
  size_t at = 0;
  for (const auto& line : lines) {
    if (at < expectedInOrder.size() && line == expectedInOrder[at]) ++at;
  }
  // std::min keeps the index in range when every line was found, so the failure message still
  // names a line.
  EXPECT_EQ(at, expectedInOrder.size()) << "missing or out of order: "
                                        << expectedInOrder[std::min(at, expectedInOrder.size() - 1)] << "\n"
                                        << result.out;
  // Besides appearing in order, the result line must also be the very last line printed.
  EXPECT_EQ(lines.back(), "result 0 AAX_SUCCESS");
}

// A module name without a slash is the file in the current folder, never one along the library search path, and
// the messages name it as it was given.
TEST(DrixHostExecutable, AModuleNameWithoutASlashIsTheFileInTheCurrentFolder)
{
  drixtest::TemporaryFolder folder;
  // gain.so is a working copy of the fixture. text.so is a plain text file, which must fail to
  // load.
  drixtest::WriteFileBytes(folder / "gain.so", drixtest::ReadFileBytes(kFixture));
  drixtest::WriteFileBytes(folder / "text.so", "no module");
  // libm.so.6 can be found along the library search path, but it has no slash. It must be refused
  // as a file missing from the current folder, with exit status 2.
  const struct {
    const char* module;
    int status;
    const char* expected;  // in standard output, or in the error line
  } cases[] = {
      {"gain.so", 0, "package Gain Fixture\n"},
      {"./gain.so", 0, "package Gain Fixture\n"},
      {"libm.so.6", 2, "drix-host: error: cannot load module libm.so.6: cannot open shared object file"},
      {"text.so", 2, "drix-host: error: cannot load module text.so: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    const auto result =
        drixtest::RunProcess({"/usr/bin/env", "-C", folder.Path(), kHost, "--plugin", c.module, "describe"});
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE((c.status == 0 ? result.out : result.err).find(c.expected), std::string::npos) << result.err;
    // A failure prints exactly one error line, and names the module as it was given, without a
    // "./" added.
    if (c.status != 0) {
      EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
      EXPECT_EQ(result.err.find("./"), std::string::npos) << result.err;
    }
  }
}

TEST(DrixHostExecutable, ListsTheParameters)
{
  // The params output is tab-separated: a header row, then one row per parameter in registration
  // order.
  const auto result = drixtest::RunProcess({kHost, "--plugin", kFixture, "params"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Lines(result.out), (std::vector<std::string>{
                                   "id\tname\tdefault\tminimum\tmaximum\ttext\ttype\tsteps",
                                   "MasterBypassID\tMaster Bypass\t0\t0\t1\toff\tdiscrete\t2",
                                   "1\tGain\t0\t-24\t24\t0.00dB\tcontinuous\t128",
                                   "2\tDelay\t8\t0\t100\t8 smp\tdiscrete\t101",
                               }));
}

using ExecutableCase = std::tuple<int, bool>;  // channels, compensate

class DrixHostRender : public ::testing::TestWithParam<ExecutableCase> {};

TEST_P(DrixHostRender, WritesTheRenderedFile)
{
  const auto [channels, compensate] = GetParam();
  drixtest::TemporaryFolder folder;
  const PlanarAudio input = drixtest::TestSignal(channels, 2000);
  // The input is written as float WAV at 88200 Hz. The output must keep that rate. With 2000
  // frames, block 7 ends on a partial block of 5 frames (285 × 7 + 5).
  drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 88200, input);
  std::vector<std::string> command{kHost,   "--plugin",  kFixture, "render",   folder / "in.wav", folder / "out.wav",
                                   "--set", "Gain=-3.5", "--set",  "Delay=16", "--block",         "7"};
  // Without this flag, the render compensates for latency by default. The expected output is
  // chosen to match either way.
  if (!compensate) command.push_back("--no-compensate");
  const auto result = drixtest::RunProcess(command);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("drix-host: Gain = -3.50dB\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("drix-host: Delay = 16 smp\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("drix-host: latency 16 samples"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find('\r'), std::string::npos);  // no progress bar when stderr is not a terminal

  const auto output = drixhost::ReadAudioFile(folder / "out.wav");
  EXPECT_EQ(output.sampleRate, 88200);
  EXPECT_EQ(output.channels, Expected(input, -3.5, 16, compensate));
  // Rendering must leave no temporary or extra files beside the input and output.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

// Four cases, named like "1ch_raw" and "2ch_compensated".
INSTANTIATE_TEST_SUITE_P(Setups, DrixHostRender, ::testing::Combine(::testing::Values(1, 2), ::testing::Bool()),
                         [](const auto& info) {
                           return std::to_string(std::get<0>(info.param)) + "ch" +
                                  (std::get<1>(info.param) ? "_compensated" : "_raw");
                         });

TEST(DrixHostExecutable, ReplacesAnExistingOutput)
{
  drixtest::TemporaryFolder folder;
  const PlanarAudio input = drixtest::TestSignal(1, 300);
  drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, input);
  // The output path already holds a non-audio file. Render must replace it. Since bypass is on,
  // the read-back channels must equal the 24-bit input's.
  drixtest::WriteFileBytes(folder / "out.wav", "old");
  const auto result = drixtest::RunProcess(
      {kHost, "--plugin", kFixture, "render", folder / "in.wav", folder / "out.wav", "--set", "Master Bypass=1"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto output = drixhost::ReadAudioFile(folder / "out.wav");
  EXPECT_EQ(output.channels, drixhost::ReadAudioFile(folder / "in.wav").channels);
}

}  // namespace

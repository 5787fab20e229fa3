// drix-host's options as a user meets them, through the real executable and the gain fixture: parameter names in
// any case, on and off, the warning for a clamped value, --quiet, every help page and --version.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/Commands.h"
#include "host/io/AudioFile.h"
#include "host/render/OfflineRender.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixtest::Lines;
using drixtest::RunProcess;
using drixtest::TemporaryFolder;
using Args = std::vector<std::string>;

const std::string kHost = DRIX_HOST_EXECUTABLE;
const std::string kFixture = DRIX_TEST_FIXTURE_MODULE;

// SetUp writes a stereo 3000-frame float WAV from input; input stays as a member so a render's
// output can be compared with it.
class DrixHostOptions : public ::testing::Test {
protected:
  void SetUp() override { drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, input); }
  Args Render(const Args& options) const
  {
    // Full command with the executable first, for RunProcess; the in-process test below strips it.
    Args command{kHost, "--plugin", kFixture, "render", folder / "in.wav", folder / "out.wav"};
    command.insert(command.end(), options.begin(), options.end());
    return command;
  }

  TemporaryFolder folder;
  const drixhost::PlanarAudio input = drixtest::TestSignal(2, 3000);
};

TEST_F(DrixHostOptions, NamesInAnyCaseSwitchWordsAndAClampedValueWithItsWarning)
{
  // Upper-case, lower-case and spaced names, and the switch word On for a switch parameter, all
  // set at once.
  const auto result = RunProcess(Render({"--set", "GAIN=30", "--set", "delay=16", "--set", "master bypass=On"}));
  ASSERT_EQ(result.status, 0) << result.err;
  const Args lines = Lines(result.err);
  // At least the warning and the three listed parameters; anything after them, such as the latency
  // line, is not pinned here.
  ASSERT_GE(lines.size(), 4u) << result.err;
  // Gain=30 is clamped to 24; the warning comes before the listing.
  EXPECT_EQ(lines[0], "drix-host: warning: Gain=30 is outside -24 .. 24 dB; using 24");
  EXPECT_EQ(lines[1], "drix-host: Master Bypass = on");
  EXPECT_EQ(lines[2], "drix-host: Gain = 24.00dB");
  EXPECT_EQ(lines[3], "drix-host: Delay = 16 smp");
  // bypassed, the fixture passes the input through its delay alone, which the render compensates
  EXPECT_EQ(drixhost::ReadAudioFile(folder / "out.wav").channels, input);
}

TEST_F(DrixHostOptions, QuietDropsTheListingButKeepsTheWarnings)
{
  // Gain is set twice; only -40 is outside the range, so only it warns.
  const auto result = RunProcess(Render({"--quiet", "--set", "Gain=-40", "--set", "Gain=-6"}));
  ASSERT_EQ(result.status, 0) << result.err;
  const Args lines = Lines(result.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "drix-host: warning: Gain=-40 is outside -24 .. 24 dB; using -24");
  // only warnings stay: no parameter listing and no latency line
  EXPECT_EQ(lines.size(), 1u) << result.err;
  // " = " is the separator of the parameter listing, as in "Master Bypass = on".
  for (const auto& line : lines) EXPECT_EQ(line.find(" = "), std::string::npos) << line;
  EXPECT_EQ(drixhost::ReadAudioFile(folder / "out.wav").channels.size(), 2u);
}

// The progress bar is drawn only on a terminal; the in-process command line stands one in.
TEST_F(DrixHostOptions, QuietDropsTheProgressBarOnATerminal)
{
  for (const bool quiet : {false, true}) {
    Args arguments(Render({"--block", "64"}));
    // The executable is removed because RunCommandLine takes the arguments that follow the program
    // name.
    arguments.erase(arguments.begin());
    if (quiet) arguments.push_back("--quiet");
    std::ostringstream out, err;
    // The final true stands in for a terminal on stderr, so the progress bar may be drawn.
    ASSERT_EQ(drixhost::RunCommandLine(arguments, out, err, true), 0) << err.str();
    // A carriage return followed by "render [" marks a redrawn bar; it must appear exactly when
    // --quiet is absent.
    EXPECT_EQ(err.str().find("\rrender [") != std::string::npos, !quiet) << err.str();
  }
}

TEST(DrixHostHelp, EveryCommandHasAPageAskedForInThreeWays)
{
  const auto overview = RunProcess({kHost, "--help"});
  EXPECT_EQ(overview.status, 0);
  EXPECT_TRUE(overview.err.empty()) << overview.err;
  // The five commands; each page must begin with its usage and contain an Examples section for
  // that command.
  for (const std::string name : {"describe", "params", "render", "state", "editor"}) {
    const auto page = RunProcess({kHost, name, "--help"});
    EXPECT_EQ(page.status, 0);
    EXPECT_TRUE(page.err.empty()) << page.err;
    EXPECT_EQ(page.out.rfind("usage: drix-host " + name, 0), 0u) << page.out;
    EXPECT_NE(page.out.find("\nExamples:\n  drix-host " + name), std::string::npos) << page.out;
    // "help NAME" and "--help NAME" must give the page byte for byte as "NAME --help" does.
    EXPECT_EQ(RunProcess({kHost, "help", name}).out, page.out);
    EXPECT_EQ(RunProcess({kHost, "--help", name}).out, page.out);
    // The overview lists each command on its own indented line.
    EXPECT_NE(overview.out.find("\n  " + name), std::string::npos) << name;
  }
  std::istringstream editor(RunProcess({kHost, "editor", "-h"}).out);
  std::string words;
  // Words are joined with single spaces, so the phrase is found however the page breaks its lines.
  for (std::string word; editor >> word;) words += word + " ";
  EXPECT_NE(words.find("--play IN in the window: loops the audio file IN through the instance"), std::string::npos);
  EXPECT_NE(words.find("it plays no sound"), std::string::npos) << words;
}

// The page says when the values are listed, and a render lists them then: after the render, and not at all when a
// bad sample ends it.
TEST_F(DrixHostOptions, TheRenderPageSaysTheValuesAreListedAfterTheRender)
{
  std::istringstream page(RunProcess({kHost, "render", "--help"}).out);
  std::string words;
  for (std::string word; page >> word;) words += word + " ";
  EXPECT_NE(words.find("Once the render has succeeded, every parameter's value is listed on standard error"),
            std::string::npos)
      << words;
  // The page must not also claim the values come before the render.
  EXPECT_EQ(words.find("listed on standard error before"), std::string::npos) << words;

  const auto rendered = RunProcess(Render({"--set", "Delay=0"}));
  ASSERT_EQ(rendered.status, 0) << rendered.err;
  const Args lines = Lines(rendered.err);
  // Three parameters and the latency line; Delay=0 gives a latency of 0.
  ASSERT_EQ(lines.size(), 4u) << rendered.err;
  EXPECT_EQ(lines[0], "drix-host: Master Bypass = off");
  EXPECT_EQ(lines[3], "drix-host: latency 0 samples (compensated)");

  auto signal = drixtest::TestSignal(2, 3000);
  // A NaN in channel 1 at frame 2900, near the end of the 3000 frames, so the render fails after
  // most blocks have run.
  signal[1][2900] = std::numeric_limits<float>::quiet_NaN();
  drixtest::WriteTestFile(folder / "nan.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, signal);
  const auto failed = RunProcess({kHost, "--plugin", kFixture, "render", folder / "nan.wav", folder / "out.wav"});
  EXPECT_EQ(failed.status, 2);
  // The refusal is the only line: no parameter values are listed when the render fails.
  EXPECT_EQ(Lines(failed.err).size(), 1u) << failed.err;
}

TEST(DrixHostVersion, IsThePackageVersionThatDescribeShows)
{
  const auto describe = RunProcess({kHost, "--plugin", kFixture, "describe"});
  ASSERT_EQ(describe.status, 0);
  std::string versionLine;
  for (const auto& line : Lines(describe.out)) {
    if (line.rfind("version ", 0) == 0) versionLine = line;
  }
  // The version as describe prints it, in hexadecimal.
  ASSERT_EQ(versionLine, "version 0x00010000");

  const auto version = RunProcess({kHost, "--version", "--plugin", kFixture});
  EXPECT_EQ(version.status, 0) << version.err;
  // --version joins the effect's name, describe's version line and a dotted form; the test pins
  // 0x00010000 to 1.0.0.
  EXPECT_EQ(version.out, "Gain Fixture " + versionLine + " (1.0.0)\n");
  EXPECT_TRUE(version.err.empty()) << version.err;
}

}  // namespace

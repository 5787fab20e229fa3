// drix-host render into every container and encoding it offers, through the gain fixture at 0 dB so that the
// output should be the input: read back by libsndfile, rendered twice to the same bytes, read by sox without a
// warning, a write that fails anywhere in the file, and the combinations it refuses.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixtest::TemporaryFolder;

const std::string kHost = DRIX_HOST_EXECUTABLE;
const std::string kFixture = DRIX_TEST_FIXTURE_MODULE;
const std::string kSox = "/usr/bin/sox";

struct FormatCase {
  const char* name;
  const char* file;
  std::vector<std::string> options;
  int readBack;  // the format word libsndfile reads
  int bits;      // PCM bits; 0: float
};

const FormatCase kFormats[] = {
    {"WavDefault", "out.wav", {}, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0},
    {"WavFloat", "out.WAV", {"--float"}, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0},
    {"Wav16", "out.wav", {"--bits", "16"}, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16},
    {"Wav24", "out.wav", {"--bits", "24"}, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24},
    {"Wav32", "out.wav", {"--bits", "32"}, SF_FORMAT_WAV | SF_FORMAT_PCM_32, 32},
    {"W64Default", "out.w64", {}, SF_FORMAT_W64 | SF_FORMAT_FLOAT, 0},
    {"W64_24", "out.w64", {"--bits", "24"}, SF_FORMAT_W64 | SF_FORMAT_PCM_24, 24},
    {"Rf64Default", "out.rf64", {}, SF_FORMAT_RF64 | SF_FORMAT_FLOAT, 0},
    {"Rf64_16", "out.rf64", {"--bits", "16"}, SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 16},
    {"AifDefault", "out.aif", {}, SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0},
    {"Aiff24", "out.aiff", {"--bits", "24"}, SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 24},
    {"CafDefault", "out.caf", {}, SF_FORMAT_CAF | SF_FORMAT_FLOAT, 0},
    {"Caf16", "out.caf", {"--bits", "16"}, SF_FORMAT_CAF | SF_FORMAT_PCM_16, 16},
    {"FlacDefault", "out.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24},
    {"Flac16", "out.Flac", {"--bits", "16"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16},
};

constexpr int kFrames = 20000;
// samples beyond full scale, which PCM clips and float keeps
constexpr int kLoudFrames[] = {3, 4100, 4101, 19999};

std::vector<std::vector<float>> Input()
{
  auto signal = drixtest::TestSignal(2, kFrames);
  for (const int frame : kLoudFrames) {
    signal[0][frame] = 1.5f;
    signal[1][frame] = -2.0f;
  }
  return signal;
}

using ReadBack = drixtest::AudioReadBack;

std::vector<std::string> Render(const TemporaryFolder& folder, const FormatCase& c)
{
  std::vector<std::string> command{kHost,           "--plugin", kFixture, "render", folder / "in.wav",
                                   folder / c.file, "--set",    "Gain=0", "--set",  "Delay=37"};
  command.insert(command.end(), c.options.begin(), c.options.end());
  return command;
}

// command run with its files limited to limitBytes and SIGXFSZ ignored, so that a write past the limit fails with
// EFBIG; its standard error comes through a pipe, which the limit does not reach.
drixtest::ProcessResult RunUnderFileSizeLimit(const std::vector<std::string>& command, rlim_t limitBytes)
{
  std::vector<char*> argv;
  for (const auto& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int errEnds[2];
  if (pipe(errEnds) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const rlimit limit{limitBytes, limitBytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    std::signal(SIGXFSZ, SIG_IGN);
    dup2(errEnds[1], STDERR_FILENO);
    close(errEnds[0]);
    close(errEnds[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(errEnds[1]);
  drixtest::ProcessResult result;
  char buffer[4096];
  for (ssize_t got; (got = read(errEnds[0], buffer, sizeof buffer)) != 0;) {
    if (got > 0) result.err.append(buffer, static_cast<size_t>(got));
  }
  close(errEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {}
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return result;
}

class RenderFormats : public ::testing::Test {
protected:
  void SetUp() override { drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, input); }

  TemporaryFolder folder;
  const std::vector<std::vector<float>> input = Input();
};

TEST_F(RenderFormats, EachReadsBackAsTheInputWithinItsResolution)
{
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    const auto result = drixtest::RunProcess(Render(folder, c));
    ASSERT_EQ(result.status, 0) << result.err;
    const ReadBack read = drixtest::ReadBackAudio(folder / c.file);
    EXPECT_EQ(read.format, c.readBack);
    EXPECT_EQ(read.sampleRate, 44100);
    ASSERT_EQ(read.channels, 2);
    ASSERT_EQ(read.interleaved.size(), 2u * kFrames);
    const double step = c.bits ? std::ldexp(1.0, 1 - c.bits) : 0.0;
    int64_t clipped = 0;
    for (int c2 = 0; c2 < 2; ++c2) {
      for (int i = 0; i < kFrames; ++i) {
        const float x = input[static_cast<size_t>(c2)][static_cast<size_t>(i)];
        const float got = read.interleaved[static_cast<size_t>(2 * i + c2)];
        if (c.bits == 0) {
          ASSERT_EQ(got, x) << "channel " << c2 << " frame " << i;
        } else if (std::fabs(x) >= 1.0f) {
          ++clipped;
          ASSERT_EQ(got, x > 0 ? static_cast<float>(1.0 - step) : -1.0f) << "channel " << c2 << " frame " << i;
        } else {
          // TPDF dither reaches one step either way and the rounding half a step; at 32 bits reading back as float
          // rounds to single precision
          const double tolerance = 1.5 * step + (c.bits == 32 ? std::fabs(x) * 0x1.0p-24 : 0.0);
          ASSERT_NEAR(got, x, tolerance) << "channel " << c2 << " frame " << i;
        }
      }
    }
    const std::string warning = "drix-host: warning: " + std::to_string(clipped) + " samples clipped in the ";
    if (clipped > 0) {
      EXPECT_NE(result.err.find(warning), std::string::npos) << result.err;
      EXPECT_EQ(clipped, 2 * static_cast<int64_t>(std::size(kLoudFrames)));
    } else {
      EXPECT_EQ(result.err.find("warning"), std::string::npos) << result.err;
    }
  }
}

// Time stamps run in seconds: the second round starts a second after the first.
TEST_F(RenderFormats, TheSameRenderGivesTheSameBytes)
{
  std::vector<std::string> first;
  for (const FormatCase& c : kFormats) {
    ASSERT_EQ(drixtest::RunProcess(Render(folder, c)).status, 0) << c.name;
    first.push_back(drixtest::ReadFileBytes(folder / c.file));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    SCOPED_TRACE(kFormats[i].name);
    ASSERT_EQ(drixtest::RunProcess(Render(folder, kFormats[i])).status, 0);
    EXPECT_TRUE(drixtest::ReadFileBytes(folder / kFormats[i].file) == first[i]);
  }
}

TEST_F(RenderFormats, SoxReadsEachWithoutAWarning)
{
  if (access(kSox.c_str(), X_OK) != 0) GTEST_SKIP() << "sox is not installed (scripts/install-deps installs it)";
  // within full scale: sox rightly warns about float samples beyond it
  drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, drixtest::TestSignal(2, kFrames));
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(drixtest::RunProcess(Render(folder, c)).status, 0);
    const auto sox = drixtest::RunProcess({kSox, folder / c.file, "-n"});
    EXPECT_EQ(sox.status, 0);
    EXPECT_EQ(sox.err, "");
  }
}

// Outputs of a few frames, or none: each reads back with exactly those, in libsndfile and, with the same values, in
// sox. sox takes an AIFF without audio for one without its sound chunk (its own as well), so those go unread there.
// A float AIFF once read back a part of an earlier header as audio, and an empty FLAC was no file at all.
TEST_F(RenderFormats, AFewFramesOrNoneReadBackAsExactlyThose)
{
  const bool haveSox = access(kSox.c_str(), X_OK) == 0;
  const auto check = [&](const FormatCase& c, int frames, const std::vector<float>& interleaved) {
    std::vector<std::string> command{kHost,           "--plugin", kFixture,  "render", folder / "tiny.wav",
                                     folder / c.file, "--set",    "Delay=0", "--quiet"};
    command.insert(command.end(), c.options.begin(), c.options.end());
    const auto result = drixtest::RunProcess(command);
    ASSERT_EQ(result.status, 0) << result.err;
    ReadBack read;
    ASSERT_NO_THROW(read = drixtest::ReadBackAudio(folder / c.file));
    ASSERT_EQ(read.interleaved.size(), interleaved.size());
    if (c.bits == 0) {
      EXPECT_EQ(read.interleaved, interleaved);
    }
    if (!haveSox || (frames == 0 && (c.readBack & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF)) return;
    // no dither: it would change the values sox reads
    const auto sox =
        drixtest::RunProcess({kSox, "-D", folder / c.file, "-t", "raw", "-e", "floating-point", "-b", "32", "-"});
    EXPECT_EQ(sox.status, 0);
    EXPECT_EQ(sox.err, "");
    ASSERT_EQ(sox.out.size(), interleaved.size() * sizeof(float));
    // W64 and CAF sox reads through libsndfile, scaling float samples by the file's peak
    const int container = c.readBack & SF_FORMAT_TYPEMASK;
    if (c.bits == 0 && (container == SF_FORMAT_W64 || container == SF_FORMAT_CAF)) return;
    std::vector<float> soxSamples(interleaved.size());
    if (!soxSamples.empty()) std::memcpy(soxSamples.data(), sox.out.data(), sox.out.size());
    // sox holds samples as 32-bit integers and gives float out in steps of 2^-24
    for (size_t i = 0; i < interleaved.size(); ++i) EXPECT_NEAR(soxSamples[i], read.interleaved[i], 0x1.0p-24) << i;
  };
  for (const int channels : {1, 2}) {
    for (const int frames : {0, 1, 3}) {
      const auto tiny = drixtest::TestSignal(channels, frames);
      drixtest::WriteTestFile(folder / "tiny.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, tiny);
      std::vector<float> interleaved;
      for (int i = 0; i < frames; ++i) {
        for (const auto& channel : tiny) interleaved.push_back(channel[static_cast<size_t>(i)]);
      }
      for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(channels) + " channels, " + std::to_string(frames) +
                     " frames");
        check(c, frames, interleaved);
      }
    }
  }
}

// A 16-bit input at full scale fits 16 bits again; the dither pushes some of its samples past the largest code,
// and their clipping is no overload. Samples beyond full scale are, and only FLAC cannot keep them as float.
TEST_F(RenderFormats, TheClippingWarningCountsOverloadsAndSuggestsWhatTheContainerHolds)
{
  // a third of the samples at the largest code, a third at the smallest, the rest below half of full scale
  constexpr int kFullScaleFrames = 30000;
  std::string samples;
  for (int i = 0; i < kFullScaleFrames * 2; ++i) {
    const int code = i % 3 == 0 ? 32767 : i % 3 == 1 ? -32768 : (i * 37) % 16001 - 8000;
    samples += static_cast<char>(code & 0xFF);
    samples += static_cast<char>((code >> 8) & 0xFF);
  }
  drixtest::WriteFileBytes(folder / "full.wav", drixtest::Pcm16WavHeader(2, 48000, kFullScaleFrames * 4) + samples);
  const int64_t atAnEnd = 2 * (kFullScaleFrames * 2 / 3);

  struct WarningCase {
    const char* file;
    std::vector<std::string> options;
    int64_t clipped;
    bool suggestsFloat;
  };
  const WarningCase cases[] = {
      {"out.wav", {"--set", "Master Bypass=on", "--bits", "16"}, 0, false},
      {"out.flac", {"--set", "Master Bypass=on", "--bits", "16"}, 0, false},
      {"out.wav", {"--set", "Gain=6", "--bits", "16"}, atAnEnd, true},
      {"out.caf", {"--set", "Gain=6", "--bits", "24"}, atAnEnd, true},
      {"out.flac", {"--set", "Gain=6", "--bits", "16"}, atAnEnd, false},
      {"out.flac", {"--set", "Gain=6"}, atAnEnd, false},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.file << " " << ::testing::PrintToString(c.options));
    std::vector<std::string> command{kHost,           "--plugin", kFixture,  "render", folder / "full.wav",
                                     folder / c.file, "--set",    "Delay=0", "--quiet"};
    command.insert(command.end(), c.options.begin(), c.options.end());
    const auto result = drixtest::RunProcess(command);
    ASSERT_EQ(result.status, 0) << result.err;
    if (c.clipped == 0) {
      EXPECT_EQ(result.err, "");
      continue;
    }
    const std::vector<std::string> lines = drixtest::Lines(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_EQ(lines[0].rfind("drix-host: warning: " + std::to_string(c.clipped) + " samples clipped in the ", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[0].find("--float") != std::string::npos, c.suggestsFloat) << lines[0];
  }
}

// A full disk or a file-size limit, met in the header, in the data, or at the last byte (FLAC writes its last
// frames while the file is closed): one line, status 2, and the existing output as it was.
TEST_F(RenderFormats, AWriteThatFailsAnywhereLeavesTheOutputAsItWas)
{
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(drixtest::RunProcess(Render(folder, c)).status, 0);
    const rlim_t size = static_cast<rlim_t>(drixtest::ReadFileBytes(folder / c.file).size());
    for (const rlim_t limit : {rlim_t{20}, size / 2, size - 1}) {
      SCOPED_TRACE("limit " + std::to_string(limit) + " of " + std::to_string(size) + " bytes");
      drixtest::WriteFileBytes(folder / c.file, "precious");
      const auto result = RunUnderFileSizeLimit(Render(folder, c), limit);
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.err, "drix-host: error: cannot write " + folder / c.file + ": File too large\n");
      EXPECT_EQ(drixtest::ReadFileBytes(folder / c.file), "precious");
      EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav", c.file}));
    }
    unlink((folder / c.file).c_str());
  }
}

TEST_F(RenderFormats, RefusesWhatNoContainerHoldsBeforeRendering)
{
  struct Refusal {
    const char* file;
    std::vector<std::string> options;
    const char* message;
  };
  const Refusal refusals[] = {
      {"out.mp3", {}, "\".mp3\" is no container drix-host writes"},
      {"out.txt", {"--bits", "16"}, ".wav, .w64, .rf64, .aif, .aiff, .caf, .flac"},
      {"out.flac", {"--float"}, "FLAC holds no float samples"},
      {"out.flac", {"--bits", "32"}, "FLAC holds 16- or 24-bit samples"},
      {"out.wav", {"--bits", "12"}, "--bits takes 16, 24 or 32"},
      {"out.wav", {"--bits", "24", "--float"}, "exclude each other"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.message);
    std::vector<std::string> command{kHost, "--plugin", kFixture, "render", folder / "in.wav", folder / r.file};
    command.insert(command.end(), r.options.begin(), r.options.end());
    const auto result = drixtest::RunProcess(command);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind("drix-host: error: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(r.message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"in.wav"});
  }
}

}  // namespace

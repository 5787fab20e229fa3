// The streaming render: in-process through RenderStream with the gain fixture (where chunks and blocks fall, a
// source or sink that fails), and drix-host reading pipes and standard input, writing standard output, and
// refusing a bad sample deep in the stream.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "host/io/AudioFile.h"
#include "host/io/FilePath.h"
#include "host/io/RenderInput.h"
#include "host/protocol/HostError.h"
#include "host/protocol/PluginInstance.h"
#include "host/protocol/PluginModule.h"
#include "host/render/OfflineRender.h"
#include "host/render/RenderStream.h"
#include "tests/host/GainFixtureOutput.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixhost::HostError;
using drixhost::PlanarAudio;
using drixhost::PluginInstance;
using drixtest::ProcessResult;
using drixtest::TemporaryFolder;

const std::string kHost = DRIX_HOST_EXECUTABLE;
const std::string kFixture = DRIX_TEST_FIXTURE_MODULE;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// the sanitizers' shadow memory takes terabytes of address space, so no address-space limit can hold
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

class StreamFixture : public ::testing::Test {
protected:
  // an instance of channels with the fixture's gain and delay (its latency)
  std::unique_ptr<PluginInstance> NewInstance(int channels, double gainDb, int delay)
  {
    for (const auto& setup : record.effects.at(0).setups) {
      if (setup.InputChannels() != channels) continue;
      auto instance = std::make_unique<PluginInstance>(record.effects[0], setup, 48000.0f);
      instance->Apply("1", instance->NormalizedFromValue("1", gainDb));
      instance->Apply("2", instance->NormalizedFromValue("2", delay));
      return instance;
    }
    throw std::runtime_error("no setup");
  }

  drixhost::PluginModule module{kFixture};
  drixhost::RegistrationRecord record = module.Register();
};

constexpr auto Expected = drixtest::GainFixtureOutput;

using ChunkCase = std::tuple<int, int, bool>;  // block size, frames, compensate

class ChunkBoundaries : public StreamFixture, public ::testing::WithParamInterface<ChunkCase> {};

// Chunks hold whole blocks, the first block goes alone, the latency's silence and the dropped frames cross chunk
// boundaries: none of it may show in the output.
TEST_P(ChunkBoundaries, OutputIsTheDelayedInputTimesTheGain)
{
  const auto [blockSize, frames, compensate] = GetParam();
  constexpr int kDelay = 100;
  auto instance = NewInstance(2, -4.5, kDelay);
  const PlanarAudio input = drixtest::TestSignal(2, frames);
  drixhost::RenderOptions options;
  options.blockSize = blockSize;
  options.compensate = compensate;
  std::vector<double> progress;
  options.progress = [&progress](double fraction) { progress.push_back(fraction); };
  const auto result = drixhost::RenderOffline(*instance, input, options);
  EXPECT_EQ(result.latency, kDelay);
  EXPECT_EQ(result.output, Expected(input, -4.5, kDelay, compensate));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

INSTANTIATE_TEST_SUITE_P(Streams, ChunkBoundaries,
                         ::testing::Combine(::testing::Values(1, 7, 512, 4096, 4097, 65536),
                                            ::testing::Values(0, 1, 99, 4096, 4197, 70001), ::testing::Bool()),
                         [](const auto& info) {
                           return "block" + std::to_string(std::get<0>(info.param)) + "_frames" +
                                  std::to_string(std::get<1>(info.param)) +
                                  (std::get<2>(info.param) ? "_compensated" : "_raw");
                         });

// A source of silence that fails at its failingRead-th read, and a sink that fails at its failingWrite-th write
// (0: never), as a bad sample or a full disk does.
class FailingSource : public drixhost::RenderSource {
public:
  explicit FailingSource(int failingRead) : mFailingRead(failingRead) {}
  int32_t NumChannels() const override { return 2; }
  int64_t FrameHint() const override { return -1; }
  int64_t Read(float* const* channels, int64_t frames) override
  {
    if (++mReads == mFailingRead) throw HostError("a bad sample");
    for (int c = 0; c < 2; ++c) std::fill(channels[c], channels[c] + frames, 0.25f);
    return frames;  // never ends by itself
  }

private:
  int mFailingRead;
  int mReads = 0;
};

class FailingSink : public drixhost::RenderSink {
public:
  explicit FailingSink(int failingWrite) : mFailingWrite(failingWrite) {}
  void Write(const float* const*, int64_t frames) override
  {
    if (++mWrites == mFailingWrite) throw HostError("the disk is full");
    framesWritten += frames;
  }
  int64_t framesWritten = 0;

private:
  int mFailingWrite;
  int mWrites = 0;
};

TEST_F(StreamFixture, AFailingSourceOrSinkEndsTheRenderWithItsError)
{
  struct Case {
    int failingRead;
    int failingWrite;
    const char* message;
  };
  for (const Case& c : {Case{1, 0, "a bad sample"}, Case{2, 0, "a bad sample"}, Case{40, 0, "a bad sample"},
                        Case{1000, 1, "the disk is full"}, Case{1000, 7, "the disk is full"}}) {
    SCOPED_TRACE(c.message + std::string(" at ") + std::to_string(std::max(c.failingRead, c.failingWrite)));
    auto instance = NewInstance(2, 0.0, 8);
    FailingSource source(c.failingRead);
    FailingSink sink(c.failingWrite);
    drixhost::RenderOptions options;
    try {
      drixhost::RenderStream(*instance, source, sink, options);
      ADD_FAILURE() << "no error";
    } catch (const HostError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    // the instance is free again: the audio thread's job has ended
    const auto after = drixhost::RenderOffline(*instance, drixtest::TestSignal(2, 100), options);
    EXPECT_EQ(after.output[0].size(), 100u);
  }
}

// A source of silence that may hint at another length than it holds, and a sink that sleeps longer than the host
// side's pump period at each write, so that the host side pumps, and reports progress, between any two chunks.
class SilenceSource : public drixhost::RenderSource {
public:
  SilenceSource(int64_t frames, int64_t hint) : mLeft(frames), mHint(hint) {}
  int32_t NumChannels() const override { return 2; }
  int64_t FrameHint() const override { return mHint; }
  int64_t Read(float* const* channels, int64_t frames) override
  {
    const int64_t count = std::min(frames, mLeft);
    for (int c = 0; c < 2; ++c) std::fill(channels[c], channels[c] + count, 0.0f);
    mLeft -= count;
    return count;
  }

private:
  int64_t mLeft;
  int64_t mHint;
};

class SlowSink : public drixhost::RenderSink {
public:
  void Write(const float* const*, int64_t) override { std::this_thread::sleep_for(std::chrono::milliseconds(25)); }
};

// The progress counts the latency's silence only where it is rendered, and stays within 0 .. 1 for any hint.
TEST_F(StreamFixture, TheProgressReachesItsEndWhenTheLastFrameIsRendered)
{
  constexpr int64_t kFrames = 10000;
  struct Case {
    const char* name;
    int64_t hint;
    bool compensate;
  };
  for (const Case& c : {Case{"Compensated", kFrames, true}, Case{"NotCompensated", kFrames, false},
                        Case{"HintNearTheLargestCount", std::numeric_limits<int64_t>::max(), true}}) {
    SCOPED_TRACE(c.name);
    auto instance = NewInstance(2, 0.0, 300);
    SilenceSource source(kFrames, c.hint);
    SlowSink sink;
    drixhost::RenderOptions options;
    options.compensate = c.compensate;
    std::vector<double> progress;
    options.progress = [&progress](double fraction) { progress.push_back(fraction); };
    drixhost::RenderStream(*instance, source, sink, options);
    ASSERT_GE(progress.size(), 3u);
    for (const double fraction : progress) {
      EXPECT_GE(fraction, 0.0);
      EXPECT_LE(fraction, 1.0);
    }
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // the report after the last chunk of frames was written, before the end of the stream
    if (c.hint == kFrames) {
      EXPECT_EQ(progress[progress.size() - 2], 1.0);
    }
  }
}

// drix-host with its standard input fed through a pipe, chunk after chunk from next (empty: the end), and its
// address space limited to addressLimit bytes (0: no limit). With resetAtTheEnd the standard input is a socket
// whose far end closes with bytes it never read, so that reading on after the last chunk fails with ECONNRESET.
ProcessResult RunFedThroughPipe(const std::vector<std::string>& command, const std::function<std::string()>& next,
                                rlim_t addressLimit, bool resetAtTheEnd = false)
{
  TemporaryFolder folder;
  const std::string outPath = folder / "stdout";
  const std::string errPath = folder / "stderr";
  std::vector<char*> argv;
  for (const auto& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (resetAtTheEnd) {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0) throw std::runtime_error("socketpair failed");
    if (write(pipeEnds[0], "unread", 6) != 6) throw std::runtime_error("write failed");
  } else if (pipe(pipeEnds) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0) _exit(126);
    if (addressLimit > 0) {
      const rlimit limit{addressLimit, addressLimit};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
    }
    dup2(pipeEnds[0], STDIN_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[0]);
  // a reader that stops early ends the feeding, not the test
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  for (std::string bytes = next(); !bytes.empty(); bytes = next()) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t written = write(pipeEnds[1], bytes.data() + done, bytes.size() - done);
      if (written <= 0) break;
      done += static_cast<size_t>(written);
    }
    if (done < bytes.size()) break;
  }
  close(pipeEnds[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {}
  std::signal(SIGPIPE, previous);
  ProcessResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  result.out = drixtest::ReadFileBytes(outPath);
  result.err = drixtest::ReadFileBytes(errPath);
  return result;
}

// A 16-bit stereo WAV whose header claims headerBytes of data, fed in pieces of one second.
std::function<std::string()> WavFeed(int64_t frames, uint32_t headerBytes)
{
  return [frames, headerBytes, position = int64_t{-1}]() mutable {
    if (position < 0) {
      position = 0;
      return drixtest::Pcm16WavHeader(2, 48000, headerBytes);
    }
    const int64_t count = std::min<int64_t>(48000, frames - position);
    if (count <= 0) return std::string();
    position += count;
    return drixtest::Pcm16Frames(2, position - count, count);
  };
}

std::vector<std::string> RenderCommand(const std::string& input, const std::string& output,
                                       std::vector<std::string> extra = {})
{
  std::vector<std::string> command{kHost, "--plugin", kFixture, "render", input, output, "--set", "Gain=-2"};
  command.insert(command.end(), extra.begin(), extra.end());
  return command;
}

// Three minutes of stereo: read whole, as the render once did, it takes several times 256 MB; a header with the
// streaming size once made the render ask for 8 GB at the start.
TEST(DrixHostStreaming, APipeWithTheStreamingSizeRendersUnderAMemoryLimitAsTheFileDoes)
{
  if (kSanitized) GTEST_SKIP() << "no address-space limit holds under a sanitizer";
  constexpr int64_t kFrames = 180 * 48000;
  constexpr rlim_t kLimit = 256u << 20;
  TemporaryFolder folder;
  drixtest::WriteFileBytes(folder / "in.wav",
                           drixtest::Pcm16WavHeader(2, 48000, kFrames * 4) + drixtest::Pcm16Frames(2, 0, kFrames));
  const auto fromFile = RunFedThroughPipe(
      RenderCommand(folder / "in.wav", folder / "file.wav", {"--bits", "16"}), [] { return std::string(); }, kLimit);
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  for (const std::string input : {"-", "/dev/stdin"}) {
    SCOPED_TRACE(input);
    const auto fromPipe = RunFedThroughPipe(RenderCommand(input, folder / "pipe.wav", {"--bits", "16"}),
                                            WavFeed(kFrames, 0xFFFFFFFFu), kLimit);
    ASSERT_EQ(fromPipe.status, 0) << fromPipe.err;
    EXPECT_TRUE(drixtest::ReadFileBytes(folder / "pipe.wav") == drixtest::ReadFileBytes(folder / "file.wav"));
  }
}

TEST(DrixHostStreaming, StandardOutputReceivesTheFileTheRenderWrites)
{
  TemporaryFolder folder;
  constexpr int64_t kFrames = 30000;
  drixtest::WriteFileBytes(folder / "in.wav",
                           drixtest::Pcm16WavHeader(2, 48000, kFrames * 4) + drixtest::Pcm16Frames(2, 0, kFrames));
  const auto toFile = drixtest::RunProcess(RenderCommand(folder / "in.wav", folder / "out.wav"));
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  const auto toStdout = drixtest::RunProcess(RenderCommand(folder / "in.wav", "-"));
  ASSERT_EQ(toStdout.status, 0) << toStdout.err;
  EXPECT_TRUE(toStdout.out == drixtest::ReadFileBytes(folder / "out.wav"));
  const auto both = RunFedThroughPipe(RenderCommand("-", "-"), WavFeed(kFrames, 0xFFFFFFFFu), 0);
  ASSERT_EQ(both.status, 0) << both.err;
  EXPECT_TRUE(both.out == toStdout.out);
}

// A stream either ends where its header says, or its header gives a size that only says "until the end".
TEST(DrixHostStreaming, AStreamEndsWhereItsHeaderSaysUnlessTheSizeIsAPlaceholder)
{
  struct Case {
    const char* name;
    uint32_t headerBytes;
    int64_t frames;  // fed
    bool throughPipe;
    const char* error;  // nullptr: renders all it was fed
  };
  const Case cases[] = {
      {"PipeEndingEarly", 48000 * 4, 30000, true, "ends after 30000 of its 48000 frames"},
      {"PipeWithTheStreamingSize", 0xFFFFFFFFu, 30000, true, nullptr},
      {"PipeWithSoxsPlaceholder", 0x7FFFF000u, 30000, true, nullptr},
      {"FileWithTheStreamingSize", 0xFFFFFFFFu, 30000, false, nullptr},
      {"FileEndingEarly", 48000 * 4, 30000, false, "shorter than its header says"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    ProcessResult result;
    if (c.throughPipe) {
      result = RunFedThroughPipe(RenderCommand("-", folder / "out.wav"), WavFeed(c.frames, c.headerBytes), 0);
    } else {
      drixtest::WriteFileBytes(
          folder / "in.wav", drixtest::Pcm16WavHeader(2, 48000, c.headerBytes) + drixtest::Pcm16Frames(2, 0, c.frames));
      result = drixtest::RunProcess(RenderCommand(folder / "in.wav", folder / "out.wav"));
    }
    if (c.error) {
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.err.rfind("drix-host: error: ", 0), 0u) << result.err;
      EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
      EXPECT_FALSE(drixhost::IsFolder(folder / "out.wav"));
      EXPECT_EQ(drixtest::ReadFileBytes(folder / "out.wav"), "");
      continue;
    }
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(drixhost::ReadAudioFile(folder / "out.wav").NumFrames(), c.frames);
  }
}

// What libsndfile reads rightly from a pipe renders from one as from the file; the rest is refused before the
// render with one line that says so, instead of a damaged-file error or a render of the wrong samples.
TEST(DrixHostStreaming, APipeCarriesOnlyTheContainersLibsndfileReadsFromOne)
{
  struct Case {
    const char* name;
    int format;
    int channels;
    const char* refusedAs;  // nullptr: renders as the file does
  };
  const Case cases[] = {
      {"Wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, nullptr},
      {"WavFloat", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, nullptr},
      {"Wavex", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2, nullptr},
      {"Aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, nullptr},
      {"AifcFloat", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 2, nullptr},
      {"Au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 2, nullptr},
      {"W64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 2, nullptr},
      {"Flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, "FLAC"},
      {"Caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2, "CAF"},
      {"Rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 2, "RF64"},
      {"AuG721", SF_FORMAT_AU | SF_FORMAT_G721_32, 1, "AU with 32kbs G721 ADPCM"},
      {"Sds", SF_FORMAT_SDS | SF_FORMAT_PCM_16, 1, "SDS"},
      {"Voc", SF_FORMAT_VOC | SF_FORMAT_PCM_16, 1, "VOC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    drixtest::WriteTestFile(folder / "in", c.format, 48000, drixtest::TestSignal(c.channels, 24000));
    const std::string bytes = drixtest::ReadFileBytes(folder / "in");
    for (const std::string input : {"-", "/dev/stdin"}) {
      SCOPED_TRACE(input);
      const auto piped = RunFedThroughPipe(
          RenderCommand(input, folder / "piped.wav"),
          [&bytes, fed = false]() mutable { return std::exchange(fed, true) ? "" : bytes; }, 0);
      if (c.refusedAs) {
        EXPECT_EQ(piped.status, 2);
        EXPECT_EQ(piped.err, "drix-host: error: " + (input == "-" ? std::string("the standard input") : input) +
                                 " is " + c.refusedAs +
                                 " audio, which cannot be read from a pipe; name the file instead, or "
                                 "redirect it with < FILE\n");
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"in"});
        continue;
      }
      ASSERT_EQ(piped.status, 0) << piped.err;
      const auto fromFile = drixtest::RunProcess(RenderCommand(folder / "in", folder / "file.wav"));
      ASSERT_EQ(fromFile.status, 0) << fromFile.err;
      EXPECT_TRUE(drixtest::ReadFileBytes(folder / "piped.wav") == drixtest::ReadFileBytes(folder / "file.wav"));
    }
  }
}

// A read that fails below libsndfile (here a socket reset) says what failed, then libsndfile's own text.
TEST(DrixHostStreaming, AFailedReadSaysWhatFailedBeforeLibsndfilesText)
{
  TemporaryFolder folder;
  const auto result = RunFedThroughPipe(RenderCommand("-", folder / "out.wav"), WavFeed(0, 48000 * 4), 0, true);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "drix-host: error: cannot read the standard input: libsndfile could not decode the audio after 0 frames "
            "(System error : Connection reset by peer.)\n");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

// A bad sample far into the input, past many chunks already rendered and written: one line, status 2, and the
// output as it was.
TEST(DrixHostStreaming, ASampleThatIsNotFiniteDeepInTheStreamLeavesNoOutput)
{
  constexpr int64_t kFrames = 200000;
  constexpr int64_t kBadFrame = 150001;
  PlanarAudio signal = drixtest::TestSignal(2, kFrames);
  signal[1][kBadFrame] = std::numeric_limits<float>::quiet_NaN();
  TemporaryFolder folder;
  drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, signal);
  const std::string inputBytes = drixtest::ReadFileBytes(folder / "in.wav");
  for (const bool throughPipe : {false, true}) {
    SCOPED_TRACE(throughPipe ? "pipe" : "file");
    drixtest::WriteFileBytes(folder / "out.wav", "an earlier render");
    const auto command = RenderCommand(throughPipe ? "-" : folder / "in.wav", folder / "out.wav");
    const auto result = RunFedThroughPipe(
        command, [&inputBytes, fed = !throughPipe]() mutable { return std::exchange(fed, true) ? "" : inputBytes; }, 0);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find("not a finite number (channel 2, frame 150001)"), std::string::npos) << result.err;
    EXPECT_EQ(drixtest::ReadFileBytes(folder / "out.wav"), "an earlier render");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav", "out.wav"}));
  }
}

// Of several bad samples, the one named is the first in the file's order: the earliest frame, and on it the first
// channel, wherever the reader's blocks fall.
TEST(RenderInput, NamesTheFirstSampleThatIsNotFiniteInTheFilesOrder)
{
  struct BadSample {
    int channel;
    int64_t frame;
  };
  const struct {
    std::vector<BadSample> bad;
    const char* named;
  } cases[] = {
      {{{1, 100}, {0, 101}}, "(channel 2, frame 100)"},
      {{{1, 100}, {0, 100}}, "(channel 1, frame 100)"},
      {{{1, 5000}}, "(channel 2, frame 5000)"},
      {{{0, 4096}, {1, 4095}}, "(channel 2, frame 4095)"},
      {{{1, 8191}, {0, 8192}}, "(channel 2, frame 8191)"},
  };
  constexpr int64_t kFrames = 9000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    PlanarAudio signal = drixtest::TestSignal(2, kFrames);
    for (const BadSample& b : c.bad) signal[static_cast<size_t>(b.channel)][static_cast<size_t>(b.frame)] = NAN;
    TemporaryFolder folder;
    drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, signal);
    drixhost::RenderInput input(folder / "in.wav");
    std::vector<float> left(kFrames), right(kFrames);
    float* channels[] = {left.data(), right.data()};
    try {
      input.Read(channels, kFrames);
      ADD_FAILURE() << "no error";
    } catch (const HostError& error) {
      EXPECT_NE(std::string(error.what()).find(std::string("not a finite number ") + c.named), std::string::npos)
          << error.what();
    }
  }
}

// editor --play loops the file it is given; it reads it through the checks render applies, before any window.
TEST(DrixHostStreaming, EditorPlayRefusesWhatRenderRefuses)
{
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> write;
    const char* message;
  };
  const Case cases[] = {
      {"Missing", [](const std::string&) {}, "cannot read"},
      {"EightChannels",
       [](const std::string& path) {
         drixtest::WriteTestFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, drixtest::TestSignal(8, 300));
       },
       "8 channels"},
      {"LowRate",
       [](const std::string& path) {
         drixtest::WriteTestFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, drixtest::TestSignal(2, 300));
       },
       "22050 Hz"},
      {"NotFinite",
       [](const std::string& path) {
         PlanarAudio signal = drixtest::TestSignal(1, 9000);
         signal[0][8000] = std::numeric_limits<float>::infinity();
         drixtest::WriteTestFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, signal);
       },
       "not a finite number (channel 1, frame 8000)"},
      {"Truncated",
       [](const std::string& path) {
         drixtest::WriteFileBytes(path, drixtest::Pcm16WavHeader(2, 48000, 4000) + drixtest::Pcm16Frames(2, 0, 10));
       },
       "shorter than its header says"},
      {"Garbage", [](const std::string& path) { drixtest::WriteFileBytes(path, std::string(3000, 'x')); }, "not a WAV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const std::string input = folder / "in.wav";
    c.write(input);
    const auto render = drixtest::RunProcess(RenderCommand(input, folder / "out.wav"));
    const auto play = drixtest::RunProcess({kHost, "--plugin", kFixture, "editor", "--play", input});
    for (const ProcessResult* result : {&render, &play}) {
      EXPECT_EQ(result->status, 2);
      EXPECT_EQ(result->err.rfind("drix-host: error: ", 0), 0u) << result->err;
      EXPECT_NE(result->err.find(c.message), std::string::npos) << result->err;
      EXPECT_EQ(std::count(result->err.begin(), result->err.end(), '\n'), 1) << result->err;
    }
    EXPECT_EQ(render.err, play.err);
  }
}

}  // namespace

// drix-host rendering into outputs that cannot seek (a pipe, a FIFO, /dev/null): WAV and FLAC go out as the render
// goes, with no temporary file. A WAV of known length has the bytes of the same render into a file; one of unknown
// length carries the sizes pipe writers use, which drix-host reads back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixtest::ReadFileBytes;
using drixtest::RunProcess;
using drixtest::TemporaryFolder;

const std::string kHost = DRIX_HOST_EXECUTABLE;
const std::string kFixture = DRIX_TEST_FIXTURE_MODULE;

// at 0 dB and no delay the output is the input
std::vector<std::string> Render(const std::string& input, const std::string& output,
                                const std::vector<std::string>& extra = {})
{
  std::vector<std::string> command{kHost,   "--plugin", kFixture, "render",  input,    output,
                                   "--set", "Gain=0",   "--set",  "Delay=0", "--quiet"};
  command.insert(command.end(), extra.begin(), extra.end());
  return command;
}

// command's standard output through a pipe into cat, whose output the result holds; the status is command's
std::vector<std::string> IntoPipe(const std::vector<std::string>& command)
{
  std::vector<std::string> piped{"/bin/sh", "-c", "{ \"$0\" \"$@\"; echo \"status $?\" >&2; } | cat"};
  piped.insert(piped.end(), command.begin(), command.end());
  return piped;
}

// the status line IntoPipe's shell adds after command's own lines
std::string PipedStatus(const drixtest::ProcessResult& result)
{
  const auto lines = drixtest::Lines(result.err);
  return lines.empty() ? "no status" : lines.back();
}

// 16-bit stereo WAV bytes of frames frames; its header states them, or the streaming size
std::string Pcm16Wav(int64_t frames, bool lengthStated)
{
  return drixtest::Pcm16WavHeader(2, 48000, lengthStated ? static_cast<uint32_t>(frames * 4) : 0xFFFFFFFFu) +
         drixtest::Pcm16Frames(2, 0, frames);
}

TEST(StreamedOutput, AWavOfKnownLengthHasTheBytesOfTheFile)
{
  struct Input {
    const char* name;
    int channels;
    int frames;
  };
  const Input inputs[] = {{"stereo", 2, 20000}, {"mono, odd", 1, 333}, {"empty", 2, 0}};
  const std::vector<std::string> encodings[] = {{}, {"--bits", "16"}, {"--bits", "24"}, {"--bits", "32"}};
  for (const Input& input : inputs) {
    TemporaryFolder folder;
    drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100,
                            drixtest::TestSignal(input.channels, input.frames));
    for (const auto& encoding : encodings) {
      SCOPED_TRACE(std::string(input.name) + " " + ::testing::PrintToString(encoding));
      ASSERT_EQ(RunProcess(Render(folder / "in.wav", folder / "out.wav", encoding)).status, 0);
      const std::string file = ReadFileBytes(folder / "out.wav");
      for (const std::string output : {"-", "/dev/stdout"}) {
        const auto streamed = RunProcess(IntoPipe(Render(folder / "in.wav", output, encoding)));
        EXPECT_EQ(PipedStatus(streamed), "status 0") << streamed.err;
        EXPECT_TRUE(streamed.out == file)
            << output << ": " << streamed.out.size() << " bytes, the file " << file.size();
      }
    }
  }
}

// The same through a shell: `cat a.wav | drix-host render - - | drix-host render - b.wav`, with the options of the
// first render after its operands.
drixtest::ProcessResult RenderTwiceThroughPipes(const std::string& input, const std::string& output,
                                                const std::string& firstOptions)
{
  const std::string host = "'" + kHost + "' --plugin '" + kFixture + "' render";
  const std::string identity = " --set Gain=0 --set Delay=0 --quiet";
  return RunProcess({"/bin/sh", "-c",
                     "cat '" + input + "' | " + host + " - -" + identity + " " + firstOptions + " | " + host + " - '" +
                         output + "'" + identity});
}

// `drix-host render a.wav - | drix-host render - b.wav` renders what `drix-host render a.wav b.wav` does, whether
// the first one knows its length (the second then reads the sizes of a file) or not (the streaming sizes).
TEST(StreamedOutput, APipeBetweenTwoRendersCarriesTheSamples)
{
  TemporaryFolder folder;
  constexpr int64_t kFrames = 30000;
  for (const bool lengthStated : {true, false}) {
    drixtest::WriteFileBytes(folder / "in.wav", Pcm16Wav(kFrames, lengthStated));
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--bits", "24"}}) {
      SCOPED_TRACE(std::string(lengthStated ? "length stated " : "streaming size ") +
                   ::testing::PrintToString(options));
      ASSERT_EQ(RunProcess(Render(folder / "in.wav", folder / "direct.wav", options)).status, 0);
      const auto twice =
          RenderTwiceThroughPipes(folder / "in.wav", folder / "twice.wav", options.empty() ? "" : "--bits 24");
      ASSERT_EQ(twice.status, 0) << twice.err;
      EXPECT_EQ(twice.err, "");
      const auto direct = drixtest::ReadBackAudio(folder / "direct.wav");
      const auto piped = drixtest::ReadBackAudio(folder / "twice.wav");
      ASSERT_EQ(piped.interleaved.size(), 2u * kFrames);
      EXPECT_EQ(piped.interleaved, direct.interleaved);
    }
  }
}

// drix-host started with its standard input and output on pipes of the test's.
class PipedRender {
public:
  explicit PipedRender(const std::vector<std::string>& command)
  {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    std::vector<char*> argv;
    for (const auto& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    mChild = fork();
    if (mChild < 0) throw std::runtime_error("fork failed");
    if (mChild == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      for (const int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    mIn = in[1];
    mOut = out[0];
  }
  ~PipedRender()
  {
    if (mIn >= 0) close(mIn);
    close(mOut);
    if (mChild > 0) {
      kill(mChild, SIGKILL);
      Wait();
    }
  }
  PipedRender(const PipedRender&) = delete;
  PipedRender& operator=(const PipedRender&) = delete;

  void Feed(const std::string& bytes) { ASSERT_EQ(write(mIn, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  void EndInput()
  {
    close(mIn);
    mIn = -1;
  }
  // what the output holds so far, once it holds at least count bytes; fewer only when a minute passes first or
  // the output ends
  std::string ReadAtLeast(size_t count)
  {
    while (mReceived.size() < count) {
      pollfd ready{mOut, POLLIN, 0};
      if (poll(&ready, 1, 60000) <= 0) break;
      char buffer[65536];
      const ssize_t got = read(mOut, buffer, sizeof buffer);
      if (got <= 0) break;
      mReceived.append(buffer, static_cast<size_t>(got));
    }
    return mReceived;
  }
  // the exit status
  int Wait()
  {
    int status = 0;
    while (waitpid(mChild, &status, 0) < 0) {}
    mChild = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

private:
  int mChild = -1;
  int mIn = -1;
  int mOut = -1;
  std::string mReceived;
};

// The header and the first frames come out while the input is still open, so they cannot wait for the end of the
// render: the input has not ended yet.
TEST(StreamedOutput, TheFirstBytesComeOutBeforeTheInputEnds)
{
  constexpr int64_t kFrames = 4096;
  constexpr size_t kFloatHeaderBytes = 112;
  const std::string input = Pcm16Wav(kFrames, false);
  PipedRender render(Render("-", "-"));
  render.Feed(input);  // the first block's 512 frames, and more, but not the end
  const std::string early = render.ReadAtLeast(kFloatHeaderBytes + 512 * 8);
  ASSERT_GE(early.size(), kFloatHeaderBytes + 512 * 8);
  EXPECT_EQ(early.substr(0, 4), "RIFF");
  render.EndInput();
  const std::string whole = render.ReadAtLeast(SIZE_MAX);
  EXPECT_EQ(render.Wait(), 0);
  EXPECT_EQ(whole.size(), kFloatHeaderBytes + kFrames * 8);
  EXPECT_EQ(whole.substr(0, early.size()), early);
}

// A device and a FIFO take the bytes as they are written: no temporary file, so no temporary folder either.
TEST(StreamedOutput, ADeviceOrAFifoTakesTheBytesWithNoTemporary)
{
  TemporaryFolder folder;
  drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, drixtest::TestSignal(2, 20000));
  for (const std::string name : {"out.wav", "out.flac"}) {
    ASSERT_EQ(RunProcess(Render(folder / "in.wav", folder / name)).status, 0);
  }
  const auto withoutTemporaryFolder = [&](const std::string& output) {
    std::vector<std::string> command{"/bin/sh", "-c", "TMPDIR=\"$0\" exec \"$@\"", folder / "missing"};
    const auto render = Render(folder / "in.wav", output);
    command.insert(command.end(), render.begin(), render.end());
    return RunProcess(command);
  };
  const auto intoNull = withoutTemporaryFolder("/dev/null");
  EXPECT_EQ(intoNull.status, 0) << intoNull.err;

  for (const std::string name : {"out.wav", "out.flac"}) {
    SCOPED_TRACE(name);
    const std::string fifo = folder / ("fifo-" + name);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = ReadFileBytes(fifo); });
    const auto result = withoutTemporaryFolder(fifo);
    // a reader still waiting for a writer, as a render that failed to start never opened the FIFO, gets its end
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    reader.join();
    EXPECT_EQ(result.status, 0) << result.err;
    drixtest::WriteFileBytes(folder / ("received-" + name), received);
    if (name == "out.wav") {
      EXPECT_TRUE(received == ReadFileBytes(folder / name));
      continue;
    }
    // the FLAC's header keeps what it said at the start: no total of frames, which a pipe cannot come back to give
    const auto streamed = drixtest::ReadBackAudio(folder / ("received-" + name));
    EXPECT_EQ(streamed.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    EXPECT_EQ(streamed.interleaved, drixtest::ReadBackAudio(folder / name).interleaved);
    EXPECT_EQ(received.size(), ReadFileBytes(folder / name).size());
  }
}

}  // namespace

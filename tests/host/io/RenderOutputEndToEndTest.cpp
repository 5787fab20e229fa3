// Where a real drix-host render puts its output: standard output, the input itself, and what an interrupt leaves.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixtest::ReadFileBytes;
using drixtest::RunProcess;
using drixtest::TemporaryFolder;
using drixtest::WriteFileBytes;

const std::string kHost = DRIX_HOST_EXECUTABLE;
const std::string kFixture = DRIX_TEST_FIXTURE_MODULE;
const std::string kPrecious = "an earlier render that must survive";

std::vector<std::string> Render(const std::string& input, const std::string& output,
                                const std::vector<std::string>& extra = {})
{
  std::vector<std::string> command{kHost, "--plugin", kFixture, "render", input, output};
  command.insert(command.end(), extra.begin(), extra.end());
  return command;
}

// The interleaved samples of an audio file, with its rate and channel count in front.
std::vector<float> Samples(const std::string& path)
{
  drixtest::AudioReadBack read = drixtest::ReadBackAudio(path);
  read.interleaved.insert(read.interleaved.begin(),
                          {static_cast<float>(read.sampleRate), static_cast<float>(read.channels)});
  return std::move(read.interleaved);
}

TEST(RenderOutput, DashWritesTheFileToStandardOutput)
{
  TemporaryFolder folder;
  drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, drixtest::TestSignal(2, 3000));
  const auto toFile = RunProcess(Render(folder / "in.wav", folder / "out.wav"));
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  const auto toStdout = RunProcess(Render(folder / "in.wav", "-"));
  ASSERT_EQ(toStdout.status, 0) << toStdout.err;
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav", "out.wav"}));
  WriteFileBytes(folder / "stdout.wav", toStdout.out);
  EXPECT_EQ(Samples(folder / "stdout.wav"), Samples(folder / "out.wav"));
  EXPECT_GT(Samples(folder / "out.wav").size(), 6000u);
}

// Standard output on a pipe, named once as "-" and once as /dev/stdout (or twice as "-"), takes the complete audio
// and then the state, as `cat out.wav out.state` would give them.
TEST(RenderOutput, OneStandardOutputTakesTheAudioAndThenTheState)
{
  TemporaryFolder folder;
  drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, drixtest::TestSignal(2, 3000));
  const auto toFiles = RunProcess(Render(folder / "in.wav", folder / "out.wav", {"--save-state", folder / "s.state"}));
  ASSERT_EQ(toFiles.status, 0) << toFiles.err;
  const std::string state = ReadFileBytes(folder / "s.state");
  const struct {
    const char* audio;
    const char* state;
  } cases[] = {{"-", "/dev/stdout"}, {"/dev/stdout", "-"}, {"-", "-"}};
  for (const auto& c : cases) {
    // the status after drix-host's own lines, as the pipeline's is cat's
    std::vector<std::string> command{"/bin/sh", "-c", "{ \"$0\" \"$@\"; echo \"status $?\" >&2; } | cat"};
    const auto render = Render(folder / "in.wav", c.audio, {"--save-state", c.state});
    command.insert(command.end(), render.begin(), render.end());
    const auto piped = RunProcess(command);
    const auto lines = drixtest::Lines(piped.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "status 0") << c.audio << " " << c.state << ": " << piped.err;
    ASSERT_GT(piped.out.size(), state.size()) << c.audio << " " << c.state;
    EXPECT_EQ(piped.out.substr(piped.out.size() - state.size()), state) << c.audio << " " << c.state;
    WriteFileBytes(folder / "audio.wav", piped.out.substr(0, piped.out.size() - state.size()));
    EXPECT_EQ(Samples(folder / "audio.wav"), Samples(folder / "out.wav")) << c.audio << " " << c.state;
  }
}

// A state into a pipe of its own goes out as it is written, with no temporary file: no temporary folder is needed.
TEST(RenderOutput, AStateIntoAPipeNeedsNoTemporaryFolder)
{
  TemporaryFolder folder;
  drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, drixtest::TestSignal(1, 3000));
  const auto toFile = RunProcess(Render(folder / "in.wav", folder / "out.wav", {"--save-state", folder / "s.state"}));
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  std::vector<std::string> command{
      "/bin/sh", "-c", "folder=$1; shift; { TMPDIR=$folder \"$0\" \"$@\"; echo \"status $?\" >&2; } | cat"};
  const auto render = Render(folder / "in.wav", folder / "out.wav", {"--save-state", "-"});
  command.insert(command.end(), render.begin(), render.end());
  command.insert(command.begin() + 4, folder / "missing");  // $1, shifted off before the render's arguments
  const auto piped = RunProcess(command);
  const auto lines = drixtest::Lines(piped.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "status 0") << piped.err;
  EXPECT_EQ(piped.out, ReadFileBytes(folder / "s.state"));
}

TEST(RenderOutput, TheInputMayBeTheOutput)
{
  TemporaryFolder folder;
  drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, drixtest::TestSignal(1, 5000));
  const auto elsewhere = RunProcess(Render(folder / "in.wav", folder / "expected.wav", {"--set", "Gain=-6"}));
  ASSERT_EQ(elsewhere.status, 0) << elsewhere.err;
  const auto inPlace = RunProcess(Render(folder / "in.wav", folder / "in.wav", {"--set", "Gain=-6"}));
  ASSERT_EQ(inPlace.status, 0) << inPlace.err;
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"expected.wav", "in.wav"}));
  EXPECT_EQ(Samples(folder / "in.wav"), Samples(folder / "expected.wav"));
  EXPECT_GT(Samples(folder / "in.wav").size(), 5000u);
}

// A standard stream the caller closed lends its number to no file drix-host opens: the lines meant for standard
// error and a state meant for standard output never land in the audio.
TEST(RenderOutput, AClosedStandardStreamIsNeverAnotherFile)
{
  TemporaryFolder folder;
  drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, drixtest::TestSignal(2, 3000));
  const auto expected = RunProcess(Render(folder / "in.wav", folder / "expected.wav"));
  ASSERT_EQ(expected.status, 0) << expected.err;
  const struct {
    const char* closes;
    const char* input;  // "-" or a file in the folder
    const char* output;
    std::vector<std::string> extra;
    int status;
    const char* err;  // when standard error stays open
  } cases[] = {
      {"<&- 2>&-", "in.wav", "out.wav", {}, 0, nullptr},
      {"<&- >&-", "in.wav", "out.wav", {"--save-state", "-"}, 2,
       "drix-host: error: cannot write standard output: it is closed\n"},
      {">&-", "in.wav", "-", {}, 2, "drix-host: error: cannot write standard output: it is closed\n"},
      {"<&-", "-", "out.wav", {}, 2, "drix-host: error: cannot read the standard input: it is closed\n"},
      {"<&-", "in.wav", "out.wav", {"--load-state", "-"}, 2,
       "drix-host: error: cannot read the state on the standard input: it is closed\n"},
  };
  const auto inFolder = [&folder](const std::string& name) { return name == "-" ? name : folder / name; };
  for (const auto& c : cases) {
    std::error_code ignored;
    std::filesystem::remove(folder / "out.wav", ignored);
    std::vector<std::string> command{"/bin/sh", "-c", std::string("exec \"$0\" \"$@\" ") + c.closes};
    const auto render = Render(inFolder(c.input), inFolder(c.output), c.extra);
    command.insert(command.end(), render.begin(), render.end());
    const auto run = RunProcess(command);
    EXPECT_EQ(run.status, c.status) << c.closes << ": " << run.err;
    if (c.err) {
      EXPECT_EQ(run.err, c.err) << c.closes;
    }
    if (c.status == 0) {
      EXPECT_EQ(ReadFileBytes(folder / "out.wav"), ReadFileBytes(folder / "expected.wav")) << c.closes;
    } else {
      EXPECT_FALSE(std::filesystem::exists(folder / "out.wav")) << c.closes;
    }
  }
}

struct SignalCase {
  const char* name;
  int signal;
  int status;           // 128 + the signal's number, as a shell reports a process that a signal ended
  bool whileRendering;  // else as soon as the output's temporary file exists, before the module is loaded
};

constexpr int kLongFrames = 3 * 60 * 48000;

// A render long enough (three minutes in blocks of 16 frames) to be caught at work.
class LongRender : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    sInputFolder = new TemporaryFolder;
    drixtest::WriteTestFile(*sInputFolder / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000,
                            drixtest::TestSignal(2, kLongFrames));
  }
  static void TearDownTestSuite()
  {
    delete sInputFolder;
    sInputFolder = nullptr;
  }

  // the largest temporary file's size (the state's stays empty until the render is done)
  static size_t TemporaryBytes(const TemporaryFolder& folder)
  {
    size_t largest = 0;
    for (const std::string& name : folder.Entries()) {
      std::error_code gone;
      const auto size = name[0] == '.' ? std::filesystem::file_size(folder / name, gone) : 0;
      if (!gone) largest = std::max<size_t>(largest, size);
    }
    return largest;
  }

  static size_t Temporaries(const TemporaryFolder& folder)
  {
    size_t count = 0;
    for (const std::string& name : folder.Entries()) count += name[0] == '.';
    return count;
  }

  // Until each of the outputs in folder has its temporary (the handlers are in), and when whileRendering until
  // rendered audio reaches the audio's temporary: the render is at work.
  static void WaitUntilAtWork(const TemporaryFolder& folder, size_t outputs, bool whileRendering)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Temporaries(folder) < outputs && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Temporaries(folder), outputs) << "the render never started writing";
    while (whileRendering && TemporaryBytes(folder) < 65536 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  static TemporaryFolder* sInputFolder;
};

TemporaryFolder* LongRender::sInputFolder = nullptr;

class RenderInterrupt : public LongRender, public ::testing::WithParamInterface<SignalCase> {};

// One field of a /proc status file, as its text after the name.
std::string StatusField(const std::string& path, const std::string& name)
{
  for (const std::string& line : drixtest::Lines(ReadFileBytes(path))) {
    if (line.rfind(name, 0) == 0) return line.substr(line.find_first_not_of(" \t", name.size()));
  }
  return "";
}

TEST_P(RenderInterrupt, RemovesTheTemporaryAndLeavesTheOldOutput)
{
  const SignalCase& c = GetParam();
  TemporaryFolder folder;
  WriteFileBytes(folder / "out.wav", kPrecious);
  TemporaryFolder logs;  // apart, so that the output's folder holds only what drix-host makes
  const int child = drixtest::StartProcess(
      Render(*sInputFolder / "long.wav", folder / "out.wav", {"--block", "16", "--save-state", folder / "new.state"}),
      logs / "stdout", logs / "stderr");
  // both outputs prepared, the audio's and the state's: each has its temporary, and the interrupt names both
  WaitUntilAtWork(folder, 2, c.whileRendering);
  kill(child, c.signal);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {}

  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), c.status);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"});
  EXPECT_EQ(ReadFileBytes(folder / "out.wav"), kPrecious);
  const std::string err = ReadFileBytes(logs / "stderr");
  const std::string line = "drix-host: interrupted; " + folder / "out.wav" + " was left as it was; " +
                           folder / "new.state" + " was not written\n";
  EXPECT_EQ(err.substr(err.size() - std::min(err.size(), line.size())), line) << err;
}

// As under nohup, or in a non-interactive shell's background job: the parent ignored the signal, so the render
// lives through it.
TEST_P(RenderInterrupt, ASignalIgnoredAtStartLeavesTheRenderToFinish)
{
  const SignalCase& c = GetParam();
  TemporaryFolder folder;
  WriteFileBytes(folder / "out.wav", kPrecious);
  TemporaryFolder logs;
  std::vector<std::string> command{"/bin/sh", "-c", "trap '' " + std::to_string(c.signal) + "; exec \"$0\" \"$@\""};
  const auto render =
      Render(*sInputFolder / "long.wav", folder / "out.wav", {"--block", "16", "--save-state", folder / "new.state"});
  command.insert(command.end(), render.begin(), render.end());
  const int child = drixtest::StartProcess(command, logs / "stdout", logs / "stderr");
  WaitUntilAtWork(folder, 2, c.whileRendering);
  kill(child, c.signal);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {}

  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFileBytes(logs / "stderr");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"new.state", "out.wav"}));
  EXPECT_EQ(drixtest::ReadBackAudio(folder / "out.wav").interleaved.size(), 2u * kLongFrames);
}

INSTANTIATE_TEST_SUITE_P(Signals, RenderInterrupt,
                         ::testing::Values(SignalCase{"TermAtOnce", SIGTERM, 143, false},
                                           SignalCase{"TermWhileRendering", SIGTERM, 143, true},
                                           SignalCase{"IntWhileRendering", SIGINT, 130, true},
                                           SignalCase{"HupWhileRendering", SIGHUP, 129, true},
                                           SignalCase{"QuitWhileRendering", SIGQUIT, 131, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The host's signals are held back on every thread but the host's, so that the handler never runs in the middle
// of a render call.
TEST_F(LongRender, OnlyTheHostThreadTakesTheHostsSignals)
{
  TemporaryFolder folder;
  TemporaryFolder logs;
  const int child = drixtest::StartProcess(Render(*sInputFolder / "long.wav", folder / "out.wav", {"--block", "16"}),
                                           logs / "stdout", logs / "stderr");
  WaitUntilAtWork(folder, 1, true);
  kill(child, SIGSTOP);  // every thread stands still while their masks are read
  int status = 0;
  waitpid(child, &status, WUNTRACED);
  int others = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/task")) {
    if (task.path().filename() == std::to_string(child)) continue;
    ++others;
    const std::string blocked = StatusField(task.path() / "status", "SigBlk:");
    const unsigned long long mask = std::stoull(blocked, nullptr, 16);
    for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
      EXPECT_TRUE(mask & (1ull << (signal - 1))) << task.path() << " takes signal " << signal << ": " << blocked;
  }
  EXPECT_GE(others, 1) << "the render's audio thread was not found";
  kill(child, SIGTERM);
  kill(child, SIGCONT);
  while (waitpid(child, &status, 0) < 0) {}
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 143);
}

// A reader that stops early ends drix-host as a broken pipe ends any program, silently, and leaves no temporary.
TEST_F(LongRender, AReaderThatGoesAwayLeavesNoTemporary)
{
  TemporaryFolder folder;
  // the status after drix-host's own lines, as the pipeline's is head's
  std::vector<std::string> command{"/bin/sh", "-c",
                                   "{ \"$0\" \"$@\"; echo \"status $?\" >&2; } | head -c 100 > /dev/null"};
  const auto render = Render(*sInputFolder / "long.wav", "-", {"--quiet", "--save-state", folder / "new.state"});
  command.insert(command.end(), render.begin(), render.end());
  const auto result = RunProcess(command);
  EXPECT_EQ(drixtest::Lines(result.err), std::vector<std::string>{"status " + std::to_string(128 + SIGPIPE)});
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

// A file-size limit (ulimit -f) makes the write fail; drix-host reports it as any failed write instead of dying of
// SIGXFSZ with its temporaries left behind.
TEST_F(LongRender, AFileSizeLimitIsAFailedWrite)
{
  TemporaryFolder folder;
  WriteFileBytes(folder / "out.wav", kPrecious);
  std::vector<std::string> command{"/bin/sh", "-c", "ulimit -f 100; exec \"$0\" \"$@\""};
  const auto render = Render(*sInputFolder / "long.wav", folder / "out.wav", {"--save-state", folder / "new.state"});
  command.insert(command.end(), render.begin(), render.end());
  const auto result = RunProcess(command);
  EXPECT_EQ(result.status, 2) << result.err;
  const auto lines = drixtest::Lines(result.err);
  ASSERT_EQ(lines.size(), 1u) << result.err;
  EXPECT_EQ(lines[0].rfind("drix-host: error: cannot write " + folder / "out.wav", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("File too large"), std::string::npos) << lines[0];
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"});
  EXPECT_EQ(ReadFileBytes(folder / "out.wav"), kPrecious);
}

}  // namespace

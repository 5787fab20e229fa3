// Every refusal of drix-host, through the real executable: status 2, one line on stderr, and an existing output
// file left exactly as it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/aax/AAX_Errors.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixtest::RunProcess;
using drixtest::TemporaryFolder;

// The executable, the gain fixture module and a module with no entry points are paths supplied by
// the build as macros, so each case runs the real binary.
const std::string kHost = DRIX_HOST_EXECUTABLE;
const std::string kFixture = DRIX_TEST_FIXTURE_MODULE;
const std::string kEmptyModule = DRIX_TEST_EMPTY_MODULE;
// Pre-filled into folder/out.wav before each refusal; a byte-for-byte match afterwards shows the
// host neither truncated nor replaced the file.
const std::string kPrecious = "an earlier render that must survive";

void WriteWav(const std::string& path, int channels, int rate)
{
  // Always 16-bit PCM with a 256-frame test signal; only the channel count and rate vary, so a
  // refusal can be pinned to one of them.
  drixtest::WriteTestFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, drixtest::TestSignal(channels, 256));
}

// A WAV header that claims no channels.
std::string NoChannelWav() { return drixtest::Pcm16WavHeader(0, 48000, 8) + std::string(8, '\0'); }

// One refusal: a case name that becomes the test name, a preparation step, and a fragment the
// single error line must contain.
struct ErrorCase {
  const char* name;
  // prepares the folder and returns the arguments after the program name; OUT is folder/out.wav
  std::function<std::vector<std::string>(const TemporaryFolder&)> prepare;
  // Searched for with std::string::find, so it may be any piece of the message, not the whole
  // line.
  const char* expectedInMessage;
};

// The output is always folder/out.wav, the very file the test fills with kPrecious, so any write
// by the host would show.
std::vector<std::string> Render(const TemporaryFolder& folder, const std::string& input,
                                std::vector<std::string> extra = {}, const std::string& module = kFixture)
{
  // The module can be replaced so that the module-loading refusals reuse the same render command
  // line.
  std::vector<std::string> arguments{"--plugin", module, "render", input, folder / "out.wav"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

// A valid mono input rendered to output.
std::vector<std::string> RenderTo(const TemporaryFolder& folder, const std::string& output,
                                  std::vector<std::string> extra = {})
{
  // The input is written here, before the arguments are built, so the caller can aim the output or
  // --save-state at it.
  WriteWav(folder / "in.wav", 1, 48000);
  // Unlike Render, the output here is the caller's choice, while the pre-filled file stays at
  // out.wav and must still survive.
  std::vector<std::string> arguments{"--plugin", kFixture, "render", folder / "in.wav", output};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

// A valid input of channels rendered with the extra options.
std::function<std::vector<std::string>(const TemporaryFolder&)> ValidInput(int channels, std::vector<std::string> extra)
{
  // channels and extra are captured by value because the lambda runs long after ValidInput has
  // returned, when kErrors is instantiated into tests.
  return [channels, extra](const TemporaryFolder& f) {
    WriteWav(f / "in.wav", channels, 48000);
    return Render(f, f / "in.wav", extra);
  };
}

// Each entry becomes one test named by its first field, so names must be unique and usable as a
// gtest name.
const ErrorCase kErrors[] = {
    {"MissingFile", [](const auto& f) { return Render(f, f / "missing.wav"); }, "cannot read"},
    {"Garbage",
     [](const auto& f) {
       // Unlike ZeroLength, the file has plenty of bytes, so this refusal has to come from the
       // content and not from the size.
       drixtest::WriteFileBytes(f / "garbage.wav", std::string(4000, 'g'));
       return Render(f, f / "garbage.wav");
     },
     "not a WAV"},
    {"ZeroLength",
     [](const auto& f) {
       drixtest::WriteFileBytes(f / "empty.wav", "");
       return Render(f, f / "empty.wav");
     },
     "not a WAV"},
    {"NoChannels",
     [](const auto& f) {
       drixtest::WriteFileBytes(f / "none.wav", NoChannelWav());
       return Render(f, f / "none.wav");
     },
     ""},
    {"EightChannels",
     [](const auto& f) {
       // Eight channels is a valid WAV that libsndfile can write; the refusal is the host's own
       // limit, and the message names the count.
       WriteWav(f / "eight.wav", 8, 48000);
       return Render(f, f / "eight.wav");
     },
     "8 channels"},
    {"LowSampleRate",
     [](const auto& f) {
       // Stereo at 22050 Hz; the expected message quotes the rate back.
       WriteWav(f / "low.wav", 2, 22050);
       return Render(f, f / "low.wav");
     },
     "22050 Hz"},
    {"HighSampleRate",
     [](const auto& f) {
       // Mono at 384000 Hz; the refusal is of the rate, not of the channel count.
       WriteWav(f / "high.wav", 1, 384000);
       return Render(f, f / "high.wav");
     },
     "384000 Hz"},
    {"NotFinite",
     [](const auto& f) {
       auto signal = drixtest::TestSignal(1, 64);
       // Frame 40 of channel 0, inside the 64 frames; the later samples are left as they are.
       signal[0][40] = std::numeric_limits<float>::infinity();
       // Float WAV is needed because 16-bit PCM cannot hold an infinity.
       drixtest::WriteTestFile(f / "inf.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, signal);
       return Render(f, f / "inf.wav");
     },
     "not a finite number"},
    {"UnknownParameter", ValidInput(2, {"--set", "Loudness=3"}), "unknown parameter \"Loudness\""},
    {"BadValue", ValidInput(2, {"--set", "Gain=loud"}), "not a number"},
    {"ValueBeyondEveryNumber", ValidInput(2, {"--set", "Gain=1e400"}), "\"1e400\" is too large a number"},
    {"TwoStatesToLoad", ValidInput(2, {"--load-state", "a.state", "--load-state", "b.state"}),
     "--load-state is given twice"},
    {"TwoStatesToSave", ValidInput(2, {"--save-state", "a.state", "--save-state", "b.state"}),
     "--save-state is given twice"},
    {"BlockZero", ValidInput(1, {"--block", "0"}), "at least 1"},
    {"BlockTooLarge", ValidInput(1, {"--block", "65537"}), "--block must be at most 65536"},
    {"BlockFarTooLarge", ValidInput(1, {"--block=2147483647"}), "--block must be at most 65536"},
    {"BlockNotWhole", ValidInput(1, {"--block", "1.5"}), "--block takes a whole number"},
    {"BitsOtherThanTheThree", ValidInput(1, {"--bits", "20"}), "--bits takes 16, 24 or 32, not \"20\""},
    {"BitsWithFloat", ValidInput(1, {"--float", "--bits", "24"}), "--bits and --float exclude each other"},
    {"SetWithoutEquals", ValidInput(1, {"--set", "Gain"}), "--set expects NAME=VALUE"},
    {"SwitchWordForANumber", ValidInput(2, {"--set", "gain=on"}), "--set gain=on: Gain is no switch"},
    {"UnknownParameterListsTheKnownOnes", ValidInput(2, {"--set", "Gain=-3", "--set", "Loudness=3"}),
     "(the parameters are: Master Bypass, Gain, Delay)"},
    // the clamped value's warning waits until every name is known: the refusal is the only line
    {"UnknownParameterAfterAClampedOne", ValidInput(2, {"--set", "Gain=99", "--set", "Nope=1"}),
     "unknown parameter \"Nope\""},
    {"ScaleWithoutSnapshot",
     [](const auto&) {
       // No module, no input and no folder are involved: the refusal comes from the option
       // combination alone.
       return std::vector<std::string>{"editor", "--scale", "2"};
     },
     "--scale and --display-scale serve --snapshot only"},
    {"PlayWithSnapshot",
     [](const auto& f) {
       WriteWav(f / "in.wav", 2, 48000);
       // The snapshot target is the pre-filled out.wav, so this refusal also checks that the image
       // file is left untouched.
       return std::vector<std::string>{"editor", "--snapshot", f / "out.wav", "--play", f / "in.wav"};
     },
     "--play needs the editor's window"},
    {"ScaleOutsideWhatIsAccepted",
     [](const auto& f) {
       // 9 lies outside the range the message quotes, 0.25 to 4.
       return std::vector<std::string>{"editor", "--snapshot", f / "out.wav", "--scale", "9"};
     },
     "--scale must lie between 0.25 and 4"},
    {"MissingOutputFolder",
     [](const auto& f) {
       WriteWav(f / "in.wav", 1, 48000);
       // The missing folder is below the test folder, so the host cannot create it by accident,
       // and the entry comparison would catch it if it did.
       return std::vector<std::string>{"--plugin", kFixture, "render", f / "in.wav", f / "nowhere/out.wav"};
     },
     "does not exist"},
    {"OutputIsAFolder", [](const auto& f) { return RenderTo(f, f.Path()); }, "is a folder"},
    {"OutputUnderAFile", [](const auto& f) { return RenderTo(f, f / "in.wav/out.wav"); }, "is not a folder"},
    {"EmptyOutputPath", [](const auto& f) { return RenderTo(f, ""); }, "empty"},
    {"StateInAMissingFolder",
     [](const auto& f) {
       // The state's folder is missing while the output's exists, so the folder check must cover
       // --save-state too.
       return RenderTo(f, f / "out.wav", {"--save-state", f / "nowhere/x.state"});
     },
     "does not exist"},
    {"SaveStateNamesTheOutput",
     [](const auto& f) {
       // Textually different from folder/out.wav but the same file through the "/./" segment; the
       // expected message shows the names are not compared as plain strings.
       return RenderTo(f, f / "out.wav", {"--save-state", f.Path() + "/./out.wav"});
     },
     "names the output file"},
    {"SaveStateNamesTheNewOutput",
     [](const auto& f) {
       // new.wav does not exist yet, so the clash must be found between two names for a file that
       // is still to be created.
       return RenderTo(f, f / "new.wav", {"--save-state", f / "new.wav"});
     },
     "names the output file"},
    // standard output on a file, as the test runs drix-host: the state would overwrite the audio
    {"SaveStateAndOutputAreOneStandardOutput",
     [](const auto& f) { return RenderTo(f, "-", {"--save-state", "/dev/stdout"}); }, "names the output file"},
    {"SaveStateAndOutputAreBothDash", [](const auto& f) { return RenderTo(f, "-", {"--save-state", "-"}); },
     "names the output file"},
    {"SaveStateNamesTheInputThroughALink",
     [](const auto& f) {
       // The relative target "in.wav" resolves in the link's own folder; it dangles until RenderTo
       // writes in.wav just after.
       symlink("in.wav", (f / "link.wav").c_str());
       return RenderTo(f, f / "out.wav", {"--save-state", f / "link.wav"});
     },
     "names the input file"},
    {"LoadStateIsAWav",
     [](const auto& f) {
       // in.wav is a valid WAV, so the message quotes its first four bytes, the RIFF tag that
       // begins every WAV file.
       return RenderTo(f, f / "out.wav", {"--load-state", f / "in.wav"});
     },
     "is not a state of this plug-in: it starts with 'RIFF'"},
    {"LoadStateAndAudioBothFromTheStandardInput",
     [](const auto& f) {
       // Both the audio and the state are "-", so both would be read from one standard input.
       return Render(f, "-", {"--load-state", "-"});
     },
     "the state (-) and the audio (-) cannot both be read from the standard input"},
    {"LoadStateFromTheStandardInputAndAudioFromDevStdin",
     [](const auto& f) {
       // Two different spellings of standard input; the message quotes each as given.
       return Render(f, "/dev/stdin", {"--load-state", "-"});
     },
     "the state (-) and the audio (/dev/stdin) cannot both be read from the standard input"},
    {"EditorPlayAndLoadStateBothFromTheStandardInput",
     [](const auto&) {
       // The editor's --play input and the state clash the same way as in render.
       return std::vector<std::string>{"--plugin", kFixture, "editor", "--play", "-", "--load-state", "-"};
     },
     "cannot both be read from the standard input"},
    {"BadModulePath",
     [](const auto& f) {
       WriteWav(f / "in.wav", 1, 48000);
       // The module path names no file, so loading fails before the input is read.
       return Render(f, f / "in.wav", {}, f / "no-such-module.so");
     },
     "cannot load module"},
    {"NotAModule",
     [](const auto& f) {
       WriteWav(f / "in.wav", 1, 48000);
       // A file that exists but is no shared object must give the same refusal as a missing one.
       drixtest::WriteFileBytes(f / "fake.so", "not a shared object");
       return Render(f, f / "in.wav", {}, f / "fake.so");
     },
     "cannot load module"},
    {"NoEntryPoints",
     [](const auto& f) {
       WriteWav(f / "in.wav", 1, 48000);
       // The module loads, but the entry-point lookup then fails.
       return Render(f, f / "in.wav", {}, kEmptyModule);
     },
     "exports no ACF entry point"},
    {"VersionBadModule",
     [](const auto& f) {
       // --version comes before --plugin, and the module path names no file; option order must not
       // change the refusal.
       return std::vector<std::string>{"--version", "--plugin", f / "none.so"};
     },
     "cannot load module"},
    {"VersionNoEntryPoints",
     [](const auto&) {
       // --plugin comes first here, the reverse order of VersionBadModule.
       return std::vector<std::string>{"--plugin", kEmptyModule, "--version"};
     },
     "exports no ACF entry point"},
    {"DescribeBadModule",
     [](const auto& f) {
       return std::vector<std::string>{"--plugin", f / "none.so", "describe"};
     },
     "cannot load module"},
};

// An empty fixture: the GetParam shape comes from ErrorCase.
class DrixHostError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DrixHostError, OneLineStatusTwoAndTheOutputUntouched)
{
  const ErrorCase& c = GetParam();
  TemporaryFolder folder;
  std::vector<std::string> command{kHost};
  // prepare runs before out.wav is written, so nothing it creates can replace the precious file.
  const auto arguments = c.prepare(folder);
  command.insert(command.end(), arguments.begin(), arguments.end());
  // Written after prepare, so the snapshot in the next line holds every entry that is allowed to
  // exist.
  drixtest::WriteFileBytes(folder / "out.wav", kPrecious);
  const auto before = folder.Entries();

  const auto result = RunProcess(command);
  // Status 2 is the refusal status for every case; the stderr text is attached on failure.
  EXPECT_EQ(result.status, 2) << result.err;
  // Exactly one newline: the refusal is a single line with no usage text or warning.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  // rfind with position 0 is a prefix test: it returns 0 only when the error begins the output.
  EXPECT_EQ(result.err.rfind("drix-host: error: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find(c.expectedInMessage), std::string::npos) << result.err;
  // The pre-filled file must hold the same bytes, not merely exist.
  EXPECT_EQ(drixtest::ReadFileBytes(folder / "out.wav"), kPrecious);
  // Entry lists are compared whole, so a leftover temporary file or an extra output fails the
  // case.
  EXPECT_EQ(folder.Entries(), before);  // nothing new, no temporary file left behind
}

// The case name becomes the test's suffix, e.g. Cases/DrixHostError.Garbage/….
INSTANTIATE_TEST_SUITE_P(Cases, DrixHostError, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// Every command that registers the module refuses a failed registration with the same line; describe still
// describes what was registered.
TEST(DrixHostRegistration, AFailedRegistrationIsOneLineForEveryCommand)
{
  TemporaryFolder folder;
  WriteWav(folder / "in.wav", 1, 48000);
  // The number is taken from AAX_Errors.h, so the expected line follows the header's value of
  // AAX_ERROR_NULL_OBJECT.
  const std::string expected = "drix-host: error: the module's registration failed: AAX_ERROR_NULL_OBJECT (" +
                               std::to_string(AAX_ERROR_NULL_OBJECT) + ")\n";
  for (const std::vector<std::string>& arguments : {
           // describe, --version, params, render, state and editor, one run each, all through a
           // module whose registration fails.
           std::vector<std::string>{"describe"},
           {"--version"},
           {"params"},
           {"render", folder / "in.wav", folder / "out.wav"},
           {"state", folder / "no-such.state"},
           {"editor", "--snapshot", folder / "out.png"},
       }) {
    // env sets the variable only in the child's environment, leaving this test process's
    // environment as it is.
    std::vector<std::string> command{"/usr/bin/env", "DRIX_FIXTURE_FAILS_REGISTRATION=1", kHost, "--plugin", kFixture};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto result = RunProcess(command);
    EXPECT_EQ(result.status, 2) << arguments[0];
    EXPECT_EQ(result.err, expected) << arguments[0];
    // Equality of the two booleans requires the effect line on stdout for describe and forbids it
    // for every other command.
    EXPECT_EQ(result.out.find("effect com.drix.test.gainfixture") == 0, arguments[0] == "describe") << result.out;
    // Here nothing is pre-filled, so only in.wav may remain: no out.wav, no out.png, no temporary
    // file.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"in.wav"}) << arguments[0];
  }
}

TEST(DrixHostUsage, UnknownSubCommandOrOptionPrintsTheUsageLine)
{
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"frobnicate"}, {"describe", "--loud"}, {}, {"render", "only-one.wav"}}) {
    std::vector<std::string> command{kHost};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto result = RunProcess(command);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("usage: drix-host"), std::string::npos) << result.err;
    // Usage for a mistake goes to stderr alone; stdout must stay empty.
    EXPECT_TRUE(result.out.empty());
  }
  const auto help = RunProcess({kHost, "--help"});
  // Asked for with --help, the same usage is a success: status 0, on stdout.
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: drix-host", 0), 0u);
}

// Not understood: the error line names the option or command, the usage line follows, and nothing is written.
TEST(DrixHostUsage, EachMisunderstandingNamesWhatWasNotUnderstood)
{
  // Each extra is appended after render IN OUT, so the mistake is the only thing wrong with an
  // otherwise valid render.
  const struct {
    std::vector<std::string> extra;  // after render IN OUT
    const char* named;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--scale", "2"}, "--scale does not apply to render"},
      {{"--block"}, "--block needs a value (N)"},
      {{"--quiet=yes"}, "--quiet takes no value"},
      {{"--save-state="}, "--save-state needs a file name"},
      {{"third.wav"}, "render takes IN OUT as operands, not 3 operands"},
      {{"--version"}, "--version takes no command, not render"},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    WriteWav(folder / "in.wav", 1, 48000);
    std::vector<std::string> command{kHost, "--plugin", kFixture, "render", folder / "in.wav", folder / "out.wav"};
    command.insert(command.end(), c.extra.begin(), c.extra.end());
    const auto result = RunProcess(command);
    EXPECT_EQ(result.status, 2) << result.err;
    // The error line must be followed at once by the usage line, and the error must come first.
    EXPECT_EQ(result.err.rfind(std::string("drix-host: error: ") + c.named + "\nusage: drix-host ", 0), 0u)
        << result.err;
    // Two newlines: the error line and a usage that takes one line.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    EXPECT_TRUE(result.out.empty());
    // A fresh folder per case; only the input may remain, so no output and no temporary file was
    // written.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"in.wav"});
  }
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"describe", "--quiet"}, {"help", "bogus"}, {"params", "--bits", "16"}}) {
    std::vector<std::string> command{kHost};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto result = RunProcess(command);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find(arguments[1]), std::string::npos) << result.err;
  }
}

}  // namespace

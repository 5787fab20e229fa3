// drix-host's state options and sub-command, end to end through the module.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/host/StateFileBytes.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using namespace drixtest;

// Each test gets a fresh TemporaryFolder holding in.wav, so the files one test writes never reach
// another.
class DrixHostStateTest : public ::testing::Test {
protected:
  // Writes in.wav as a 48 kHz floating-point WAV before each test; every render in these tests
  // reads its audio from it.
  void SetUp() override
  {
    WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, TestSignal(2, 2000));
  }

  // Prepends the host executable, "--plugin" and the module path, so a test passes only the
  // sub-command and its options; the exit status, standard output and standard error come back in
  // the ProcessResult.
  ProcessResult Host(std::vector<std::string> arguments)
  {
    arguments.insert(arguments.begin(), {DRIX_HOST_EXECUTABLE, "--plugin", DRIX_MODULE});
    return RunProcess(arguments);
  }

  TemporaryFolder folder;
};

TEST_F(DrixHostStateTest, SavedStateLoadsBackAndShows)
{
  ProcessResult r = Host({"render", folder / "in.wav", folder / "a.wav", "--set", "Compression=12", "--set",
                          "Oversampling=1", "--save-state", folder / "a.state"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string saved = ReadFileBytes(folder / "a.state");
  // 108 bytes are an 8-byte header followed by the 100-byte record.
  ASSERT_EQ(saved.size(), 108u);
  // The header must match the one StateFileBytes builds for identifier DRX1 with a size field of
  // 100 and no data.
  EXPECT_EQ(saved.substr(0, 8), StateFileBytes("", "DRX1", 100));

  // loaded, then a --set on top; the state saved afterwards holds both
  r = Host({"render", folder / "in.wav", folder / "b.wav", "--load-state", folder / "a.state", "--set", "Low Gain=3",
            "--save-state", folder / "b.state"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Compression = 12.00dB"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Low Gain = 3.00dB"), std::string::npos) << r.err;
  // This command sets only Low Gain, so the latency shows that the loaded Oversampling value took
  // effect.
  EXPECT_NE(r.err.find("latency 80 samples"), std::string::npos) << r.err;

  // The state sub-command prints one tab-separated line per slot: name, stored value, displayed
  // value.
  r = Host({"state", folder / "b.state"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("whole record"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Compression\t12\t12.00dB"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Low Gain\t3\t3.00dB"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Oversampling\t1\t1"), std::string::npos) << r.out;
  // Slot 7 has no host parameter, so it is listed by number instead of by name.
  EXPECT_NE(r.out.find("slot 7\t(no host parameter)"), std::string::npos) << r.out;

  // loading a state and saving it again gives the same bytes
  r = Host({"render", folder / "in.wav", folder / "c.wav", "--load-state", folder / "a.state", "--save-state",
            folder / "c.state"});
  ASSERT_EQ(r.status, 0) << r.err;
  // A load followed by a save with no --set must reproduce every byte, the editor fields included.
  EXPECT_EQ(ReadFileBytes(folder / "c.state"), saved);
}

// "-" reads the state from the standard input, for render and state alike; the audio then comes from a file.
TEST_F(DrixHostStateTest, TheStandardInputCarriesAStateAsAFileDoes)
{
  ProcessResult r = Host(
      {"render", folder / "in.wav", folder / "a.wav", "--set", "Compression=12", "--save-state", folder / "a.state"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> host = {DRIX_HOST_EXECUTABLE, "--plugin", DRIX_MODULE};
  const auto withHost = [&host](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), host.begin(), host.end());
    return arguments;
  };

  const ProcessResult fromFile = Host({"state", folder / "a.state"});
  // The second argument of RunProcess is fed to the host's standard input, which "-" tells it to
  // read.
  const ProcessResult fromInput = RunProcess(withHost({"state", "-"}), folder / "a.state");
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  ASSERT_EQ(fromInput.status, 0) << fromInput.err;
  // The first line names the source, "-" or the path, so only the text from the first newline on
  // must match.
  const auto afterFirstLine = [](const std::string& text) { return text.substr(text.find('\n')); };
  EXPECT_EQ(afterFirstLine(fromInput.out), afterFirstLine(fromFile.out));
  // rfind with position 0 is a starts-with test: it can only match at the very start.
  EXPECT_EQ(fromInput.out.rfind("state -: chunk 'DRX1', 100 bytes\n", 0), 0u) << fromInput.out;

  r = Host({"render", folder / "in.wav", folder / "file.wav", "--load-state", folder / "a.state"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunProcess(withHost({"render", folder / "in.wav", folder / "input.wav", "--load-state", "-"}),
                 folder / "a.state");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Compression = 12.00dB"), std::string::npos) << r.err;
  // The same state must give byte-identical audio whichever source it came from.
  EXPECT_TRUE(ReadFileBytes(folder / "input.wav") == ReadFileBytes(folder / "file.wav"));

  // 60 bytes keep the 8-byte header and 52 of the 100 data bytes that header promises.
  WriteFileBytes(folder / "cut.state", ReadFileBytes(folder / "a.state").substr(0, 60));
  r = RunProcess(withHost({"state", "-"}), folder / "cut.state");
  // Status 2 is the host's status for a refused state, here with one exact error line.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "drix-host: error: the state on the standard input is cut short: its header gives 100 data bytes, "
            "52 follow\n");
}

TEST_F(DrixHostStateTest, ShortAndLongRecordsAreExplained)
{
  // bytes is the length of the record written after the header.
  struct Case {
    size_t bytes;
    const char* says;
  };
  // The record is 12 bytes of editor fields and then 8 bytes per value: 36 bytes give (36 - 12) /
  // 8 = 3 whole values, 99 give 10 with 7 bytes over, under 12 give none, and 130 exceed the
  // 100-byte record by 30.
  const Case cases[] = {
      {0, "no parameter value was read"},
      {8, "no parameter value was read"},
      {36, "3 parameter values read, slot 3 taken as 0"},
      {99, "10 parameter values read, slot 10 taken as 0"},
      {130, "the 30 bytes after them ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // All-zero data under a header whose size field matches the length, so only the length varies
    // between cases.
    WriteFileBytes(folder / "s.state", StateFileBytes(std::string(c.bytes, '\0')));
    const ProcessResult r = Host({"state", folder / "s.state"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

// A record shorter or longer than 100 bytes is accepted and explained; a file whose header
// disagrees with its identifier or with its own length is refused by both state and render.
TEST_F(DrixHostStateTest, AStateFileIsReadWholeOrRefused)
{
  const std::string record(100, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;  // in the output of `state`, or in the one error line when refused is set
    bool refused;
  };
  // Short and long records carry a size field equal to the bytes that follow; the refused rows
  // break that match or the identifier.
  const Case cases[] = {
      {"whole", StateFileBytes(record), "whole record", false},
      {"short, size field 16", StateFileBytes(std::string(16, '\0')), "short record: 16 of 100 bytes", false},
      {"long", StateFileBytes(std::string(130, '\0')), "the 30 bytes after them ignored", false},
      {"another identifier", StateFileBytes(record, "DRX2"), "starts with 'DRX2', not 'DRX1'", true},
      {"unprintable identifier", StateFileBytes(record, std::string("\xAB\0\0\0", 4)), "starts with 0xab000000", true},
      {"a WAV", ReadFileBytes(folder / "in.wav"), "starts with 'RIFF', not 'DRX1'", true},
      {"cut short", StateFileBytes(record).substr(0, 60), "100 data bytes, 52 follow", true},
      {"cut inside the header", StateFileBytes(record).substr(0, 6), "ends inside its header", true},
      {"cut inside the identifier", "DR", "no chunk identifier", true},
      {"bytes after the data", StateFileBytes(record) + "extra", "5 bytes after its 100 data bytes", true},
      {"a size field beyond any state", StateFileBytes(record, "DRX1", 0xFFFFFFFF), "4294967295 data bytes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder per case, so Entries() sees only this case's files.
    TemporaryFolder place;
    WriteFileBytes(place / "s.state", c.bytes);
    // out.wav is filled beforehand so a refused render can be shown to have left it untouched.
    WriteFileBytes(place / "out.wav", "keep");
    const ProcessResult shown = Host({"state", place / "s.state"});
    const ProcessResult rendered =
        Host({"render", folder / "in.wav", place / "out.wav", "--load-state", place / "s.state"});
    if (!c.refused) {
      EXPECT_EQ(shown.status, 0) << shown.err;
      EXPECT_NE(shown.out.find(c.says), std::string::npos) << shown.out;
      EXPECT_EQ(rendered.status, 0) << rendered.err;
      continue;
    }
    // Both sub-commands must refuse alike: status 2, a single line starting with the file path,
    // nothing on standard output.
    for (const ProcessResult& r : {shown, rendered}) {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err.rfind("drix-host: error: the state file " + place / "s.state", 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(ReadFileBytes(place / "out.wav"), "keep");
    // No new or temporary file may be left beside the two this case wrote.
    EXPECT_EQ(place.Entries(), (std::vector<std::string>{"out.wav", "s.state"}));
  }
}

TEST_F(DrixHostStateTest, MissingStateFileFailsWithOneLineAndWritesNothing)
{
  WriteFileBytes(folder / "out.wav", "keep");
  // A missing state file stops render before anything is written.
  const ProcessResult r = Host({"render", folder / "in.wav", folder / "out.wav", "--load-state", folder / "none"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("drix-host: error: cannot read the state file", 0), 0u) << r.err;
  EXPECT_EQ(ReadFileBytes(folder / "out.wav"), "keep");

  const ProcessResult shown = Host({"state", folder / "none"});
  EXPECT_EQ(shown.status, 2);
  // Saving into a folder that does not exist also fails, and x.wav must not appear even though the
  // render itself could have run.
  const ProcessResult noFolder =
      Host({"render", folder / "in.wav", folder / "x.wav", "--save-state", folder / "missing/x.state"});
  EXPECT_EQ(noFolder.status, 2);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

}  // namespace

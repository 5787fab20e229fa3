// drix-host's state options and sub-command, end to end through the module.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/host/StateFileBytes.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using namespace drixtest;

class DrixHostStateTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, TestSignal(2, 2000));
  }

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
  ASSERT_EQ(saved.size(), 108u);
  EXPECT_EQ(saved.substr(0, 8), StateFileBytes("", "DRX1", 100));

  // loaded, then a --set on top; the state saved afterwards holds both
  r = Host({"render", folder / "in.wav", folder / "b.wav", "--load-state", folder / "a.state", "--set", "Low Gain=3",
            "--save-state", folder / "b.state"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Compression = 12.00dB"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Low Gain = 3.00dB"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("latency 80 samples"), std::string::npos) << r.err;

  r = Host({"state", folder / "b.state"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("whole record"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Compression\t12\t12.00dB"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Low Gain\t3\t3.00dB"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Oversampling\t1\t1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("slot 7\t(no host parameter)"), std::string::npos) << r.out;

  // loading a state and saving it again gives the same bytes
  r = Host({"render", folder / "in.wav", folder / "c.wav", "--load-state", folder / "a.state", "--save-state",
            folder / "c.state"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(folder / "c.state"), saved);
}

TEST_F(DrixHostStateTest, ShortAndLongRecordsAreExplained)
{
  struct Case {
    size_t bytes;
    const char* says;
  };
  const Case cases[] = {
      {0, "no parameter value was read"},
      {8, "no parameter value was read"},
      {36, "3 parameter values read, slot 3 taken as 0"},
      {99, "10 parameter values read, slot 10 taken as 0"},
      {130, "the 30 bytes after them ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriteFileBytes(folder / "s.state", StateFileBytes(std::string(c.bytes, '\0')));
    const ProcessResult r = Host({"state", folder / "s.state"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

TEST_F(DrixHostStateTest, MissingStateFileFailsWithOneLineAndWritesNothing)
{
  WriteFileBytes(folder / "out.wav", "keep");
  const ProcessResult r = Host({"render", folder / "in.wav", folder / "out.wav", "--load-state", folder / "none"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("drix-host: error: cannot read the state file", 0), 0u) << r.err;
  EXPECT_EQ(ReadFileBytes(folder / "out.wav"), "keep");

  const ProcessResult shown = Host({"state", folder / "none"});
  EXPECT_EQ(shown.status, 2);
  const ProcessResult noFolder =
      Host({"render", folder / "in.wav", folder / "x.wav", "--save-state", folder / "missing/x.state"});
  EXPECT_EQ(noFolder.status, 2);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

}  // namespace

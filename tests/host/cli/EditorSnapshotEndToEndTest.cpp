// drix-host editor --snapshot with the real module: the PNG's size follows the draw and display scales, the
// values given with --set show, and refusals leave an existing file as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/host/StateFileBytes.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixtest::RunProcess;
using drixtest::TemporaryFolder;

const std::string kHost = DRIX_HOST_EXECUTABLE;

// width and height from a PNG file's header chunk; 0, 0 when the bytes are no PNG
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes)
{
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto big32 = [&bytes](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  return {big32(16), big32(20)};
}

TEST(EditorSnapshotEndToEnd, TheImageIsTheEditorAtItsDrawAndDisplayScale)
{
  const struct {
    std::vector<std::string> options;
    uint32_t width, height;
  } cases[] = {
      {{}, 171, 596},
      {{"--display-scale", "2"}, 342, 1192},
      {{"--display-scale", "1.5", "--set", "Equalizer Bypass=0", "--set", "Input=12"}, 257, 894},
      {{"--scale", "2"}, 342, 1192},
      {{"--scale", "1.5", "--display-scale", "2"}, 513, 1788},
      {{"--scale", "3"}, 342, 1192},  // the draw scale stops at twice the editor's
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    std::vector<std::string> command = {kHost, "editor", "--snapshot", folder / "editor.png"};
    command.insert(command.end(), c.options.begin(), c.options.end());
    const drixtest::ProcessResult result = RunProcess(command);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto size = PngSize(drixtest::ReadFileBytes(folder / "editor.png"));
    EXPECT_NEAR(size.first, c.width, 1.0) << result.err;
    EXPECT_NEAR(size.second, c.height, 1.0) << result.err;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"editor.png"});  // no temporary file left behind
  }
}

// Into a pipe the image goes out as it is written, with no temporary file: no temporary folder is needed.
TEST(EditorSnapshotEndToEnd, IntoAPipeTheImageNeedsNoTemporaryFolder)
{
  TemporaryFolder folder;
  // the status after drix-host's own lines, as the pipeline's is cat's
  const drixtest::ProcessResult result =
      RunProcess({"/bin/sh", "-c", "{ TMPDIR=\"$1\" \"$0\" editor --snapshot -; echo \"status $?\" >&2; } | cat", kHost,
                  folder / "missing"});
  const auto lines = drixtest::Lines(result.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "status 0") << result.err;
  EXPECT_EQ(PngSize(result.out), (std::pair<uint32_t, uint32_t>{171, 596}));
}

TEST(EditorSnapshotEndToEnd, AScaleBeyondTheEditorsLimitsIsDrawnAtTheNearerOneWithAWarning)
{
  const struct {
    const char* scale;
    const char* warning;  // empty: none
  } cases[] = {
      {"3", "drix-host: warning: --scale 3 is beyond the editor's limits; using 2\n"},
      {"0.3", "drix-host: warning: --scale 0.3 is beyond the editor's limits; using 0.5\n"},
      {"2", ""},
      {"0.5", ""},
      {"1.25", ""},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    const drixtest::ProcessResult result =
        RunProcess({kHost, "editor", "--snapshot", folder / "editor.png", "--scale", c.scale});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.rfind(std::string(c.warning) + "drix-host: editor ", 0), 0u) << result.err;
  }
}

// A state file: the editor fields, then the eleven parameter values at their defaults.
std::string StateFile(int32_t width, int32_t height, float scale)
{
  std::string bytes(12, '\0');
  std::memcpy(bytes.data(), &width, 4);
  std::memcpy(bytes.data() + 4, &height, 4);
  std::memcpy(bytes.data() + 8, &scale, 4);
  const double values[11] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.15, 0.0, 0.0, 1.0, 1.0, 0.0};
  bytes.append(reinterpret_cast<const char*>(values), sizeof values);
  return drixtest::StateFileBytes(bytes);
}

// A --scale given explicitly wins over the state's, the default of 1 included.
TEST(EditorSnapshotEndToEnd, ALoadedStateRecordSizesTheEditor)
{
  const struct {
    int32_t width, height;
    float scale;
    std::vector<std::string> options;
    uint32_t pngWidth, pngHeight;
  } cases[] = {
      {171, 596, 1.5f, {}, 257, 894},
      {1000, 100, 1.0f, {}, 342, 298},  // within the size limits
      {0, 0, 0.f, {}, 171, 596},        // no editor fields: the default editor
      {171, 596, 1.5f, {"--scale", "1"}, 171, 596},
      {171, 596, 1.5f, {"--scale=1.0", "--display-scale", "2"}, 342, 1192},
      {171, 596, 1.5f, {"--scale", "2"}, 342, 1192},
      {171, 596, 2.0f, {"--scale", "1"}, 171, 596},
      {171, 596, 0.5f, {"--scale", "1"}, 171, 596},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " at " << c.scale << " "
                                      << ::testing::PrintToString(c.options));
    TemporaryFolder folder;
    drixtest::WriteFileBytes(folder / "drix.state", StateFile(c.width, c.height, c.scale));
    // by its name, and from the standard input
    for (const std::string& state : {folder / "drix.state", std::string("-")}) {
      std::vector<std::string> command = {kHost, "editor", "--snapshot", folder / "editor.png", "--load-state", state};
      command.insert(command.end(), c.options.begin(), c.options.end());
      const drixtest::ProcessResult result = RunProcess(command, folder / "drix.state");
      ASSERT_EQ(result.status, 0) << result.err;
      const auto size = PngSize(drixtest::ReadFileBytes(folder / "editor.png"));
      EXPECT_NEAR(size.first, c.pngWidth, 1.0) << c.width << " " << state;
      EXPECT_NEAR(size.second, c.pngHeight, 1.0) << c.height << " " << state;
    }
  }
}

TEST(EditorSnapshotEndToEnd, RefusalsLeaveAnExistingImageAlone)
{
  const std::vector<std::vector<std::string>> refusals = {
      {"--set", "Nonesuch=1"},           {"--set", "Input=loud"},   {"--scale", "0"},
      {"--display-scale", "nan"},        {"--play", "missing.wav"}, {"--plugin", "/nonexistent/drix.so"},
      {"--load-state", "missing.state"},
  };
  for (const auto& options : refusals) {
    TemporaryFolder folder;
    drixtest::WriteFileBytes(folder / "editor.png", "earlier");
    std::vector<std::string> command = {kHost, "editor", "--snapshot", folder / "editor.png"};
    command.insert(command.end(), options.begin(), options.end());
    const drixtest::ProcessResult result = RunProcess(command);
    EXPECT_EQ(result.status, 2) << options[0] << " " << options[1];
    EXPECT_NE(result.err.find("drix-host: error:"), std::string::npos) << result.err;
    EXPECT_EQ(drixtest::ReadFileBytes(folder / "editor.png"), "earlier") << options[0];
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"editor.png"});
  }
  // a folder that does not exist
  const drixtest::ProcessResult result = RunProcess({kHost, "editor", "--snapshot", "/nonexistent/folder/x.png"});
  EXPECT_EQ(result.status, 2);
}

}  // namespace

// The graphics libraries are opened only by what draws: a render or a description loads none of them, a snapshot
// loads all three. The dynamic loader's own log (LD_DEBUG=files) names every library a process opens.
TEST(EditorSnapshotEndToEnd, OnlyTheEditorOpensTheGraphicsLibraries)
{
  TemporaryFolder folder;
  drixtest::WriteTestFile(folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, drixtest::TestSignal(2, 4800));
  const struct {
    std::vector<std::string> arguments;
    bool draws;
  } cases[] = {
      {{"render", folder / "in.wav", folder / "out.wav", "--quiet"}, false},
      {{"describe"}, false},
      {{"params"}, false},
      {{"editor", "--snapshot", folder / "editor.png"}, true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> command = {"/usr/bin/env", "LD_DEBUG=files", kHost};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const drixtest::ProcessResult result = RunProcess(command);
    ASSERT_EQ(result.status, 0) << c.arguments[0] << ": " << result.err;
    for (const char* library : {"libcairo.so.2", "libX11.so.6", "libfreetype.so.6"}) {
      EXPECT_EQ(result.err.find(std::string("file=") + library) != std::string::npos, c.draws)
          << c.arguments[0] << " and " << library;
    }
  }
}

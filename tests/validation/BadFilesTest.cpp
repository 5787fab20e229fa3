// Check 15: drix-host refuses bad files (audio and state files) with one clear error line and status 2, and
// writes nothing: neither the output nor any temporary file beside it.

#include <algorithm>
#include <functional>

#include "tests/host/StateFileBytes.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"
#include "tests/validation/ValidationParams.h"

namespace {

using namespace drixtest;

using drixtest::TemporaryFolder;

// Every call writes the same valid.wav name in the case's folder, so cases that need a well-formed
// input share one 48 kHz 16-bit PCM file built from TestSignal.
std::string ValidWav(const TemporaryFolder& folder, int channels, int frames = 4096)
{
  const std::string path = folder / "valid.wav";
  drixtest::WriteTestFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, drixtest::TestSignal(channels, frames));
  return path;
}

// A 16-bit PCM header for channels, with a data chunk claiming dataBytes, followed by actualBytes of data.
std::string WavBytes(int channels, uint32_t dataBytes, uint32_t actualBytes)
{
  // The data bytes are 0x01 filler. dataBytes is what the header claims and actualBytes is what
  // follows, so the two can be set apart to make the header lie.
  return drixtest::Pcm16WavHeader(channels, 48000, dataBytes) + std::string(actualBytes, '\x01');
}

struct BadFileCase {
  const char* name;
  // writes the input into the folder and returns the arguments after "render": input, output and any options
  std::function<std::vector<std::string>(const TemporaryFolder&)> prepare;
};

// Each case sets up its own broken input or path inside a fresh folder; the test below runs them
// all in order.
const BadFileCase kBadFiles[] = {
    {"Truncated",
     [](const TemporaryFolder& f) {
       const std::string bytes = drixtest::ReadFileBytes(ValidWav(f, 2));
       // Keeping only the first 30 bytes of a valid file cuts it inside the RIFF header, before
       // any audio.
       drixtest::WriteFileBytes(f / "in.wav", bytes.substr(0, 30));
       return std::vector<std::string>{f / "in.wav", f / "out.wav"};
     }},
    {"Garbage",
     [](const TemporaryFolder& f) {
       std::string bytes(8192, '\0');
       // A fixed arithmetic pattern, the same on every run, so a failure reproduces.
       for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
       drixtest::WriteFileBytes(f / "in.wav", bytes);
       return std::vector<std::string>{f / "in.wav", f / "out.wav"};
     }},
    {"ZeroLength",
     [](const TemporaryFolder& f) {
       // A zero-byte file.
       drixtest::WriteFileBytes(f / "in.wav", "");
       return std::vector<std::string>{f / "in.wav", f / "out.wav"};
     }},
    {"NoChannels",
     [](const TemporaryFolder& f) {
       drixtest::WriteFileBytes(f / "in.wav", WavBytes(0, 64, 64));
       return std::vector<std::string>{f / "in.wav", f / "out.wav"};
     }},
    {"EightChannels",
     [](const TemporaryFolder& f) {
       // 8 channels × 2 bytes × 256 frames = 4096 bytes, claimed and present alike, so the channel
       // count is the only thing wrong.
       drixtest::WriteFileBytes(f / "in.wav", WavBytes(8, 8 * 2 * 256, 8 * 2 * 256));
       return std::vector<std::string>{f / "in.wav", f / "out.wav"};
     }},
    {"HeaderClaimsMoreDataThanTheFileHolds",
     [](const TemporaryFolder& f) {
       // The header claims 4 × 48000 = 192000 bytes (one second of 16-bit stereo), but only 400
       // bytes (100 frames) follow.
       drixtest::WriteFileBytes(f / "in.wav", WavBytes(2, 4 * 48000, 4 * 100));
       return std::vector<std::string>{f / "in.wav", f / "out.wav"};
     }},
    {"TruncatedAfterAHundredChunks",
     [](const TemporaryFolder& f) {
       // The same lying file with 100 chunks put before its data chunk.
       drixtest::WriteFileBytes(f / "in.wav", drixtest::WithChunksBeforeData(WavBytes(2, 4 * 48000, 4 * 100), 100));
       return std::vector<std::string>{f / "in.wav", f / "out.wav"};
     }},
    {"OutputInAMissingFolder",
     [](const TemporaryFolder& f) {
       const std::string valid = ValidWav(f, 2);
       // The input is valid; the output's folder is never created and must stay absent.
       return std::vector<std::string>{valid, f / "missing/out.wav"};
     }},
    {"LoadStateThatIsAWav",
     [](const TemporaryFolder& f) {
       const std::string valid = ValidWav(f, 2);
       return std::vector<std::string>{valid, f / "out.wav", "--load-state", valid};
     }},
    {"LoadStateCutShort",
     [](const TemporaryFolder& f) {
       // The 40-byte payload is shorter than the 100 passed alongside it; the next case passes 140
       // against the same 100.
       drixtest::WriteFileBytes(f / "cut.state", drixtest::StateFileBytes(std::string(40, '\0'), "DRX1", 100));
       return std::vector<std::string>{ValidWav(f, 2), f / "out.wav", "--load-state", f / "cut.state"};
     }},
    {"LoadStateWithBytesAfterTheData",
     [](const TemporaryFolder& f) {
       drixtest::WriteFileBytes(f / "long.state", drixtest::StateFileBytes(std::string(140, '\0'), "DRX1", 100));
       return std::vector<std::string>{ValidWav(f, 2), f / "out.wav", "--load-state", f / "long.state"};
     }},
    {"SaveStateOverTheInput",
     [](const TemporaryFolder& f) {
       const std::string valid = ValidWav(f, 2);
       // The state is to be saved over the input, which must stay as it is.
       return std::vector<std::string>{valid, f / "out.wav", "--save-state", valid};
     }},
};

class BadFiles : public ModuleTest {};

// All cases run inside one test per module; SCOPED_TRACE names the failing case.
TEST_P(BadFiles, OneErrorLineStatusTwoNothingWritten)
{
  for (const BadFileCase& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    // A fresh folder per case keeps one case's files out of the next case's comparison.
    TemporaryFolder folder;
    std::vector<std::string> command{DRIX_HOST_EXECUTABLE, "render"};
    const std::vector<std::string> arguments = bad.prepare(folder);
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.insert(command.end(), {"--plugin", UnderTest().path});
    // Taken after prepare, so only what the host itself creates or removes shows up at the
    // comparison.
    const auto before = folder.Entries();
    const auto result = drixtest::RunProcess(command);
    EXPECT_EQ(result.status, 2) << result.err;
    // Exactly one newline on stderr: one error line and nothing else.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // rfind with position 0 matches only at the start, so this checks that stderr begins with the
    // prefix.
    EXPECT_EQ(result.err.rfind("drix-host: error: ", 0), 0u) << result.err;
    EXPECT_EQ(folder.Entries(), before) << "something was written";
    EXPECT_TRUE(result.out.empty()) << result.out;
  }
}

DRIX_VALIDATE_EVERY_MODULE(BadFiles);

}  // namespace

// What a file's header says about its audio, held against what the file holds: files that libsndfile wrote,
// then cut short, given chunks before their audio, or given the placeholder sizes of pipe writers.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/io/AudioFile.h"
#include "host/io/AudioFileReader.h"
#include "host/protocol/HostError.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixhost::AudioFile;
using drixhost::HostError;
using drixhost::ReadAudioFile;
using drixtest::TemporaryFolder;

constexpr int kFrames = 3000;

// The bytes libsndfile writes for kFrames of the test signal in format, stereo unless said otherwise.
std::string WrittenBytes(int format, int channels = 2)
{
  TemporaryFolder folder;
  drixtest::WriteTestFile(folder / "file", format, 48000, drixtest::TestSignal(channels, kFrames));
  return drixtest::ReadFileBytes(folder / "file");
}

size_t Find(const std::string& bytes, const std::string& id)
{
  const size_t at = bytes.find(id);
  if (at == std::string::npos) throw std::runtime_error("no " + id + " in the header");
  return at;
}

void Put(std::string& bytes, size_t at, uint64_t value, int count, bool bigEndian)
{
  for (int i = 0; i < count; ++i)
    bytes[at + static_cast<size_t>(bigEndian ? count - 1 - i : i)] = static_cast<char>(value >> (8 * i));
}

// A WAV's data size, or an AIFF's SSND size: the 32-bit field after the chunk's identifier.
std::function<std::string(std::string)> SizeField(const std::string& id, uint32_t size, bool bigEndian = false)
{
  return [id, size, bigEndian](std::string bytes) {
    Put(bytes, Find(bytes, id) + 4, size, 4, bigEndian);
    return bytes;
  };
}

std::function<std::string(std::string)> CutBy(size_t bytes)
{
  return [bytes](std::string file) { return file.substr(0, file.size() - bytes); };
}

const std::string kW64DataGuid("data\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A", 16);

struct StatedSizeCase {
  const char* name;
  int format;
  std::function<std::string(std::string)> edit;  // of the bytes libsndfile wrote
  bool refused;  // as shorter than its header says; otherwise it reads back every frame libsndfile wrote
};

const StatedSizeCase kStatedSizes[] = {
    {"WavCut", SF_FORMAT_WAV | SF_FORMAT_PCM_16, CutBy(1000), true},
    {"WavCutAfterAHundredChunks", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
     [](std::string bytes) { return CutBy(1000)(drixtest::WithChunksBeforeData(bytes, 100)); }, true},
    {"WavWholeAfterAHundredChunks", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
     [](std::string bytes) { return drixtest::WithChunksBeforeData(bytes, 100); }, false},
    {"WavStatingTwoGiB", SF_FORMAT_WAV | SF_FORMAT_PCM_16, SizeField("data", 0x80000000u), true},
    {"WavStatingJustBelowThePlaceholders", SF_FORMAT_WAV | SF_FORMAT_PCM_16, SizeField("data", 0x7EFFFFFCu), true},
    {"WavStreamingSize", SF_FORMAT_WAV | SF_FORMAT_PCM_16, SizeField("data", 0xFFFFFFFFu), false},
    {"WavSoxPlaceholder", SF_FORMAT_WAV | SF_FORMAT_PCM_16, SizeField("data", 0x7FFFF000u), false},
    {"Wav24SoxPlaceholderInWholeFrames", SF_FORMAT_WAV | SF_FORMAT_PCM_24, SizeField("data", 0x7FFFEFFCu), false},
    {"WavexCut", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, CutBy(8), true},
    {"RifxCut", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, CutBy(4), true},
    {"AiffCut", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, CutBy(1000), true},
    {"AifcCut", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, CutBy(8), true},
    {"AiffSoxPlaceholder", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, SizeField("SSND", 0x7F000008u, true), false},
    {"AiffStreamingSize", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, SizeField("SSND", 0xFFFFFFFFu, true), false},
    {"Rf64Cut", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, CutBy(1000), true},
    {"Rf64StreamingSizeInDs64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16,
     [](std::string bytes) {
       Put(bytes, Find(bytes, "ds64") + 16, 0, 8, false);  // the data size after the RIFF size
       return bytes;
     },
     false},
    {"W64Cut", SF_FORMAT_W64 | SF_FORMAT_PCM_16, CutBy(1000), true},
    {"W64StreamingSize", SF_FORMAT_W64 | SF_FORMAT_PCM_16,
     [](std::string bytes) {
       Put(bytes, Find(bytes, kW64DataGuid) + 16, ~uint64_t{0}, 8, false);
       return bytes;
     },
     false},
    {"CafCut", SF_FORMAT_CAF | SF_FORMAT_PCM_16, CutBy(1000), true},
    {"CafStreamingSize", SF_FORMAT_CAF | SF_FORMAT_PCM_16,
     [](std::string bytes) {
       Put(bytes, Find(bytes, "data") + 4, ~uint64_t{0}, 8, true);
       return bytes;
     },
     false},
};

class StatedSize : public ::testing::TestWithParam<StatedSizeCase> {};

// A size that pipe writers use reads to the end of the file; any other size the file does not hold is refused.
TEST_P(StatedSize, AFileShorterThanItsHeaderIsRefusedAPlaceholderReadsToTheEnd)
{
  const StatedSizeCase& c = GetParam();
  TemporaryFolder folder;
  const std::string written = WrittenBytes(c.format);
  drixtest::WriteFileBytes(folder / "written", written);
  drixtest::WriteFileBytes(folder / "edited", c.edit(written));
  if (c.refused) {
    try {
      ReadAudioFile(folder / "edited");
      ADD_FAILURE() << "read without an error";
    } catch (const HostError& error) {
      EXPECT_EQ(std::string(error.what()), folder / "edited" + " is shorter than its header says");
    }
    return;
  }
  const AudioFile expected = ReadAudioFile(folder / "written");
  ASSERT_EQ(expected.NumFrames(), kFrames);
  const AudioFile read = ReadAudioFile(folder / "edited");
  EXPECT_EQ(read.sampleRate, 48000);
  EXPECT_TRUE(read.channels == expected.channels) << read.NumFrames() << " frames read";
}

INSTANTIATE_TEST_SUITE_P(Containers, StatedSize, ::testing::ValuesIn(kStatedSizes),
                         [](const auto& info) { return std::string(info.param.name); });

// A FLAC written to a pipe cannot go back to fill in its total, and says 0: libsndfile then counts SF_COUNT_MAX
// frames. Its length is unknown, and it is read to its end.
TEST(AudioFileReader, AFlacWithoutItsTotalHasAnUnknownLengthAndReadsWhole)
{
  TemporaryFolder folder;
  std::string bytes = WrittenBytes(SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  drixtest::WriteFileBytes(folder / "written.flac", bytes);
  // STREAMINFO's total is the last 36 of the 64 bits after the block sizes and frame sizes
  const size_t total = Find(bytes, "fLaC") + 4 + 4 + 10;
  bytes[total + 3] = static_cast<char>(bytes[total + 3] & 0xF0);
  Put(bytes, total + 4, 0, 4, true);
  drixtest::WriteFileBytes(folder / "untold.flac", bytes);

  EXPECT_EQ(drixhost::AudioFileReader(folder / "written.flac").FrameHint(), kFrames);
  EXPECT_EQ(drixhost::AudioFileReader(folder / "untold.flac").FrameHint(), -1);
  const AudioFile read = ReadAudioFile(folder / "untold.flac");
  EXPECT_TRUE(read.channels == ReadAudioFile(folder / "written.flac").channels) << read.NumFrames() << " frames read";

  const auto rendered = drixtest::RunProcess({DRIX_HOST_EXECUTABLE, "--plugin", DRIX_TEST_FIXTURE_MODULE, "render",
                                              folder / "untold.flac", folder / "out.wav", "--quiet"});
  ASSERT_EQ(rendered.status, 0) << rendered.err;
  EXPECT_EQ(rendered.err, "");
  EXPECT_EQ(ReadAudioFile(folder / "out.wav").NumFrames(), kFrames);
}

}  // namespace

// A plain WAV made RF64 once complete, as drix-host does with one whose data passed 4 GiB, here on small files: the
// float header has room for the ds64 chunk, so the data stays where it is; the PCM header has none, so it moves.

#include "host/io/WavAsRf64.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/io/AudioFileWriter.h"
#include "host/io/OutputFile.h"
#include "host/protocol/HostError.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixhost::OutputFormat;
using drixtest::TemporaryFolder;

// Executed only where it is executable, so a system without sox skips the last check of each case
// rather than failing it.
const std::string kSox = "/usr/bin/sox";

// Reads the 8 bytes at at as a little-endian unsigned number, shifting in from the highest byte
// (at + 7) down to the lowest; bytes 01 00 00 00 00 00 00 00 give 1. The caller must leave at + 8
// within bytes.
uint64_t Little64(const std::string& bytes, size_t at)
{
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

// through the render's writer, so that the header is laid out as the render lays it out
void WriteWav(const std::string& path, const OutputFormat& format, const std::vector<std::vector<float>>& signal)
{
  // The sample rate is fixed at 48000, and signal must hold at least one channel, since the frame
  // count comes from signal[0]. The writer is closed before the output is committed.
  drixhost::OutputFile out(path);
  const int64_t frames = static_cast<int64_t>(signal[0].size());
  drixhost::AudioFileWriter writer(out, format, 48000, static_cast<int32_t>(signal.size()), frames);
  std::vector<const float*> channels;
  for (const auto& channel : signal) channels.push_back(channel.data());
  writer.Write(channels.data(), frames);
  writer.Close();
  out.Commit();
}

TEST(RewriteWavAsRf64, ReadsBackAsTheSameAudioWithItsSizesInTheDs64Chunk)
{
  struct Case {
    const char* name;
    OutputFormat format;
    int channels;
    int frames;
    // Whether the data chunk is expected at the same offset after the rewrite; only the float
    // cases expect it.
    bool dataStays;
  };
  const Case cases[] = {
      {"float stereo", {SF_FORMAT_WAV, 32, true}, 2, 1000, true},
      {"float mono", {SF_FORMAT_WAV, 32, true}, 1, 999, true},
      {"16-bit stereo", {SF_FORMAT_WAV, 16, false}, 2, 1000, false},
      {"24-bit mono, odd bytes", {SF_FORMAT_WAV, 24, false}, 1, 333, false},
      {"32-bit, empty", {SF_FORMAT_WAV, 32, false}, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const std::string path = folder / "out.wav";
    WriteWav(path, c.format, drixtest::TestSignal(c.channels, c.frames));
    const std::string before = drixtest::ReadFileBytes(path);
    const drixtest::AudioReadBack audio = drixtest::ReadBackAudio(path);
    // The first sample byte: past the 4-byte "data" tag and its 4-byte size.
    const size_t dataOffset = before.find("data") + 8;
    // Bytes of samples: 333 frames of 24-bit mono give 333 × 1 × 3 = 999, an odd count; 1000
    // frames of 16-bit stereo give 4000.
    const uint64_t dataBytes = static_cast<uint64_t>(c.frames) * static_cast<uint64_t>(c.channels * c.format.bits / 8);

    const int fd = open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    drixhost::RewriteWavAsRf64(fd, static_cast<int64_t>(dataOffset), dataBytes, static_cast<uint64_t>(c.frames), path);
    close(fd);

    const std::string after = drixtest::ReadFileBytes(path);
    // The 32-bit RIFF size is all ones, and the ds64 chunk follows WAVE directly, so its 64-bit
    // sizes sit at 20 (the whole), 28 (the data) and 36 (the frames).
    ASSERT_EQ(after.substr(0, 16), std::string("RF64\xFF\xFF\xFF\xFFWAVEds64", 16));
    // The 64-bit size counts everything after the RF64 tag and its own 32-bit size field.
    EXPECT_EQ(Little64(after, 20), after.size() - 8);
    EXPECT_EQ(Little64(after, 28), dataBytes);
    EXPECT_EQ(Little64(after, 36), static_cast<uint64_t>(c.frames));
    const size_t newOffset = after.find("data") + 8;
    // The data chunk's own 32-bit size is all ones, leaving its true size to ds64.
    EXPECT_EQ(after.substr(newOffset - 4, 4), "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(newOffset == dataOffset, c.dataStays) << newOffset;
    // The samples, from wherever the data now starts to the end of the file, are byte for byte
    // those written, with nothing appended.
    EXPECT_TRUE(after.substr(newOffset) == before.substr(dataOffset));
    const drixtest::AudioReadBack rf64 = drixtest::ReadBackAudio(path);
    EXPECT_EQ(rf64.format, SF_FORMAT_RF64 | (audio.format & SF_FORMAT_SUBMASK));
    EXPECT_EQ(rf64.interleaved, audio.interleaved);

    if (access(kSox.c_str(), X_OK) != 0) continue;
    // With the null output, sox only reads the file, and any complaint about its header shows on
    // standard error.
    const auto sox = drixtest::RunProcess({kSox, path, "-n"});
    EXPECT_EQ(sox.status, 0);
    EXPECT_EQ(sox.err, "");
  }
}

TEST(RewriteWavAsRf64, RefusesAHeaderLaidOutOtherwise)
{
  TemporaryFolder folder;
  const std::string path = folder / "odd.wav";
  // a data chunk that does not end the header given
  const std::string bytes = drixtest::Pcm16WavHeader(1, 48000, 4) + std::string(4, '\1');
  drixtest::WriteFileBytes(path, bytes);
  const int fd = open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // Offset 40 and 4 bytes do not fit the header's layout, so the rewrite throws a HostError and
  // leaves the file as it was.
  EXPECT_THROW(drixhost::RewriteWavAsRf64(fd, 40, 4, 2, path), drixhost::HostError);
  close(fd);
  EXPECT_EQ(drixtest::ReadFileBytes(path), bytes);
}

}  // namespace

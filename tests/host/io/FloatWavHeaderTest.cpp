/*
 * Tests RewriteFloatWavHeader on an open descriptor. A float WAVEX or RF64 file that libsndfile
 * wrote through a descriptor must come out the same size, with its data chunk at the same offset
 * and unchanged byte for byte. Its header before the data must become a plain IEEE float fmt chunk
 * with no PEAK chunk. A PCM WAV, a header cut short, an empty file and plain text must all be left
 * byte for byte as they were.
 */
#include "host/io/FloatWavHeader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixtest::TemporaryFolder;

// Written as the render writes it: through a descriptor, the peak chunk turned off where libsndfile lets it.
void WriteThroughDescriptor(const std::string& path, int format, const std::vector<std::vector<float>>& signal)
{
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = static_cast<int>(signal.size());
  info.format = format;
  // The last argument SF_FALSE tells libsndfile not to close the descriptor, so close(fd) is still
  // needed after sf_close.
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  // Interleaves one frame at a time, all channels of frame i before frame i + 1, the layout
  // sf_writef_float takes.
  std::vector<float> interleaved;
  for (size_t i = 0; i < signal[0].size(); ++i) {
    for (const auto& channel : signal) interleaved.push_back(channel[i]);
  }
  sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(signal[0].size()));
  sf_close(file);
  close(fd);
}

void Rewrite(const std::string& path)
{
  const int fd = open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  drixhost::RewriteFloatWavHeader(fd, path);
  close(fd);
}

std::vector<float> Samples(const std::string& path, int* format)
{
  drixtest::AudioReadBack read = drixtest::ReadBackAudio(path);
  *format = read.format;
  return std::move(read.interleaved);
}

TEST(RewriteFloatWavHeader, ThePlainFloatHeaderWithTheDataWhereItWas)
{
  struct Case {
    const char* name;
    int written;
    int readBack;
  };
  // A WAVEX reads back as plain WAV once rewritten, while an RF64 stays RF64.
  for (const Case& c : {Case{"wav", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                        Case{"rf64", SF_FORMAT_RF64 | SF_FORMAT_FLOAT, SF_FORMAT_RF64 | SF_FORMAT_FLOAT}}) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const std::string path = folder / "out";
    WriteThroughDescriptor(path, c.written, drixtest::TestSignal(2, 1000));
    const std::string before = drixtest::ReadFileBytes(path);
    int format = 0;
    const std::vector<float> samples = Samples(path, &format);
    Rewrite(path);
    const std::string after = drixtest::ReadFileBytes(path);

    // The same size and the same data offset mean the header is replaced in place, with the new
    // one exactly as long as the old.
    ASSERT_EQ(after.size(), before.size());
    const size_t data = before.find("data");
    ASSERT_NE(data, std::string::npos);
    EXPECT_EQ(after.find("data"), data);
    EXPECT_EQ(after.substr(data), before.substr(data));
    const std::string header = after.substr(0, data);
    EXPECT_EQ(header.find("PEAK"), std::string::npos);  // its time stamp made every file different
    const size_t fmt = header.find("fmt ");
    ASSERT_NE(fmt, std::string::npos);
    // 18 bytes: IEEE float (tag 3) and an extension size of 0
    EXPECT_EQ(header.substr(fmt + 4, 6), std::string("\x12\0\0\0\x03\0", 6));
    // Offset 24 from "fmt " is the extension size, after the tag, channels, rate, byte rate, block
    // align and bits.
    EXPECT_EQ(header.substr(fmt + 24, 2), std::string("\0\0", 2));
    int rewrittenFormat = 0;
    // The same samples as before the rewrite show that the new header describes the unchanged data
    // the same way.
    EXPECT_EQ(Samples(path, &rewrittenFormat), samples);
    EXPECT_EQ(rewrittenFormat, c.readBack);
  }
}

TEST(RewriteFloatWavHeader, LeavesAnyOtherHeaderAsItIs)
{
  TemporaryFolder folder;
  drixtest::WriteTestFile(folder / "pcm.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, drixtest::TestSignal(1, 50));
  // A RIFF header that ends just after the fmt chunk's identifier, with no fmt fields behind it.
  drixtest::WriteFileBytes(folder / "short", "RIFF\x10\0\0\0WAVEfmt ");
  drixtest::WriteFileBytes(folder / "empty", "");
  drixtest::WriteFileBytes(folder / "text", std::string(5000, 't'));
  for (const std::string name : {"pcm.wav", "short", "empty", "text"}) {
    SCOPED_TRACE(name);
    const std::string before = drixtest::ReadFileBytes(folder / name);
    Rewrite(folder / name);
    EXPECT_EQ(drixtest::ReadFileBytes(folder / name), before);
  }
}

}  // namespace

/*
 * Tests ReadAudioFile and WriteFloatWav against files that libsndfile writes and reads. Each
 * encoding in kFormats is written at 96000 Hz in mono and stereo, then read back and compared
 * sample by sample within that format's tolerance. WriteFloatWav must write 32-bit float exactly.
 * It must also keep a channel that has no frames, and on failure it must leave the destination
 * untouched and no temporary behind. ReadAudioFile must refuse anything that is not audio, and
 * FolderOf and NameOf split paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/io/AudioFile.h"
#include "host/io/FilePath.h"
#include "host/protocol/HostError.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixhost::AudioFile;
using drixhost::HostError;
using drixhost::ReadAudioFile;
using drixhost::WriteFloatWav;
using drixtest::TemporaryFolder;

struct FormatCase {
  const char* name;
  int format;
  double tolerance;  // two quantisation steps: libsndfile scales by 2^(n-1) - 1 writing and 2^(n-1) reading
};

// Float and double keep every sample exactly, hence a tolerance of 0. For 16-bit PCM one step is
// 1/32768, about 3.05e-5, so the bound is about 6.1e-5.
const FormatCase kFormats[] = {
    {"wav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2.0 / 32768},
    {"wav24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2.0 / 8388608},
    {"wav32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1e-7},
    {"wavfloat", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0},
    {"wavdouble", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 0.0},
    {"wav8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2.0 / 128},
    {"aiff16", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2.0 / 32768},
    {"flac24", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2.0 / 8388608},
};

// Each test gets a format case and a channel count, and Combine makes 8 × 2 = 16 tests.
class WavRoundTrip : public ::testing::TestWithParam<std::tuple<FormatCase, int>> {};

TEST_P(WavRoundTrip, ReadsWhatWasWritten)
{
  const auto& [format, channels] = GetParam();
  TemporaryFolder folder;
  const std::string path = folder / "in";
  const auto signal = drixtest::TestSignal(channels, 3001);
  drixtest::WriteTestFile(path, format.format, 96000, signal);

  const AudioFile read = ReadAudioFile(path);
  EXPECT_EQ(read.sampleRate, 96000);
  ASSERT_EQ(read.NumChannels(), channels);
  ASSERT_EQ(read.NumFrames(), 3001);
  for (int c = 0; c < channels; ++c) {
    // The loop runs to signal[0].size(), so every channel of the test signal has to hold 3001
    // frames.
    for (size_t i = 0; i < signal[0].size(); ++i) {
      ASSERT_NEAR(read.channels[c][i], signal[c][i], format.tolerance)
          << format.name << " channel " << c << " frame " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WavRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kFormats), ::testing::Values(1, 2)),
                         [](const auto& info) {
                           // Produces names such as wav16_2ch. These are the test names gtest
                           // shows, and each must be unique.
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "ch";
                         });

TEST(WriteFloatWav, WritesThirtyTwoBitFloatExactly)
{
  TemporaryFolder folder;
  AudioFile audio;
  audio.sampleRate = 44100;
  audio.channels = drixtest::TestSignal(2, 9000);
  audio.channels[1][5] = 3.5f;  // float keeps what PCM would clip
  WriteFloatWav(folder / "out.wav", audio);

  // sf_open fills info from the header alone, so the file can be closed at once: only its format
  // is checked.
  SF_INFO info{};
  SNDFILE* file = sf_open((folder / "out.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  sf_close(file);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  const AudioFile read = ReadAudioFile(folder / "out.wav");
  EXPECT_EQ(read.sampleRate, 44100);
  // This is an exact comparison, not a near one, so the 3.5 sample and every other float must come
  // back bit for bit.
  EXPECT_EQ(read.channels, audio.channels);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"});  // no temporary file left
}

TEST(WriteFloatWav, EmptyAudioMakesAnEmptyFile)
{
  TemporaryFolder folder;
  AudioFile audio;
  audio.sampleRate = 48000;
  // One channel holding zero frames; the channel count must still come back as 1.
  audio.channels.assign(1, {});
  WriteFloatWav(folder / "empty.wav", audio);
  const AudioFile read = ReadAudioFile(folder / "empty.wav");
  EXPECT_EQ(read.NumChannels(), 1);
  EXPECT_EQ(read.NumFrames(), 0);
}

TEST(WriteFloatWav, AFailureLeavesTheDestinationAlone)
{
  TemporaryFolder folder;
  AudioFile audio;
  audio.sampleRate = 48000;
  audio.channels = drixtest::TestSignal(1, 10);
  // The folder "missing" does not exist, so the write fails before any file is made.
  EXPECT_THROW(WriteFloatWav(folder / "missing/out.wav", audio), HostError);
  // a rate libsndfile refuses: the existing file stays as it was and no temporary file remains
  drixtest::WriteFileBytes(folder / "out.wav", "precious");
  audio.sampleRate = 0;
  EXPECT_THROW(WriteFloatWav(folder / "out.wav", audio), HostError);
  EXPECT_EQ(drixtest::ReadFileBytes(folder / "out.wav"), "precious");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"});
}

TEST(ReadAudioFile, RefusesWhatIsNotAudio)
{
  TemporaryFolder folder;
  drixtest::WriteFileBytes(folder / "garbage.wav", "RIFF this is not audio at all, only words");
  drixtest::WriteFileBytes(folder / "empty.wav", "");
  // folder.Path() is a directory, and it has to be refused like the missing, garbage and empty
  // files.
  for (const std::string& path :
       {folder / "missing.wav", folder / "garbage.wav", folder / "empty.wav", folder.Path()}) {
    EXPECT_THROW(ReadAudioFile(path), HostError) << path;
  }
}

TEST(FilePath, FolderAndName)
{
  // A bare name gives "." and a name at the root gives "/", never an empty folder.
  EXPECT_EQ(drixhost::FolderOf("out.wav"), ".");
  EXPECT_EQ(drixhost::FolderOf("/out.wav"), "/");
  EXPECT_EQ(drixhost::FolderOf("a/b/out.wav"), "a/b");
  EXPECT_EQ(drixhost::NameOf("out.wav"), "out.wav");
  EXPECT_EQ(drixhost::NameOf("/out.wav"), "out.wav");
  // The dot in the folder "b.d" must not be taken as part of the name.
  EXPECT_EQ(drixhost::NameOf("a/b.d/out"), "out");
  // A trailing slash leaves no name, so the result is empty.
  EXPECT_EQ(drixhost::NameOf("a/b/"), "");
}

}  // namespace

// The render's writer where WAV and AIFF run out of their 32-bit sizes: a WAV known to pass them is RF64 from the
// start and one that passes them unforeseen becomes RF64 once complete, while an AIFF is refused before its first
// frame or stops at the limit. The files past 4 GiB are real, and written in the release build only.

#include "host/io/AudioFileWriter.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "host/io/OutputFile.h"
#include "host/protocol/HostError.h"
#include "tests/host/Subprocess.h"
#include "tests/host/TestAudio.h"

namespace {

using drixhost::AudioFileWriter;
using drixhost::HostError;
using drixhost::OutputFile;
using drixhost::OutputFormat;
using drixtest::TemporaryFolder;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// a file of more than 4 GiB takes the sanitizers' pace far beyond the suite's time
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

const OutputFormat kFloatWav{SF_FORMAT_WAV, 32, true};
const OutputFormat kPcm16Wav{SF_FORMAT_WAV, 16, false};
const OutputFormat kFloatAiff{SF_FORMAT_AIFF, 32, true};
const OutputFormat kPcm16Aiff{SF_FORMAT_AIFF, 16, false};

// The largest stereo frame counts whose data the 32-bit sizes hold: 2^32 - 1 bytes after the first 8 of the file,
// less the rest of the header before the data (104 bytes for float WAV, 36 for PCM WAV, 64 for float AIFF, 46 for
// PCM AIFF), in whole frames.
constexpr int64_t kMostFloatWavFrames = (0xFFFFFFFFll - 104) / 8;
constexpr int64_t kMostPcm16WavFrames = (0xFFFFFFFFll - 36) / 4;
constexpr int64_t kMostFloatAiffFrames = (0xFFFFFFFFll - 64) / 8;
constexpr int64_t kMostPcm16AiffFrames = (0xFFFFFFFFll - 46) / 4;

// A few frames said to be the start of expectedFrames: the header decides at the start.
TEST(AudioFileWriter, AWavKnownToPassFourGibIsRf64FromTheStart)
{
  struct Case {
    const char* name;
    OutputFormat format;
    int64_t expectedFrames;
    bool rf64;
  };
  const Case cases[] = {
      {"float, the most a WAV holds", kFloatWav, kMostFloatWavFrames, false},
      {"float, one frame more", kFloatWav, kMostFloatWavFrames + 1, true},
      {"16-bit, the most a WAV holds", kPcm16Wav, kMostPcm16WavFrames, false},
      {"16-bit, one frame more", kPcm16Wav, kMostPcm16WavFrames + 1, true},
      {"float, length not known", kFloatWav, -1, false},
      {"16-bit, a length no disk holds", kPcm16Wav, INT64_MAX, true},
  };
  const auto signal = drixtest::TestSignal(2, 300);
  const float* channels[] = {signal[0].data(), signal[1].data()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    OutputFile out(folder / "out.wav");
    AudioFileWriter writer(out, c.format, 48000, 2, c.expectedFrames);
    writer.Write(channels, 300);
    writer.Close();
    out.Commit();
    EXPECT_EQ(writer.WrittenAsRf64(), c.rf64);
    const drixtest::AudioReadBack read = drixtest::ReadBackAudio(folder / "out.wav");
    EXPECT_EQ(read.format & SF_FORMAT_TYPEMASK, c.rf64 ? SF_FORMAT_RF64 : SF_FORMAT_WAV);
    EXPECT_EQ(read.interleaved.size(), 600u);
  }
}

TEST(AudioFileWriter, AnAiffKnownToPassFourGibIsRefusedBeforeItsFirstFrame)
{
  struct Case {
    const char* name;
    OutputFormat format;
    int64_t expectedFrames;
    const char* refusal;  // empty: written
  };
  const Case cases[] = {
      {"float, the most an AIFF holds", kFloatAiff, kMostFloatAiffFrames, ""},
      {"float, one frame more", kFloatAiff, kMostFloatAiffFrames + 1,
       "AIFF holds at most 4 GiB of audio, and this render makes 4.0 GiB; use .wav, .w64, .rf64 or .caf"},
      {"16-bit, the most an AIFF holds", kPcm16Aiff, kMostPcm16AiffFrames, ""},
      {"16-bit, two hours more", kPcm16Aiff, kMostPcm16AiffFrames + 7200 * 48000,
       "AIFF holds at most 4 GiB of audio, and this render makes 5.3 GiB; use .wav, .w64, .rf64 or .caf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    drixtest::WriteFileBytes(folder / "out.aif", "precious");
    if (*c.refusal) {
      try {
        OutputFile out(folder / "out.aif");
        AudioFileWriter writer(out, c.format, 48000, 2, c.expectedFrames);
        ADD_FAILURE() << "not refused";
      } catch (const HostError& error) {
        EXPECT_EQ(error.what(), "cannot write " + folder / "out.aif" + ": " + c.refusal);
      }
      EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.aif"});
      EXPECT_EQ(drixtest::ReadFileBytes(folder / "out.aif"), "precious");
      continue;
    }
    OutputFile out(folder / "out.aif");
    AudioFileWriter writer(out, c.format, 48000, 2, c.expectedFrames);
    writer.Close();
    out.Commit();
    EXPECT_EQ(drixtest::ReadBackAudio(folder / "out.aif").format & SF_FORMAT_TYPEMASK, SF_FORMAT_AIFF);
  }
}

// Why a file of bytes bytes is not written in folder: a sanitizer build, or too little room; empty when it is.
std::string WhyNotWritten(const TemporaryFolder& folder, uint64_t bytes)
{
  if (kSanitized) return "files past 4 GiB are written in the release build";
  struct statvfs space {};
  const uint64_t needed = bytes + (uint64_t{1} << 30);
  if (statvfs(folder.Path().c_str(), &space) == 0 && static_cast<uint64_t>(space.f_bavail) * space.f_frsize >= needed)
    return "";
  return "needs " + std::to_string(needed >> 20) + " MiB free in " + folder.Path();
}

// The stereo file at path holds frames frames in the format libsndfile names format, the last ones those of end
// (planar).
void ExpectFramesEndingIn(const std::string& path, int format, int64_t frames,
                          const std::vector<std::vector<float>>& end)
{
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.format, format);
  EXPECT_EQ(info.frames, frames);
  const int64_t count = static_cast<int64_t>(end[0].size());
  std::vector<float> read(static_cast<size_t>(2 * count));
  EXPECT_EQ(sf_seek(file, frames - count, SEEK_SET), frames - count);
  EXPECT_EQ(sf_readf_float(file, read.data(), count + 1), count);  // and no frame after them
  sf_close(file);
  for (int64_t i = 0; i < count; ++i) {
    ASSERT_EQ(read[static_cast<size_t>(2 * i)], end[0][static_cast<size_t>(i)]) << "frame " << i;
    ASSERT_EQ(read[static_cast<size_t>(2 * i + 1)], end[1][static_cast<size_t>(i)]) << "frame " << i;
  }
}

// Stereo float frames written in large blocks of silence, the last ones a ramp.
class LongFloatWrite {
public:
  static constexpr int64_t kBlockFrames = 1 << 16;
  static constexpr int64_t kRampFrames = 1000;

  explicit LongFloatWrite(int64_t frames) : mFrames(frames), mSilence(kBlockFrames, 0.0f), mRamp(2)
  {
    for (int64_t i = 0; i < kRampFrames; ++i) {
      mRamp[0].push_back(static_cast<float>(i + 1) / kRampFrames);
      mRamp[1].push_back(-static_cast<float>(i + 1) / kRampFrames);
    }
  }

  void Into(AudioFileWriter& writer) const
  {
    const float* silence[] = {mSilence.data(), mSilence.data()};
    for (int64_t done = 0; done < mFrames - kRampFrames;) {
      const int64_t count = std::min(kBlockFrames, mFrames - kRampFrames - done);
      writer.Write(silence, count);
      done += count;
    }
    const float* ramp[] = {mRamp[0].data(), mRamp[1].data()};
    writer.Write(ramp, kRampFrames);
  }

  const std::vector<std::vector<float>>& Ramp() const { return mRamp; }

private:
  int64_t mFrames;
  std::vector<float> mSilence;
  std::vector<std::vector<float>> mRamp;
};

constexpr int64_t kPastFourGibFrames = kMostFloatWavFrames + 48000;  // a second more than a float WAV holds

TEST(AudioFileWriterPastFourGib, AWavOfUnknownLengthBecomesRf64OnceComplete)
{
  TemporaryFolder folder;
  if (const std::string why = WhyNotWritten(folder, kPastFourGibFrames * 8); !why.empty()) GTEST_SKIP() << why;
  const LongFloatWrite write(kPastFourGibFrames);
  {
    OutputFile out(folder / "long.wav");
    AudioFileWriter writer(out, kFloatWav, 48000, 2, -1);
    write.Into(writer);
    writer.Close();
    out.Commit();
    EXPECT_TRUE(writer.WrittenAsRf64());
  }
  ExpectFramesEndingIn(folder / "long.wav", SF_FORMAT_RF64 | SF_FORMAT_FLOAT, kPastFourGibFrames, write.Ramp());
  unlink((folder / "long.wav").c_str());
}

TEST(AudioFileWriterPastFourGib, AnAiffOfUnknownLengthStopsAtTheLimit)
{
  TemporaryFolder folder;
  if (const std::string why = WhyNotWritten(folder, kPastFourGibFrames * 8); !why.empty()) GTEST_SKIP() << why;
  drixtest::WriteFileBytes(folder / "long.aif", "precious");
  try {
    OutputFile out(folder / "long.aif");
    AudioFileWriter writer(out, kFloatAiff, 48000, 2, -1);
    LongFloatWrite(kPastFourGibFrames).Into(writer);
    ADD_FAILURE() << "not stopped";
  } catch (const HostError& error) {
    EXPECT_EQ(error.what(), "cannot write " + folder / "long.aif" +
                                ": AIFF holds at most 4 GiB of audio; use .wav, .w64, .rf64 or .caf");
  }
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"long.aif"});
  EXPECT_EQ(drixtest::ReadFileBytes(folder / "long.aif"), "precious");
}

// An 8-bit stereo WAV of frames frames, the last of them endBytes (interleaved), all before them a hole in a sparse
// file that takes no room on the disk (its zeros read as -1: 8-bit samples are unsigned).
void WriteSparseInput(const std::string& path, int64_t frames, const std::string& endBytes)
{
  const uint32_t dataBytes = static_cast<uint32_t>(2 * frames);
  drixtest::WriteFileBytes(path, drixtest::PcmWavHeader(2, 48000, 8, dataBytes));
  ASSERT_EQ(truncate(path.c_str(), 44 + dataBytes - static_cast<off_t>(endBytes.size())), 0);
  std::ofstream(path, std::ios::binary | std::ios::app) << endBytes;
}

std::vector<std::string> RenderCommand(const std::string& input, const std::string& output)
{
  return {DRIX_HOST_EXECUTABLE,
          "--plugin",
          DRIX_TEST_FIXTURE_MODULE,
          "render",
          input,
          output,
          "--set",
          "Delay=0",
          "--quiet"};
}

TEST(DrixHostPastFourGib, AnAiffIsRefusedBeforeTheRenderWhenTheInputSaysSo)
{
  TemporaryFolder folder;
  WriteSparseInput(folder / "in.wav", 600'000'000, std::string(2, '\x80'));
  drixtest::WriteFileBytes(folder / "out.aif", "precious");
  const auto result = drixtest::RunProcess(RenderCommand(folder / "in.wav", folder / "out.aif"));
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "drix-host: error: cannot write " + folder / "out.aif" +
                            ": AIFF holds at most 4 GiB of audio, and this render makes 4.5 GiB; use .wav, .w64, "
                            ".rf64 or .caf\n");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav", "out.aif"}));
  EXPECT_EQ(drixtest::ReadFileBytes(folder / "out.aif"), "precious");
}

TEST(DrixHostPastFourGib, AWavIsRf64WhenTheInputSaysSoAndTheRenderSaysSo)
{
  TemporaryFolder folder;
  if (const std::string why = WhyNotWritten(folder, kPastFourGibFrames * 8); !why.empty()) GTEST_SKIP() << why;
  std::string end;
  std::vector<std::vector<float>> expected(2);
  for (int i = 0; i < 500; ++i) {
    end += static_cast<char>(129 + i % 127);
    end += static_cast<char>(127 - i % 127);
    expected[0].push_back(static_cast<float>(1 + i % 127) / 128);
    expected[1].push_back(-static_cast<float>(1 + i % 127) / 128);
  }
  WriteSparseInput(folder / "in.wav", kPastFourGibFrames, end);
  const auto result = drixtest::RunProcess(RenderCommand(folder / "in.wav", folder / "out.wav"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "drix-host: " + folder / "out.wav" + " holds more than 4 GiB of audio, so it is written as RF64\n");
  unlink((folder / "in.wav").c_str());
  ExpectFramesEndingIn(folder / "out.wav", SF_FORMAT_RF64 | SF_FORMAT_FLOAT, kPastFourGibFrames, expected);
  unlink((folder / "out.wav").c_str());
}

}  // namespace

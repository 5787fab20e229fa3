#pragma once
// Test signals and WAV files written straight through libsndfile, in any of its formats.

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace drixtest {

// A deterministic signal within -0.9 .. 0.9, different per channel.
inline std::vector<std::vector<float>> TestSignal(int channels, int frames)
{
  std::vector<std::vector<float>> signal(static_cast<size_t>(channels),
                                         std::vector<float>(static_cast<size_t>(frames)));
  for (int c = 0; c < channels; ++c) {
    for (int i = 0; i < frames; ++i) {
      signal[static_cast<size_t>(c)][static_cast<size_t>(i)] =
          static_cast<float>(0.9 * std::sin(0.05 * (i + 1) * (c + 1)) * std::cos(0.0013 * i));
    }
  }
  return signal;
}

// format: SF_FORMAT_WAV | SF_FORMAT_PCM_16 and so on.
inline void WriteTestFile(const std::string& path, int format, int sampleRate,
                          const std::vector<std::vector<float>>& signal)
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = static_cast<int>(signal.size());
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error(std::string("cannot write test file: ") + sf_strerror(nullptr));
  const size_t frames = signal.empty() ? 0 : signal[0].size();
  std::vector<float> interleaved(frames * signal.size());
  for (size_t i = 0; i < frames; ++i) {
    for (size_t c = 0; c < signal.size(); ++c) interleaved[i * signal.size() + c] = signal[c][i];
  }
  sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
}

// An audio file as libsndfile reads it back: its header's format, channel count and rate, and every sample,
// interleaved.
struct AudioReadBack {
  int format = 0;
  int channels = 0;
  int sampleRate = 0;
  std::vector<float> interleaved;
};

// Throws when libsndfile cannot open the file, so that two unreadable files never compare equal. Read to its end,
// as a FLAC without frames states no length.
inline AudioReadBack ReadBackAudio(const std::string& path)
{
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) throw std::runtime_error("libsndfile cannot read " + path + ": " + sf_strerror(nullptr));
  AudioReadBack read{info.format, info.channels, info.samplerate, {}};
  constexpr sf_count_t kFrames = 4096;
  for (sf_count_t got = kFrames; got == kFrames;) {
    const size_t at = read.interleaved.size();
    read.interleaved.resize(at + static_cast<size_t>(kFrames * info.channels));
    got = sf_readf_float(file, read.interleaved.data() + at, kFrames);
    read.interleaved.resize(at + static_cast<size_t>(got * info.channels));
  }
  sf_close(file);
  return read;
}

// The 44-byte header of a PCM WAV of bits bits whose data chunk claims dataBytes (0xFFFFFFFF: the streaming size).
inline std::string PcmWavHeader(int channels, int sampleRate, int bits, uint32_t dataBytes)
{
  std::string bytes;
  const auto put = [&bytes](uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  const uint32_t blockAlign = static_cast<uint32_t>(bits / 8 * channels);
  bytes += "RIFF";
  put(dataBytes == 0xFFFFFFFFu ? 0xFFFFFFFFu : 36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(static_cast<uint32_t>(channels), 2);
  put(static_cast<uint32_t>(sampleRate), 4);
  put(static_cast<uint32_t>(sampleRate) * blockAlign, 4);
  put(blockAlign, 2);
  put(static_cast<uint32_t>(bits), 2);
  bytes += "data";
  put(dataBytes, 4);
  return bytes;
}

inline std::string Pcm16WavHeader(int channels, int sampleRate, uint32_t dataBytes)
{
  return PcmWavHeader(channels, sampleRate, 16, dataBytes);
}

// A WAV's bytes with count chunks of 6 bytes between its fmt and data chunks, of a kind that libsndfile does not
// know and logs at length, and its RIFF size grown to match.
inline std::string WithChunksBeforeData(std::string wav, int count)
{
  std::string chunks;
  for (int i = 0; i < count; ++i)
    chunks += std::string("drxn\x06\0\0\0", 8) + "drix-" + static_cast<char>('a' + i % 26);
  wav.insert(wav.find("data"), chunks);
  const uint32_t riffBytes = static_cast<uint32_t>(wav.size() - 8);
  for (int i = 0; i < 4; ++i) wav[static_cast<size_t>(4 + i)] = static_cast<char>((riffBytes >> (8 * i)) & 0xFF);
  return wav;
}

// Interleaved 16-bit little-endian samples for frames [first, first + count): a deterministic pattern that
// differs per channel and covers most of the range.
inline std::string Pcm16Frames(int channels, int64_t first, int64_t count)
{
  std::string bytes;
  bytes.reserve(static_cast<size_t>(count * channels * 2));
  for (int64_t i = first; i < first + count; ++i) {
    for (int c = 0; c < channels; ++c) {
      const int64_t value = (i * 7919 + c * 104729) % 60001 - 30000;
      bytes += static_cast<char>(value & 0xFF);
      bytes += static_cast<char>((value >> 8) & 0xFF);
    }
  }
  return bytes;
}

}  // namespace drixtest

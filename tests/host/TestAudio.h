#pragma once
// Test signals and WAV files written straight through libsndfile, in any of its formats.

#include <sndfile.h>

#include <cmath>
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

}  // namespace drixtest

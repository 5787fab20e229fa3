/*
 * Moves whole audio files between disk and per-channel float vectors. Reading pulls interleaved
 * chunks through AudioFileReader and splits them into one vector per channel. Writing hands the
 * per-channel pointers to an AudioFileWriter in 32-bit float WAV. The OutputFile is committed only
 * once the writer has closed.
 */
#include "host/AudioFile.h"

#include <sndfile.h>

#include "host/AudioFileReader.h"
#include "host/AudioFileWriter.h"
#include "host/OutputFile.h"

namespace drixhost {

namespace {

constexpr sf_count_t kChunkFrames = 4096;

}  // namespace

AudioFile ReadAudioFile(const std::string& path)
{
  AudioFileReader reader(path);
  AudioFile audio;
  audio.sampleRate = reader.SampleRate();
  const size_t channels = static_cast<size_t>(reader.NumChannels());
  audio.channels.assign(channels, {});
  std::vector<float> interleaved(static_cast<size_t>(kChunkFrames) * channels);
  // The loop stops after the first short read: 10000 frames give reads of 4096, 4096 and 1808,
  // while exactly 8192 frames need a third read that returns 0.
  for (sf_count_t got = kChunkFrames; got == kChunkFrames;) {
    got = reader.Read(interleaved.data(), kChunkFrames);
    // Sample i of channel c sits at i * channels + c in the interleaved chunk.
    for (size_t c = 0; c < channels; ++c) {
      for (sf_count_t i = 0; i < got; ++i)
        audio.channels[c].push_back(interleaved[static_cast<size_t>(i) * channels + c]);
    }
  }
  return audio;
}

void WriteFloatWav(const std::string& path, const AudioFile& audio)
{
  OutputFile out(path);
  AudioFileWriter writer(out, OutputFormat{SF_FORMAT_WAV, 32, true}, audio.sampleRate, audio.NumChannels(),
                         audio.NumFrames());
  std::vector<const float*> channels;
  for (const auto& channel : audio.channels) channels.push_back(channel.data());
  writer.Write(channels.data(), audio.NumFrames());
  writer.Close();
  // Commit runs only if Close returned; a throw from the writer skips it.
  out.Commit();
}

}  // namespace drixhost

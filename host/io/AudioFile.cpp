/*
 * Loads whole audio files into memory by draining a source block by block, and writes float WAVs
 * through the render's writer into an OutputFile that is committed only after the writer closes.
 */
#include "host/io/AudioFile.h"

#include <sndfile.h>

#include "host/io/AudioFileReader.h"
#include "host/io/AudioFileWriter.h"
#include "host/io/OutputFile.h"

namespace drixhost {

AudioFile ReadAudioFile(const std::string& path)
{
  AudioFileReader reader(path);
  return ReadWhole(reader, reader.SampleRate());
}

AudioFile ReadWhole(RenderSource& source, int32_t sampleRate)
{
  // a reader's block at a time, as a render reads
  constexpr int64_t kStep = AudioFileReader::kBlockFrames;
  AudioFile audio;
  audio.sampleRate = sampleRate;
  audio.channels.assign(static_cast<size_t>(source.NumChannels()), {});
  if (audio.channels.empty()) return audio;
  std::vector<float*> pointers(audio.channels.size());
  // Each pass grows every channel by a block, reads into the new space, then trims to what
  // arrived; a short read ends the loop. For 10000 frames the reads give 4096, 4096, then 1808.
  for (int64_t got = kStep; got == kStep;) {
    const size_t at = audio.channels[0].size();
    for (size_t c = 0; c < audio.channels.size(); ++c) {
      audio.channels[c].resize(at + kStep);
      pointers[c] = audio.channels[c].data() + at;
    }
    got = source.Read(pointers.data(), kStep);
    for (auto& channel : audio.channels) channel.resize(at + static_cast<size_t>(got));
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
  // The writer closes before the commit, so a failure while finishing the header throws with the
  // destination untouched.
  writer.Close();
  out.Commit();
}

}  // namespace drixhost

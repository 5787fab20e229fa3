#pragma once
// Audio files through libsndfile: reading any format it knows (WAV with 16-, 24- or 32-bit PCM or 32-bit float
// samples, and the others it reads) into planar single-precision samples, and writing 32-bit float WAV so that
// nothing is ever left half-written at the destination.

#include <cstdint>
#include <string>
#include <vector>

#include "host/io/RenderSource.h"

namespace drixhost {

struct AudioFile {
  int32_t sampleRate = 0;
  std::vector<std::vector<float>> channels;  // planar; PCM read as -1 .. 1

  int32_t NumChannels() const { return static_cast<int32_t>(channels.size()); }
  int64_t NumFrames() const { return channels.empty() ? 0 : static_cast<int64_t>(channels[0].size()); }
};

// Throws HostError with one clear line: a file that is missing, unreadable, a folder, not an audio file, or
// shorter than its header says.
AudioFile ReadAudioFile(const std::string& path);

// host thread: all that source holds, in memory, at sampleRate. Throws what the source's reads throw.
AudioFile ReadWhole(RenderSource& source, int32_t sampleRate);

// Writes a 32-bit float WAV at the file's rate with the render's own writer (no time stamp in any chunk), through
// an OutputFile, so that on any failure the destination is left as it was. Throws HostError (a missing folder, a
// write that fails).
void WriteFloatWav(const std::string& path, const AudioFile& file);

}  // namespace drixhost

#pragma once
// The container and sample encoding of a rendered file: the container follows the file name's extension, the
// encoding the --bits and --float choice, or the container's default (float wherever it holds float).

#include <sndfile.h>

#include <cstdint>
#include <string>

namespace drixhost {

struct OutputFormat {
  int container = 0;  // libsndfile's major format (SF_FORMAT_WAV, SF_FORMAT_FLAC, ...)
  int32_t bits = 32;
  bool floatSamples = true;  // 32-bit float; otherwise PCM of bits bits

  // libsndfile's format word
  int SndfileFormat() const;
  // "24-bit PCM FLAC", for messages
  std::string Describe() const;
  // "FLAC"
  std::string ContainerName() const;
  // WAV and AIFF state their sizes in 32 bits, so that they hold at most 4 GiB
  bool HasThirtyTwoBitSizes() const { return container == SF_FORMAT_WAV || container == SF_FORMAT_AIFF; }
  // the writer writes WAV and FLAC strictly in order, so they can stream into a pipe
  bool CanStream() const { return container == SF_FORMAT_WAV || container == SF_FORMAT_FLAC; }
  // whether the container could hold float samples (FLAC cannot), whatever this encoding is
  bool ContainerHoldsFloat() const;
};

// host thread. bits: 0 (the container's default), 16, 24 or 32; floatSamples writes 32-bit float whatever bits says
// (the command line refuses both together). A name without an extension, standard output
// ("-") and devices such as /dev/null get WAV. Throws HostError naming the output: a folder, an extension that is no
// known container (with the list of those), or an encoding the container cannot hold.
OutputFormat ChooseOutputFormat(const std::string& path, int32_t bits, bool floatSamples);

}  // namespace drixhost

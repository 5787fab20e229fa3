#pragma once
// Where an audio file's own header says its audio data end: a short walk over the chunks of a RIFF/RIFX WAVE,
// RF64, AIFF/AIFC, Wave64 or CAF file, read with pread. libsndfile quietly shortens data that a header claims
// beyond the end of the file, so this is how a file cut short is told from a whole one. The walk reads only chunk
// headers into fixed buffers, visits a bounded number of them, and allocates nothing by what a size says.

#include <array>
#include <cstdint>
#include <optional>

namespace drixhost {

// Bytes that replace the placeholder of a 64-bit size field, so that libsndfile, which does not read such a
// placeholder to the end of the file, is shown the size the file holds.
struct HeaderPatch {
  uint64_t offset = 0;
  std::array<uint8_t, 8> bytes{};
};

struct StatedAudioData {
  enum class Size {
    Unknown,      // not a container walked here, no data chunk within the walk's bounds, or an unreadable header
    Placeholder,  // a size that pipe writers put where they cannot come back: the data run to the end of the file
    Stated,       // end holds where the header says the data end
  };
  Size size = Size::Unknown;
  uint64_t end = 0;                  // Stated: one past the data's last byte (saturates, never wraps)
  std::optional<HeaderPatch> patch;  // Placeholder: where libsndfile must be shown the size held

  // host thread. fd is a regular file of fileBytes bytes, read from offset 0; its offset is not moved.
  static StatedAudioData Read(int fd, uint64_t fileBytes);
};

}  // namespace drixhost

/*
 * Rewrites in place the chunks before the audio of a closed WAV or RF64 file, reading at most its
 * first 4096 bytes. RewrittenHeader copies the chunks in order and replaces an extensible float
 * fmt chunk by its first 16 bytes, with the tag set to IEEE float and a zero extension size. It
 * drops PEAK and PAD chunks. Any other layout gives an empty result, and the file is then not
 * written.
 */
#include "host/io/FloatWavHeader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/io/RiffChunks.h"
#include "host/protocol/HostError.h"

namespace drixhost {

namespace {

constexpr size_t kMostHeaderBytes = 4096;
constexpr uint16_t kExtensibleTag = 0xFFFE;
constexpr uint16_t kIeeeFloatTag = 0x0003;
constexpr size_t kPlainFormatBytes = 16;  // tag, channels, rate, bytes per second, block align, bits
constexpr size_t kExtensibleFormatBytes = 40;
// the extensible header's sub-format for IEEE float: tag 3 followed by the fixed GUID tail
constexpr uint8_t kIeeeFloatSubFormat[16] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool IsExtensibleFloat(const uint8_t* body, uint32_t size)
{
  // Only a 40-byte fmt body counts; the tag is read little-endian from its first two bytes, and
  // the sub-format sits at byte 24.
  return size == kExtensibleFormatBytes && (body[0] | body[1] << 8) == kExtensibleTag &&
         std::memcmp(body + 24, kIeeeFloatSubFormat, sizeof kIeeeFloatSubFormat) == 0;
}

// The chunks before the data, rewritten; empty when the header is not one to rewrite.
std::vector<uint8_t> RewrittenHeader(const std::vector<uint8_t>& header)
{
  if (header.size() < 12 || std::memcmp(header.data() + 8, "WAVE", 4) != 0) return {};
  if (std::memcmp(header.data(), "RIFF", 4) != 0 && std::memcmp(header.data(), "RF64", 4) != 0) return {};
  std::vector<uint8_t> out(header.begin(), header.begin() + 12);
  bool changed = false;
  size_t at = 12;
  while (at + 8 <= header.size()) {
    const uint8_t* id = header.data() + at;
    const uint32_t size = static_cast<uint32_t>(Little(id + 4, 4));
    if (std::memcmp(id, "data", 4) == 0) {
      // Nothing dropped or shortened means the header already has the wanted form, so nothing is
      // written.
      if (!changed) return {};
      // what the dropped chunks leave is one padding chunk, so the data begins where it did
      const size_t gap = at - out.size();
      if (gap == 0) return out;
      // A gap under 8 bytes cannot hold a chunk's own id and size, so the header is left alone.
      if (gap < 8) return {};
      const std::vector<uint8_t> zeros(gap - 8, 0);
      PutChunk(out, "PAD ", zeros.data(), static_cast<uint32_t>(zeros.size()));
      return out;
    }
    // Bodies are padded to an even length: a 21-byte chunk at 12 moves on to 12 + 8 + 21 + 1 = 42.
    const size_t next = at + 8 + size + size % 2;
    if (next > header.size()) return {};
    const uint8_t* body = id + 8;
    if (std::memcmp(id, "fmt ", 4) == 0 && IsExtensibleFloat(body, size)) {
      std::vector<uint8_t> plain(body, body + kPlainFormatBytes);
      plain[0] = kIeeeFloatTag;
      plain[1] = 0;
      plain.push_back(0);  // the extension's size: none
      plain.push_back(0);
      PutChunk(out, "fmt ", plain.data(), static_cast<uint32_t>(plain.size()));
      changed = true;
    } else if (std::memcmp(id, "PEAK", 4) == 0 || std::memcmp(id, "PAD ", 4) == 0) {
      changed = true;
    } else {
      PutChunk(out, reinterpret_cast<const char*>(id), body, size);
    }
    at = next;
  }
  // With no data chunk within the bytes read, the header is left as it was.
  return {};
}

}  // namespace

void RewriteFloatWavHeader(int descriptor, const std::string& name)
{
  std::vector<uint8_t> header(kMostHeaderBytes);
  const ssize_t got = pread(descriptor, header.data(), header.size(), 0);
  if (got < 0) throw HostError("cannot read back " + name + ": " + std::strerror(errno));
  // A file shorter than the buffer gives fewer bytes, and the walk looks only at what was read.
  header.resize(static_cast<size_t>(got));
  const std::vector<uint8_t> rewritten = RewrittenHeader(header);
  if (rewritten.empty()) return;
  if (pwrite(descriptor, rewritten.data(), rewritten.size(), 0) != static_cast<ssize_t>(rewritten.size())) {
    throw HostError("cannot write " + name + ": " + std::strerror(errno));
  }
}

}  // namespace drixhost

#include "host/io/WavAsRf64.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "host/io/RiffChunks.h"
#include "host/protocol/HostError.h"

namespace drixhost {

namespace {

constexpr uint32_t kSizeInDs64 = 0xFFFFFFFF;  // a 32-bit size that the ds64 chunk gives instead
constexpr size_t kDs64Bytes = 28;             // RIFF size, data size, sample count (64 bits each), table length
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kMoveBytes = size_t{1} << 20;

std::string Reason() { return std::strerror(errno); }

// false with errno set
bool ReadAt(int fd, uint8_t* bytes, size_t size, off_t offset)
{
  while (size > 0) {
    const ssize_t got = pread(fd, bytes, size, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) errno = EIO;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
    offset += got;
  }
  return true;
}

// false with errno set
bool WriteAt(int fd, const uint8_t* bytes, size_t size, off_t offset)
{
  while (size > 0) {
    const ssize_t put = pwrite(fd, bytes, size, offset);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<size_t>(put);
    offset += put;
  }
  return true;
}

// The chunks between "WAVE" and the data chunk, which ends the header: the filler chunks left out, the sample count
// of "fact" given to ds64. Nothing when the header is laid out otherwise.
std::optional<std::vector<uint8_t>> ChunksBeforeData(const std::vector<uint8_t>& header)
{
  if (header.size() < 12 || std::memcmp(header.data(), "RIFF", 4) != 0 ||
      std::memcmp(header.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  std::vector<uint8_t> chunks;
  for (size_t at = 12; at + kChunkHeaderBytes <= header.size();) {
    const uint8_t* id = header.data() + at;
    const uint32_t size = static_cast<uint32_t>(Little(id + 4, 4));
    if (std::memcmp(id, "data", 4) == 0) {
      if (at + kChunkHeaderBytes != header.size()) return std::nullopt;
      return chunks;
    }
    const size_t next = at + kChunkHeaderBytes + size + size % 2;
    if (next > header.size()) return std::nullopt;
    std::vector<uint8_t> body(id + kChunkHeaderBytes, id + kChunkHeaderBytes + size);
    if (std::memcmp(id, "fact", 4) == 0 && size >= 4) std::fill(body.begin(), body.begin() + 4, 0xFF);
    if (std::memcmp(id, "PAD ", 4) != 0 && std::memcmp(id, "JUNK", 4) != 0) {
      PutChunk(chunks, reinterpret_cast<const char*>(id), body.data(), size);
    }
    at = next;
  }
  return std::nullopt;
}

// Moves bytes bytes from from on to to (> from), the last ones first so that none is overwritten before it moves.
void MoveOn(int fd, off_t from, off_t to, off_t bytes, const std::string& name)
{
  std::vector<uint8_t> buffer(kMoveBytes);
  for (off_t left = bytes; left > 0;) {
    const size_t count = static_cast<size_t>(std::min<off_t>(left, kMoveBytes));
    left -= static_cast<off_t>(count);
    if (!ReadAt(fd, buffer.data(), count, from + left)) throw HostError("cannot read back " + name + ": " + Reason());
    if (!WriteAt(fd, buffer.data(), count, to + left)) throw HostError("cannot write " + name + ": " + Reason());
  }
}

}  // namespace

void RewriteWavAsRf64(int descriptor, int64_t dataOffset, uint64_t dataBytes, uint64_t frames, const std::string& name)
{
  std::vector<uint8_t> header(static_cast<size_t>(dataOffset));
  struct stat status {};
  if (!ReadAt(descriptor, header.data(), header.size(), 0) || fstat(descriptor, &status) != 0) {
    throw HostError("cannot read back " + name + ": " + Reason());
  }
  const std::optional<std::vector<uint8_t>> chunks = ChunksBeforeData(header);
  if (!chunks) throw HostError("cannot write " + name + " as RF64: its WAV header is laid out otherwise than expected");

  // The data stays where it is when the new header fits before it, with a filler chunk for what it leaves.
  const off_t oldOffset = static_cast<off_t>(dataOffset);
  const off_t needed = static_cast<off_t>(12 + kChunkHeaderBytes + kDs64Bytes + chunks->size() + kChunkHeaderBytes);
  off_t newOffset = needed;
  if (needed == oldOffset || needed + static_cast<off_t>(kChunkHeaderBytes) <= oldOffset) {
    newOffset = oldOffset;
  } else if (needed < oldOffset) {
    newOffset = needed + static_cast<off_t>(kChunkHeaderBytes);  // an empty filler chunk
  }
  const off_t tailBytes = status.st_size - oldOffset;  // the data, its padding byte and whatever follows
  const uint64_t fileBytes = static_cast<uint64_t>(newOffset + tailBytes);

  std::vector<uint8_t> out{'R', 'F', '6', '4'};
  PutLittle(out, kSizeInDs64, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'd', 's', '6', '4'});
  PutLittle(out, kDs64Bytes, 4);
  PutLittle(out, fileBytes - 8, 8);
  PutLittle(out, dataBytes, 8);
  PutLittle(out, frames, 8);
  PutLittle(out, 0, 4);  // no table of further sizes
  out.insert(out.end(), chunks->begin(), chunks->end());
  if (newOffset > needed) {
    const std::vector<uint8_t> zeros(static_cast<size_t>(newOffset - needed) - kChunkHeaderBytes, 0);
    PutChunk(out, "PAD ", zeros.data(), static_cast<uint32_t>(zeros.size()));
  }
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLittle(out, kSizeInDs64, 4);

  if (newOffset > oldOffset) MoveOn(descriptor, oldOffset, newOffset, tailBytes, name);
  if (!WriteAt(descriptor, out.data(), out.size(), 0)) throw HostError("cannot write " + name + ": " + Reason());
}

}  // namespace drixhost

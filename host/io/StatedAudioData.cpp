#include "host/io/StatedAudioData.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include "host/io/RiffChunks.h"

namespace drixhost {

namespace {

// Far more chunks than a real header holds before its audio; a header past them keeps libsndfile's own count.
constexpr int kMaxChunks = 16384;
constexpr uint64_t kAllOnes = ~uint64_t{0};

// A 32-bit size that pipe writers put in a header: 0xFFFFFFFF, or one just under 2 GiB (sox writes 0x7FFFF000
// into a WAV and 0x7F000008 into an AIFF, rounded down to whole frames).
bool IsPlaceholder32(uint64_t size) { return size == 0xFFFFFFFFu || (size >= 0x7F000000u && size < 0x80000000u); }

uint64_t SaturatingAdd(uint64_t a, uint64_t b) { return a > kAllOnes - b ? kAllOnes : a + b; }

uint64_t Big(const uint8_t* bytes, int count)
{
  uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

bool Is(const uint8_t* bytes, const char* id) { return std::memcmp(bytes, id, std::strlen(id)) == 0; }

// The file's bytes at an offset, all of them inside the file, or nothing.
class HeaderReader {
public:
  HeaderReader(int fd, uint64_t fileBytes) : mFd(fd), mFileBytes(fileBytes) {}

  uint64_t FileBytes() const { return mFileBytes; }

  bool Read(uint64_t offset, uint8_t* buffer, size_t bytes) const
  {
    if (offset > mFileBytes || bytes > mFileBytes - offset) return false;
    size_t done = 0;
    while (done < bytes) {
      const ssize_t got = pread(mFd, buffer + done, bytes - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<size_t>(got);
    }
    return true;
  }

private:
  int mFd;
  uint64_t mFileBytes;
};

StatedAudioData Stated(uint64_t start, uint64_t bytes)
{
  return {StatedAudioData::Size::Stated, SaturatingAdd(start, bytes), std::nullopt};
}

StatedAudioData Placeholder(std::optional<HeaderPatch> patch = std::nullopt)
{
  return {StatedAudioData::Size::Placeholder, 0, patch};
}

HeaderPatch SizePatch(uint64_t offset, uint64_t value, bool bigEndian)
{
  HeaderPatch patch{offset, {}};
  for (int i = 0; i < 8; ++i) patch.bytes[static_cast<size_t>(bigEndian ? 7 - i : i)] = (value >> (8 * i)) & 0xFF;
  return patch;
}

// What a container's walk makes of one chunk header: the answer, once the chunk is the data's or cannot be
// passed, or where the next chunk begins.
struct ChunkStep {
  std::optional<StatedAudioData> answer;
  uint64_t next = 0;
};

ChunkStep Answer(const StatedAudioData& answer) { return {answer, 0}; }
ChunkStep Next(uint64_t offset) { return {std::nullopt, offset}; }
ChunkStep GiveUp() { return Answer({}); }

// The chunk headers of kHeaderBytes each from offset on, at most kMaxChunks of them, each handed to step.
template <size_t kHeaderBytes, typename Step>
StatedAudioData WalkChunks(const HeaderReader& header, uint64_t offset, Step step)
{
  for (int i = 0; i < kMaxChunks; ++i) {
    uint8_t chunk[kHeaderBytes];
    if (!header.Read(offset, chunk, kHeaderBytes)) return {};
    const ChunkStep taken = step(chunk, offset);
    if (taken.answer) return *taken.answer;
    offset = taken.next;
  }
  return {};
}

// RIFF, RIFX and RF64 WAVE: 8-byte chunk headers with 32-bit sizes (big-endian in RIFX), chunks padded to even
// sizes. RF64's first chunk, ds64, holds the data's 64-bit size, which counts when the data chunk's is 0xFFFFFFFF.
StatedAudioData WalkRiff(const HeaderReader& header, const uint8_t* head)
{
  const bool bigEndian = Is(head, "RIFX");
  const bool rf64 = Is(head, "RF64");
  bool first = true;
  uint64_t ds64DataField = 0;
  uint64_t ds64Data = 0;
  return WalkChunks<8>(header, 12, [&](const uint8_t* chunk, uint64_t offset) {
    const uint64_t size = bigEndian ? Big(chunk + 4, 4) : Little(chunk + 4, 4);
    if (rf64 && std::exchange(first, false)) {
      // the RIFF size first, then the data size
      uint8_t sizes[16];
      if (!Is(chunk, "ds64") || size < 28 || !header.Read(offset + 8, sizes, sizeof sizes)) return GiveUp();
      ds64DataField = offset + 16;
      ds64Data = Little(sizes + 8, 8);
    }
    if (Is(chunk, "data")) {
      const uint64_t start = offset + 8;
      if (!rf64 || size != 0xFFFFFFFFu) return Answer(IsPlaceholder32(size) ? Placeholder() : Stated(start, size));
      // a streaming writer leaves ds64's data size 0, and libsndfile then reads no frame at all
      if (ds64Data == 0 || ds64Data == kAllOnes)
        return Answer(Placeholder(SizePatch(ds64DataField, header.FileBytes() - start, false)));
      return Answer(Stated(start, ds64Data));
    }
    if (size == 0xFFFFFFFFu) return GiveUp();  // a chunk whose size only RF64's table holds
    return Next(SaturatingAdd(offset, 8 + size + (size & 1)));
  });
}

// AIFF and AIFC: big-endian 8-byte chunk headers, chunks padded to even sizes; the SSND chunk's size counts the
// offset and block-size fields before the samples.
StatedAudioData WalkAiff(const HeaderReader& header)
{
  return WalkChunks<8>(header, 12, [](const uint8_t* chunk, uint64_t offset) {
    const uint64_t size = Big(chunk + 4, 4);
    if (Is(chunk, "SSND")) return Answer(IsPlaceholder32(size) ? Placeholder() : Stated(offset + 8, size));
    return Next(SaturatingAdd(offset, 8 + size + (size & 1)));
  });
}

constexpr uint8_t kW64Riff[16] = {'r',  'i',  'f',  'f',  0x2E, 0x91, 0xCF, 0x11,
                                  0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};
constexpr uint8_t kW64Wave[16] = {'w',  'a',  'v',  'e',  0xF3, 0xAC, 0xD3, 0x11,
                                  0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
constexpr uint8_t kW64Data[16] = {'d',  'a',  't',  'a',  0xF3, 0xAC, 0xD3, 0x11,
                                  0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
constexpr size_t kW64ChunkHeader = 24;

// Wave64: 16-byte chunk GUIDs and 64-bit little-endian sizes that count the chunk's own 24-byte header, chunks
// aligned to 8 bytes.
StatedAudioData WalkW64(const HeaderReader& header)
{
  return WalkChunks<kW64ChunkHeader>(header, 40, [](const uint8_t* chunk, uint64_t offset) {
    const uint64_t size = Little(chunk + 16, 8);
    const bool data = std::memcmp(chunk, kW64Data, sizeof kW64Data) == 0;
    if (data && size == kAllOnes) return Answer(Placeholder());
    if (size < kW64ChunkHeader) return GiveUp();
    if (data) return Answer(Stated(offset + kW64ChunkHeader, size - kW64ChunkHeader));
    return Next(SaturatingAdd(offset, SaturatingAdd(size, 7) & ~uint64_t{7}));
  });
}

// CAF: big-endian 12-byte chunk headers with signed 64-bit sizes. The data chunk's size counts a 32-bit edit
// count before the samples; -1 says that the data run to the end of the file, which libsndfile takes for a
// malformed file.
StatedAudioData WalkCaf(const HeaderReader& header)
{
  return WalkChunks<12>(header, 8, [&header](const uint8_t* chunk, uint64_t offset) {
    const uint64_t size = Big(chunk + 4, 8);
    const uint64_t body = offset + 12;
    if (Is(chunk, "data")) {
      if (size == kAllOnes) return Answer(Placeholder(SizePatch(offset + 4, header.FileBytes() - body, true)));
      return Answer(Stated(body, size));
    }
    if (size > kAllOnes / 2) return GiveUp();
    return Next(SaturatingAdd(body, size));
  });
}

}  // namespace

StatedAudioData StatedAudioData::Read(int fd, uint64_t fileBytes)
{
  const HeaderReader header(fd, fileBytes);
  uint8_t head[40];
  if (!header.Read(0, head, 12)) return {};
  if ((Is(head, "RIFF") || Is(head, "RIFX") || Is(head, "RF64")) && Is(head + 8, "WAVE")) return WalkRiff(header, head);
  if (Is(head, "FORM") && (Is(head + 8, "AIFF") || Is(head + 8, "AIFC"))) return WalkAiff(header);
  if (Is(head, "caff") && Big(head + 4, 2) == 1) return WalkCaf(header);
  if (header.Read(0, head, sizeof head) && std::memcmp(head, kW64Riff, sizeof kW64Riff) == 0 &&
      std::memcmp(head + 24, kW64Wave, sizeof kW64Wave) == 0)
    return WalkW64(header);
  return {};
}

}  // namespace drixhost

/*
 * Writes a WAV strictly front to back through OutputFile. The constructor builds the whole header
 * once and writes it. WriteFloat and WritePcm encode interleaved samples little-endian into the
 * reused mBytes buffer and count frames. Close must come last: it adds the data's padding byte and
 * checks the frames written against any length the header stated.
 */
#include "host/io/WavStream.h"

#include <bit>
#include <cstring>
#include <string>

#include "host/io/OutputFile.h"
#include "host/io/RiffChunks.h"
#include "host/protocol/HostError.h"

namespace drixhost {

namespace {

constexpr uint32_t kUntilTheEnd = 0xFFFFFFFFu;  // a size that pipe writers put where they cannot know it
constexpr uint32_t kPcmTag = 1;
constexpr uint32_t kIeeeFloatTag = 3;
// A file's float header is libsndfile's extensible one rewritten in place, so its data begins where that one's
// did: after the 40-byte fmt chunk, the fact chunk and a peak chunk of 8 bytes and 8 more per channel.
constexpr uint64_t kFloatDataOffsetBeforeChannels = 12 + 48 + 12 + 16 + 8;
constexpr uint64_t kFloatDataOffsetPerChannel = 8;

}  // namespace

WavStream::WavStream(OutputFile& out, const OutputFormat& format, int32_t sampleRate, int32_t numChannels,
                     int64_t expectedFrames)
  : mOut(out), mBytesPerSample(format.bits / 8), mNumChannels(numChannels)
{
  // Example: 24-bit stereo gives 3 * 2 = 6 bytes per frame.
  const uint32_t blockAlign = static_cast<uint32_t>(mBytesPerSample * numChannels);
  std::vector<uint8_t> fmt;
  PutLittle(fmt, format.floatSamples ? kIeeeFloatTag : kPcmTag, 2);
  PutLittle(fmt, static_cast<uint32_t>(numChannels), 2);
  PutLittle(fmt, static_cast<uint32_t>(sampleRate), 4);
  PutLittle(fmt, static_cast<uint32_t>(sampleRate) * blockAlign, 4);
  PutLittle(fmt, blockAlign, 2);
  PutLittle(fmt, static_cast<uint32_t>(format.bits), 2);
  // The float fmt body carries a 2-byte extension size after the 16 bytes a PCM body has.
  if (format.floatSamples) PutLittle(fmt, 0, 2);  // the extension's size: none
  std::vector<uint8_t> chunks;
  PutChunk(chunks, "fmt ", fmt.data(), static_cast<uint32_t>(fmt.size()));
  // For float with 2 channels, 12 + 48 + 12 + 16 + 8 + 8 * 2 = 112. For PCM, the data follows the
  // 12-byte RIFF header, the fmt chunk and the 8-byte data chunk header.
  const uint64_t dataOffset = format.floatSamples
                                  ? kFloatDataOffsetBeforeChannels + kFloatDataOffsetPerChannel * numChannels
                                  : 12 + chunks.size() + 8;

  // the sizes of a file, where the 32-bit fields hold them
  const uint64_t dataBytes = static_cast<uint64_t>(expectedFrames) * blockAlign;
  // dataBytes is used only once the first two tests pass, and they bound it to 32 bits. Example:
  // at 16-bit stereo, at most 0xFFFFFFFF / 4 = 1073741823 frames. The RIFF size, including the
  // padding byte, must also fit.
  const bool stated = expectedFrames >= 0 && static_cast<uint64_t>(expectedFrames) <= kUntilTheEnd / blockAlign &&
                      dataOffset - 8 + dataBytes + dataBytes % 2 <= kUntilTheEnd;
  if (stated) mStatedFrames = expectedFrames;
  if (format.floatSamples) {
    std::vector<uint8_t> frames;
    PutLittle(frames, stated ? static_cast<uint32_t>(expectedFrames) : kUntilTheEnd, 4);
    PutChunk(chunks, "fact", frames.data(), 4);
    // The PAD chunk fills whatever lies between the chunks so far and the data chunk header, so
    // that the data begins exactly at dataOffset.
    const std::vector<uint8_t> padding(dataOffset - 12 - chunks.size() - 8 - 8, 0);
    PutChunk(chunks, "PAD ", padding.data(), static_cast<uint32_t>(padding.size()));
  }
  std::vector<uint8_t> header{'R', 'I', 'F', 'F'};
  // The RIFF size counts every byte after its own first 8, including the padding byte that Close
  // adds.
  PutLittle(header, stated ? dataOffset - 8 + dataBytes + dataBytes % 2 : kUntilTheEnd, 4);
  header.insert(header.end(), {'W', 'A', 'V', 'E'});
  header.insert(header.end(), chunks.begin(), chunks.end());
  header.insert(header.end(), {'d', 'a', 't', 'a'});
  PutLittle(header, stated ? dataBytes : kUntilTheEnd, 4);
  mOut.Write(header.data(), header.size());
}

void WavStream::WriteFloat(const float* interleaved, int64_t frames)
{
  const size_t samples = static_cast<size_t>(frames * mNumChannels);
  // mBytes only grows, so a smaller write reuses the larger buffer.
  mBytes.resize(std::max(mBytes.size(), samples * 4));
  uint8_t* out = mBytes.data();
  for (size_t i = 0; i < samples; ++i) {
    const uint32_t bits = std::bit_cast<uint32_t>(interleaved[i]);
    for (int b = 0; b < 4; ++b) *out++ = static_cast<uint8_t>(bits >> (8 * b));
  }
  mFramesWritten += frames;
  Send(samples * 4);
}

void WavStream::WritePcm(const int32_t* interleaved, int64_t frames)
{
  const size_t samples = static_cast<size_t>(frames * mNumChannels);
  const size_t bytesPerSample = static_cast<size_t>(mBytesPerSample);
  mBytes.resize(std::max(mBytes.size(), samples * bytesPerSample));
  uint8_t* out = mBytes.data();
  // The cast to uint32_t makes the shift logical. Example: for 24 bits the shift is 8, which keeps
  // the top 24 bits, sign bit included, as the code.
  const int shift = 32 - 8 * mBytesPerSample;  // the code's own bits, lowest byte first
  for (size_t i = 0; i < samples; ++i) {
    const uint32_t code = static_cast<uint32_t>(interleaved[i]) >> shift;
    for (size_t b = 0; b < bytesPerSample; ++b) *out++ = static_cast<uint8_t>(code >> (8 * b));
  }
  mFramesWritten += frames;
  Send(samples * bytesPerSample);
}

void WavStream::Close()
{
  const uint64_t dataBytes = static_cast<uint64_t>(mFramesWritten) * static_cast<uint64_t>(mBytesPerSample) *
                             static_cast<uint64_t>(mNumChannels);
  // Example: 24-bit mono, 5 frames makes 15 bytes and one padding byte, as the header's sizes
  // counted.
  if (dataBytes % 2) {
    const uint8_t padding = 0;
    mOut.Write(&padding, 1);
  }
  // A header that stated no length (mStatedFrames -1) is never checked.
  if (mStatedFrames >= 0 && mFramesWritten != mStatedFrames) {
    throw HostError("cannot write " + mOut.NameInErrors() + ": its header states " + std::to_string(mStatedFrames) +
                    " frames, and the render made " + std::to_string(mFramesWritten));
  }
}

void WavStream::Send(size_t size) { mOut.Write(mBytes.data(), size); }

}  // namespace drixhost

#pragma once
// A WAV written strictly in order, for an output that cannot seek back to its header (a pipe, FIFO, socket or a
// device such as /dev/null). The header is the one a file of the same audio ends up with, sizes included, when the
// length is known before the first frame and the sizes hold it; otherwise it carries the sizes that pipe writers
// use, 0xFFFFFFFF, which say "until the end". So a stream of known length has the bytes of the same render into a
// file.

#include <cstdint>
#include <vector>

#include "host/io/OutputFormat.h"

namespace drixhost {

class OutputFile;

class WavStream {
public:
  // host thread: writes the header. expectedFrames: the frames to come, or -1 when not known. Throws HostError.
  WavStream(OutputFile& out, const OutputFormat& format, int32_t sampleRate, int32_t numChannels,
            int64_t expectedFrames);

  // host thread: interleaved frames, in the format's encoding: float samples, or the PCM codes left-aligned in
  // 32 bits as PcmQuantizer makes them. Throws HostError.
  void WriteFloat(const float* interleaved, int64_t frames);
  void WritePcm(const int32_t* interleaved, int64_t frames);
  // host thread: the data's padding byte. Throws HostError when the frames are not those the header states.
  void Close();

private:
  // sends the bytes encoded into mBytes
  void Send(size_t size);

  OutputFile& mOut;
  const int32_t mBytesPerSample;
  const int32_t mNumChannels;
  int64_t mStatedFrames = -1;  // -1: the header states no length
  int64_t mFramesWritten = 0;
  std::vector<uint8_t> mBytes;  // one write's worth, grown to the largest
};

}  // namespace drixhost

#pragma once
// A rendered file written block by block through libsndfile into an OutputFile's descriptor, in the container and
// encoding an OutputFormat names. No chunk carries a time stamp, so the same samples give the same bytes. A WAV
// whose data passes what its 32-bit sizes hold (4 GiB) becomes RF64; an AIFF cannot, and is refused. Into an
// output that streams, a WAV goes out through WavStream and a FLAC through libsndfile as it is encoded.

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/io/OutputFormat.h"
#include "host/io/PcmQuantizer.h"
#include "host/io/RenderSink.h"
#include "host/io/SndfileDescriptorIo.h"
#include "host/io/WavStream.h"

namespace drixhost {

class OutputFile;

class AudioFileWriter : public RenderSink {
public:
  // host thread: starts the file in out. expectedFrames: the frames to come, or -1 when not known; a WAV known to
  // pass 4 GiB is RF64 from the start. Throws HostError naming the output: libsndfile refuses the format, or an
  // AIFF would pass 4 GiB.
  AudioFileWriter(OutputFile& out, const OutputFormat& format, int32_t sampleRate, int32_t numChannels,
                  int64_t expectedFrames = -1);
  ~AudioFileWriter() override;
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // host thread. Throws HostError when the write fails (a full disk, for example), or an AIFF would pass 4 GiB.
  void Write(const float* const* channels, int64_t frames) override;
  // host thread: completes the file (FLAC writes its last frames here); the OutputFile can then be committed.
  // Throws HostError.
  void Close();

  // samples a PCM output clipped (0 for float)
  int64_t ClippedSamples() const { return mQuantizer ? mQuantizer->Clipped() : 0; }
  // a WAV that holds more than 4 GiB of audio, and so is RF64
  bool WrittenAsRf64() const { return mAsRf64; }

private:
  struct CloseSndfile {
    void operator()(SNDFILE* file) const { sf_close(file); }
  };

  // opens the file in libsndfile's format word, and finds where its data begins
  void Open(int sndfileFormat);
  // whether the data of a 32-bit container holds dataBytes more bytes (its padding byte included)
  bool Holds(uint64_t dataBytes) const { return dataBytes + dataBytes % 2 <= mMostDataBytes; }
  // throws: the audio does not fit the container; expectedBytes 0 when not known
  [[noreturn]] void FailTooLong(double expectedBytes) const;
  // throws: why the output cannot be written, in the words of the descriptor's failure or else libsndfile's
  [[noreturn]] void Fail(const std::string& what, const std::string& libraryText) const;

  OutputFile& mOut;
  const OutputFormat mFormat;
  const int32_t mSampleRate;
  const int32_t mNumChannels;
  const uint64_t mBytesPerFrame;
  SndfileDescriptorIo mIo;
  std::unique_ptr<SNDFILE, CloseSndfile> mFile;  // or:
  std::optional<WavStream> mStream;
  int64_t mDataOffset = 0;
  uint64_t mMostDataBytes = UINT64_MAX;  // what the container's sizes hold
  uint64_t mDataBytes = 0;
  int64_t mFramesWritten = 0;
  bool mAsRf64 = false;
  std::optional<PcmQuantizer> mQuantizer;  // PCM only
  std::vector<float> mFloatFrames;         // one write's worth, interleaved, sized once
  std::vector<int32_t> mPcmFrames;
};

}  // namespace drixhost

#pragma once
// A rendered file written block by block through libsndfile into an OutputFile's descriptor, in the container and
// encoding an OutputFormat names. No chunk carries a time stamp, so the same samples give the same bytes.

#include <sndfile.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/OutputFormat.h"
#include "host/PcmQuantizer.h"
#include "host/RenderSink.h"
#include "host/SndfileDescriptorIo.h"

namespace drixhost {

class OutputFile;

class AudioFileWriter : public RenderSink {
public:
  // host thread: starts the file in out. Throws HostError naming the output when libsndfile refuses the format.
  AudioFileWriter(OutputFile& out, const OutputFormat& format, int32_t sampleRate, int32_t numChannels);
  ~AudioFileWriter() override;
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // host thread. Throws HostError when the write fails (a full disk, for example).
  void Write(const float* const* channels, int64_t frames) override;
  // host thread: completes the file (FLAC writes its last frames here); the OutputFile can then be committed.
  // Throws HostError.
  void Close();

  // samples a PCM output clipped (0 for float)
  int64_t ClippedSamples() const { return mQuantizer ? mQuantizer->Clipped() : 0; }

private:
  // throws: why the output cannot be written, in the words of the descriptor's failure or else libsndfile's
  [[noreturn]] void Fail(const std::string& what, const std::string& libraryText) const;

  OutputFile& mOut;
  SndfileDescriptorIo mIo;
  SNDFILE* mFile = nullptr;
  int32_t mNumChannels;
  bool mRewriteHeader;          // a float WAV or RF64 header, rewritten once complete
  bool mHeaderWithFirstFrames;  // FLAC: libsndfile writes the header along with the first frames
  int64_t mFramesWritten = 0;
  std::optional<PcmQuantizer> mQuantizer;  // PCM only
  std::vector<float> mFloatFrames;         // one write's worth, interleaved, sized once
  std::vector<int32_t> mPcmFrames;
};

}  // namespace drixhost

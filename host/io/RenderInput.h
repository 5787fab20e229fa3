#pragma once
// The audio drix-host renders or loops in the editor: an audio file with one or two channels at 44100 to 192000 Hz
// and only finite samples. Both commands read through this one class, so both refuse the same files.

#include <cstdint>
#include <string>
#include <vector>

#include "host/io/AudioFile.h"
#include "host/io/AudioFileReader.h"
#include "host/io/RenderSource.h"

namespace drixhost {

class RenderInput : public RenderSource {
public:
  static constexpr int32_t kMinSampleRate = 44100;
  static constexpr int32_t kMaxSampleRate = 192000;

  // host thread. Throws HostError with one line naming the file: what AudioFileReader refuses, a channel count
  // other than 1 or 2, a sample rate out of range.
  explicit RenderInput(const std::string& path);

  const std::string& Name() const { return mReader.Name(); }
  int32_t SampleRate() const { return mReader.SampleRate(); }
  int32_t NumChannels() const override { return mReader.NumChannels(); }
  int64_t FrameHint() const override { return mReader.FrameHint(); }
  // host thread. Throws HostError naming the channel and frame of the first sample that is not a finite number,
  // as well as the reader's errors.
  int64_t Read(float* const* channels, int64_t frames) override;

private:
  // mBlock's first frames: throws HostError naming the first sample in the file's order that is not finite
  void CheckFinite(int64_t frames) const;

  AudioFileReader mReader;
  std::vector<float*> mBlock;  // where the block being read goes, one pointer per channel
  int64_t mPosition = 0;       // frames delivered so far
};

// host thread: the whole of path in memory, read through RenderInput's checks (the editor loops it).
AudioFile ReadRenderInput(const std::string& path);

}  // namespace drixhost

#include "host/io/RenderInput.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "host/protocol/HostError.h"

namespace drixhost {

RenderInput::RenderInput(const std::string& path) : mReader(path)
{
  const int32_t channels = mReader.NumChannels();
  if (channels != 1 && channels != 2) {
    throw HostError(Name() + " has " + std::to_string(channels) +
                    " channels; only 1 (mono) or 2 (stereo) can be rendered");
  }
  if (SampleRate() < kMinSampleRate || SampleRate() > kMaxSampleRate) {
    throw HostError(Name() + " runs at " + std::to_string(SampleRate()) +
                    " Hz; the sample rate must lie between 44100 and 192000 Hz");
  }
  mBlock.resize(static_cast<size_t>(channels));
}

int64_t RenderInput::Read(float* const* channels, int64_t frames)
{
  int64_t done = 0;
  while (done < frames) {
    // a block at a time, so that a bad sample is named before anything after it is read
    const int64_t wanted = std::min(AudioFileReader::kBlockFrames, frames - done);
    for (size_t c = 0; c < mBlock.size(); ++c) mBlock[c] = channels[c] + done;
    const int64_t got = mReader.Read(mBlock.data(), wanted);
    CheckFinite(got);
    done += got;
    mPosition += got;
    if (got < wanted) break;
  }
  return done;
}

void RenderInput::CheckFinite(int64_t frames) const
{
  // a test that stays branch-free over the block; the sample is looked for only when there is one
  bool allFinite = true;
  for (const float* channel : mBlock) {
    for (int64_t i = 0; i < frames; ++i) allFinite &= std::fabs(channel[i]) <= FLT_MAX;
  }
  if (allFinite) return;
  // the earliest frame that holds one, and on it the first channel
  int64_t frame = frames;
  size_t channel = 0;
  for (size_t c = 0; c < mBlock.size(); ++c) {
    const float* bad = std::find_if(mBlock[c], mBlock[c] + frame, [](float v) { return !std::isfinite(v); });
    if (bad != mBlock[c] + frame) {
      frame = bad - mBlock[c];
      channel = c;
    }
  }
  throw HostError(Name() + " holds a sample that is not a finite number (channel " + std::to_string(channel + 1) +
                  ", frame " + std::to_string(mPosition + frame) + ")");
}

AudioFile ReadRenderInput(const std::string& path)
{
  RenderInput input(path);
  return ReadWhole(input, input.SampleRate());
}

}  // namespace drixhost

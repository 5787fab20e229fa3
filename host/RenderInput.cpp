/*
 * Reads a mono or stereo input file for rendering and rejects other channel counts, sample rates
 * outside the allowed range and any non-finite sample. Read pulls at most 4096 interleaved frames
 * at a time into a buffer sized once in the constructor, then splits them into the caller's planar
 * channels. ReadRenderInput grows its planar vectors block by block until a short read marks the
 * end of the file.
 */
#include "host/RenderInput.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "host/HostError.h"

namespace drixhost {

namespace {

constexpr int64_t kReadFrames = 4096;

}  // namespace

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
  mInterleaved.resize(static_cast<size_t>(kReadFrames * channels));
}

int64_t RenderInput::Read(float* const* channels, int64_t frames)
{
  const int64_t numChannels = NumChannels();
  int64_t done = 0;
  while (done < frames) {
    const int64_t wanted = std::min(kReadFrames, frames - done);
    const int64_t got = mReader.Read(mInterleaved.data(), wanted);
    // a test that stays branch-free over the block; the sample is looked for only when there is one
    bool allFinite = true;
    // A NaN fails the comparison and an infinity exceeds FLT_MAX, so either one clears allFinite.
    for (int64_t i = 0; i < got * numChannels; ++i)
      allFinite &= std::fabs(mInterleaved[static_cast<size_t>(i)]) <= FLT_MAX;
    if (!allFinite) {
      const auto bad = std::find_if(mInterleaved.begin(), mInterleaved.begin() + got * numChannels,
                                    [](float v) { return !std::isfinite(v); });
      const int64_t at = bad - mInterleaved.begin();
      throw HostError(Name() + " holds a sample that is not a finite number (channel " +
                      std::to_string(at % numChannels + 1) + ", frame " + std::to_string(mPosition + at / numChannels) +
                      ")");
    }
    for (int64_t c = 0; c < numChannels; ++c) {
      float* out = channels[c] + done;
      const float* in = mInterleaved.data() + c;
      for (int64_t i = 0; i < got; ++i) out[i] = in[i * numChannels];
    }
    done += got;
    mPosition += got;
    // A short read means the file has ended, so the caller gets fewer frames than it asked for.
    if (got < wanted) break;
  }
  return done;
}

AudioFile ReadRenderInput(const std::string& path)
{
  RenderInput input(path);
  AudioFile audio;
  audio.sampleRate = input.SampleRate();
  audio.channels.assign(static_cast<size_t>(input.NumChannels()), {});
  std::vector<float*> pointers(audio.channels.size());
  // got starts at 4096, so the loop runs at least once, and it continues only while a full block
  // came back; an empty file gives empty channels. channels[0] exists because the constructor
  // accepts only 1 or 2 channels.
  for (int64_t got = kReadFrames; got == kReadFrames;) {
    const size_t at = audio.channels[0].size();
    for (size_t c = 0; c < audio.channels.size(); ++c) {
      audio.channels[c].resize(at + kReadFrames);
      pointers[c] = audio.channels[c].data() + at;
    }
    got = input.Read(pointers.data(), kReadFrames);
    for (auto& channel : audio.channels) channel.resize(at + static_cast<size_t>(got));
  }
  return audio;
}

}  // namespace drixhost

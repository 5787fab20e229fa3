/*
 * Adapts in-memory planar audio to RenderStream. The source copies from the input vectors by
 * position, and the sink appends each written block to the output vectors, so RenderOffline is
 * RenderStream with the whole input and output held in memory.
 */
#include "host/render/OfflineRender.h"

#include <algorithm>

namespace drixhost {

namespace {

class MemorySource : public RenderSource {
public:
  explicit MemorySource(const PlanarAudio& audio) : mAudio(audio) {}

  int32_t NumChannels() const override { return static_cast<int32_t>(mAudio.size()); }
  int64_t FrameHint() const override { return Length(); }
  int64_t Read(float* const* channels, int64_t frames) override
  {
    // Clamped to what remains: 10000 frames read 4096 at a time give 4096, 4096, 1808 and then 0,
    // and a short read ends the source.
    const int64_t count = std::min(frames, Length() - mPosition);
    for (size_t c = 0; c < mAudio.size(); ++c) {
      std::copy_n(mAudio[c].begin() + mPosition, count, channels[c]);
    }
    mPosition += count;
    return count;
  }

private:
  // Channel 0 gives the length of every channel.
  int64_t Length() const { return mAudio.empty() ? 0 : static_cast<int64_t>(mAudio[0].size()); }

  const PlanarAudio& mAudio;
  int64_t mPosition = 0;
};

class MemorySink : public RenderSink {
public:
  MemorySink(PlanarAudio& audio, int64_t expectedFrames) : mAudio(audio)
  {
    // Reserving the input length avoids most reallocation when output roughly matches input.
    for (auto& channel : mAudio) channel.reserve(static_cast<size_t>(expectedFrames));
  }

  void Write(const float* const* channels, int64_t frames) override
  {
    for (size_t c = 0; c < mAudio.size(); ++c) mAudio[c].insert(mAudio[c].end(), channels[c], channels[c] + frames);
  }

private:
  PlanarAudio& mAudio;
};

}  // namespace

RenderResult RenderOffline(PluginInstance& instance, const PlanarAudio& input, const RenderOptions& options)
{
  MemorySource source(input);
  RenderResult result;
  // One empty vector per output channel, which the sink then appends to.
  result.output.assign(static_cast<size_t>(instance.NumOutputChannels()), {});
  MemorySink sink(result.output, source.FrameHint());
  // Only the latency is kept; the frame counts from the stream are dropped.
  result.latency = RenderStream(instance, source, sink, options).latency;
  return result;
}

}  // namespace drixhost

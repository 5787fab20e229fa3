/*
 * Renders a whole planar input through one instance in two passes on the audio thread. The first
 * pass renders one block alone, so the instance's latency is known; the second renders the rest,
 * with the buffers padded by that latency when compensation is on. Meanwhile the host thread pumps
 * the instance each time a 20 ms wait ends with the render unfinished, and it reports progress
 * from an atomic frame counter that the audio thread advances. The result is the output with its
 * first latency frames cut off.
 */
#include "host/OfflineRender.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "host/AudioThread.h"
#include "host/HostError.h"

namespace drixhost {

namespace {

constexpr std::chrono::milliseconds kPumpPeriod{20};

// Buffers the audio thread renders between: the whole input and output, planar.
struct RenderBuffers {
  PlanarAudio input;
  PlanarAudio output;
  std::vector<const float*> inputPointers;
  std::vector<float*> outputPointers;
  // The audio thread stores the next frame after each block, and the host thread reads it only to
  // report progress.
  std::atomic<int64_t> framesDone{0};
};

// audio thread: frames [begin, end) in blocks of blockSize; no allocation, no lock.
void RenderRange(PluginInstance& instance, RenderBuffers& buffers, int64_t begin, int64_t end, int32_t blockSize)
{
  int64_t position = begin;
  // A do-while, so a range of 0 frames still makes one Process call with 0 frames, as the first
  // block of an empty input needs.
  do {
    const int32_t frames = static_cast<int32_t>(std::min<int64_t>(blockSize, end - position));
    // The pointer vectors were sized before the thread started, so the audio thread only
    // overwrites them and allocates nothing.
    for (size_t c = 0; c < buffers.input.size(); ++c) buffers.inputPointers[c] = buffers.input[c].data() + position;
    for (size_t c = 0; c < buffers.output.size(); ++c) {
      buffers.outputPointers[c] = buffers.output[c].data() + position;
    }
    instance.Process(buffers.inputPointers.data(), buffers.outputPointers.data(), frames);
    position += frames;
    buffers.framesDone.store(position, std::memory_order_relaxed);
  } while (position < end);
}

// host thread: runs [begin, end) on the audio thread and pumps the instance until it is done.
void RunOnAudioThread(AudioThread& audio, PluginInstance& instance, RenderBuffers& buffers, int64_t begin, int64_t end,
                      const RenderOptions& options, int64_t totalFrames)
{
  audio.Start(
      [&instance, &buffers, begin, end, &options] { RenderRange(instance, buffers, begin, end, options.blockSize); });
  while (!audio.WaitFor(kPumpPeriod)) {
    instance.Pump();
    if (options.progress && totalFrames > 0) {
      options.progress(static_cast<double>(buffers.framesDone.load(std::memory_order_relaxed)) / totalFrames);
    }
  }
  // One last pump after the thread finishes takes whatever the instance posted during the final
  // blocks.
  instance.Pump();
}

}  // namespace

RenderResult RenderOffline(PluginInstance& instance, const PlanarAudio& input, const RenderOptions& options)
{
  if (options.blockSize < 1) throw HostError("the block size must be at least 1");
  if (static_cast<int32_t>(input.size()) != instance.NumInputChannels()) {
    throw HostError("the input has " + std::to_string(input.size()) + " channels, the setup " +
                    std::to_string(instance.NumInputChannels()));
  }
  const int64_t frames = input.empty() ? 0 : static_cast<int64_t>(input[0].size());

  RenderBuffers buffers;
  buffers.input = input;
  buffers.output.assign(static_cast<size_t>(instance.NumOutputChannels()),
                        std::vector<float>(static_cast<size_t>(frames), 0.0f));
  buffers.inputPointers.assign(buffers.input.size(), nullptr);
  buffers.outputPointers.assign(buffers.output.size(), nullptr);

  AudioThread audio;
  // The first block tells the latency (an empty input still gets one block of 0 frames).
  const int64_t firstEnd = std::min<int64_t>(options.blockSize, frames);
  RunOnAudioThread(audio, instance, buffers, 0, firstEnd, options, frames);

  RenderResult result;
  result.latency = instance.Latency();
  const int64_t latency = options.compensate ? result.latency : 0;
  // Example: 1000 frames, blockSize 512, latency 64. Both buffers grow to 1064 frames, the input
  // with silence. The second pass renders frames 512 to 1064, and the erase below drops output
  // frames 0 to 63, which leaves 1000.
  const int64_t total = frames + latency;
  if (latency > 0) {
    for (auto& channel : buffers.input) channel.resize(static_cast<size_t>(total), 0.0f);
    for (auto& channel : buffers.output) channel.resize(static_cast<size_t>(total), 0.0f);
  }
  // The second pass measures progress against total, which includes the padding.
  if (firstEnd < total) RunOnAudioThread(audio, instance, buffers, firstEnd, total, options, total);
  if (options.progress) options.progress(1.0);

  for (auto& channel : buffers.output) {
    channel.erase(channel.begin(), channel.begin() + latency);
  }
  result.output = std::move(buffers.output);
  return result;
}

}  // namespace drixhost

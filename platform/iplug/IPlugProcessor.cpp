/*
 * Turns host float buffers into two double buffers per direction for RenderBlock and back again.
 * Construction takes the widest channel configuration, clamped to 1 or 2 channels, sizes the
 * buffers to 512 frames and sets the bypass delay line to the initial latency. While bypassed, a
 * block goes through the delay line instead of RenderBlock.
 */
#include "platform/iplug/IPlugProcessor.h"

#include <algorithm>

namespace iplug {

IPlugProcessor::IPlugProcessor(const PluginConfig& config)
{
  ParseChannelIO(config.ioConfigs, mChannelIO);
  // A configuration of at most 0 channels gives 1; one of 8 gives 2.
  mNIn = std::clamp(mChannelIO.maxNInputChannels, 1, kMaxChannels);
  mNOut = std::clamp(mChannelIO.maxNOutputChannels, 1, kMaxChannels);
  for (int c = 0; c < kMaxChannels; ++c) {
    mInBuffers[c].assign(kInitialBlockSize, 0.0);
    mOutBuffers[c].assign(kInitialBlockSize, 0.0);
  }
  // Reserving at least 80 samples per channel, or the initial latency if larger, lets later
  // SetLatency calls up to that length run without allocating.
  mBypassDelay.Reserve(kMaxChannels, std::max(kReservedLatency, config.initialLatency));
  const int latency = std::max(config.initialLatency, 0);
  mLatency.store(latency, std::memory_order_relaxed);
  mBypassDelay.SetDelay(latency);
}

IPlugProcessor::~IPlugProcessor() = default;

void IPlugProcessor::RenderBlock(sample** inputs, sample** outputs, int nFrames)
{
  // Both channels are copied even in mono. Output channel 1 then holds the zeroed input, which the
  // output loop never writes out.
  for (int c = 0; c < kMaxChannels; ++c) std::copy(inputs[c], inputs[c] + nFrames, outputs[c]);
}

bool IPlugProcessor::SetChannelCounts(int nInputs, int nOutputs)
{
  if (nInputs < 1 || nInputs > kMaxChannels || nOutputs < 1 || nOutputs > kMaxChannels) return false;
  // Only an exact input and output pair from the parsed configurations is accepted: 1 in with 2
  // out fails unless a configuration lists it.
  const bool known = std::any_of(mChannelIO.configs.begin(), mChannelIO.configs.end(), [&](const IOConfig& c) {
    return c.NInputChannels() == nInputs && c.NOutputChannels() == nOutputs;
  });
  if (!known) return false;
  mNIn = nInputs;
  mNOut = nOutputs;
  return true;
}

void IPlugProcessor::OnHostReset(double sampleRate)
{
  SetSampleRate(sampleRate);
  ResetDsp();
}

void IPlugProcessor::SetLatency(int latency)
{
  latency = std::max(latency, 0);
  // The host is told first, then the stored latency and the delay line follow; the delay line
  // restarts zeroed.
  InformHostOfLatencyChange(latency);
  mLatency.store(latency, std::memory_order_relaxed);
  mBypassDelay.SetDelay(latency);
}

void IPlugProcessor::GrowBlock(int nFrames)
{
  mBlockSize = nFrames;
  for (int c = 0; c < kMaxChannels; ++c) {
    // The buffers only grow, since this is called only for a longer block. assign zeroes them and
    // allocates on the audio thread.
    mInBuffers[c].assign(static_cast<size_t>(nFrames), 0.0);
    mOutBuffers[c].assign(static_cast<size_t>(nFrames), 0.0);
  }
}

void IPlugProcessor::ProcessBlockFloat(const float* const* in, float* const* out, int nFrames)
{
  const int frames = std::max(nFrames, 0);
  if (GetBypassed()) {
    if (frames == 0 || !in || !out) return;
    const float* inputs[kMaxChannels] = {};
    float* outputs[kMaxChannels] = {};
    int nChannels = 0;
    // Channels are gathered until the first null output. A channel with no input (past mNIn or
    // null) is zeroed and ends the walk: mono in, stereo out gives out[0] delayed and out[1]
    // silent.
    for (int c = 0; c < mNOut; ++c) {
      if (!out[c]) break;
      if (c >= mNIn || !in[c]) {
        std::fill(out[c], out[c] + frames, 0.0f);  // nothing to pass through for this channel
        break;
      }
      inputs[c] = in[c];
      outputs[c] = out[c];
      nChannels = c + 1;
    }
    mBypassDelay.Process(inputs, outputs, nChannels, frames);
    return;
  }

  if (frames > mBlockSize) {
    GrowBlock(frames);
    // ResetDsp follows the resize so that processing state sized to the old block is rebuilt.
    ResetDsp();
  }

  sample* inputs[kMaxChannels];
  sample* outputs[kMaxChannels];
  for (int c = 0; c < kMaxChannels; ++c) {
    inputs[c] = mInBuffers[c].data();
    outputs[c] = mOutBuffers[c].data();
    // in mono, inputs[1] holds zeros and outputs[1] is scratch; a missing host channel reads as silence
    const float* source = (in && c < mNIn) ? in[c] : nullptr;
    if (source)
      std::copy(source, source + frames, inputs[c]);
    else
      std::fill(inputs[c], inputs[c] + frames, 0.0);
  }

  RenderBlock(inputs, outputs, frames);

  // every input was read into our buffers above, so in-place host buffers are safe to overwrite now
  for (int c = 0; c < mNOut; ++c) {
    // Only NOutChannels are written, so in mono the scratch channel is dropped.
    float* dest = out ? out[c] : nullptr;
    if (!dest) continue;
    for (int i = 0; i < frames; ++i) dest[i] = static_cast<float>(outputs[c][i]);
  }
}

}  // namespace iplug

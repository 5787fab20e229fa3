#pragma once
// The framework's processor base: channel configurations, sample rate, block size, latency with the bypass delay
// line, and the processing entry that turns the host's single-precision buffers into the double buffers the
// plug-in's block processing works on.

#include <atomic>
#include <vector>

#include "platform/iplug/ChannelIO.h"
#include "platform/iplug/LatencyDelayLine.h"
#include "platform/iplug/PluginConfig.h"

namespace iplug {

using sample = double;

class IPlugProcessor {
public:
  static constexpr int kInitialBlockSize = 512;
  static constexpr int kMaxChannels = 2;
  static constexpr int kReservedLatency = 80;  // samples per channel the bypass delay line holds without allocating

  explicit IPlugProcessor(const PluginConfig& config);
  virtual ~IPlugProcessor();
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;

  // audio thread; no allocation, no lock. inputs and outputs hold two channels of at least nFrames samples;
  // this base passes the input through.
  virtual void RenderBlock(sample** inputs, sample** outputs, int nFrames);
  // host thread (effect initialisation) or audio thread (before a block longer than any before); no allocation,
  // no lock
  virtual void ResetDsp() {}

  // host thread, before processing starts: the active configuration, 1/1 or 2/2 channels. False (and nothing
  // changes) for a count that no configuration has.
  bool SetChannelCounts(int nInputs, int nOutputs);
  int NInChannels() const { return mNIn; }
  int NOutChannels() const { return mNOut; }

  // audio thread; one host block. in and out hold NInChannels() / NOutChannels() pointers and may be the same
  // buffers. A block longer than the block size grows the buffers and calls ResetDsp first. While the master
  // bypass is on the input goes to the output through the latency delay line and RenderBlock is not called;
  // otherwise RenderBlock runs, with 0 frames when nFrames is 0 or less. A null channel reads as silence and a
  // null output channel is skipped. Allocates only when the block grows; takes no lock.
  void ProcessBlockFloat(const float* const* in, float* const* out, int nFrames);

  // host thread; effect initialisation: the host's sample rate, then ResetDsp
  void OnHostReset(double sampleRate);

  // host thread: the master bypass, which the host-facing layer sets
  void SetBypassed(bool bypassed) { mBypassed.store(bypassed, std::memory_order_relaxed); }
  bool GetBypassed() const { return mBypassed.load(std::memory_order_relaxed); }

  void SetSampleRate(double sampleRate) { mSampleRate.store(sampleRate, std::memory_order_relaxed); }
  double GetSampleRate() const { return mSampleRate.load(std::memory_order_relaxed); }
  int GetBlockSize() const { return mBlockSize; }
  int GetLatency() const { return mLatency.load(std::memory_order_relaxed); }

  // audio thread; tells the host (InformHostOfLatencyChange), stores the latency, then resizes the bypass delay
  // line to that many samples per channel, zeroed and restarted. A negative latency counts as 0.
  void SetLatency(int latency);

  const ChannelIOInfo& GetChannelIO() const { return mChannelIO; }

protected:
  // audio thread; the host-facing layer tells the host of the new latency
  virtual void InformHostOfLatencyChange(int latency) { (void)latency; }

private:
  void GrowBlock(int nFrames);

  ChannelIOInfo mChannelIO;
  int mNIn = 2;
  int mNOut = 2;
  std::atomic<double> mSampleRate{44100.0};
  std::atomic<int> mLatency{0};
  std::atomic<bool> mBypassed{false};
  int mBlockSize = kInitialBlockSize;
  std::vector<sample> mInBuffers[kMaxChannels];
  std::vector<sample> mOutBuffers[kMaxChannels];
  LatencyDelayLine mBypassDelay;
};

}  // namespace iplug

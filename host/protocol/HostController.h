#pragma once
// The host's controller of one instance: the sample rate and stem formats it runs with, and the latency it
// reports (from any thread, the audio thread included: one atomic value).

#include <atomic>

#include "host/protocol/HostUnknown.h"

namespace drixhost {

class HostController : public HostUnknown<AAX_IController> {
public:
  // The largest latency the host accepts, in samples; a larger report is refused.
  static constexpr int32_t kMaxLatency = 1 << 20;

  HostController(float sampleRate, int32_t inputStemFormat, int32_t outputStemFormat)
    : mSampleRate(sampleRate), mInputStemFormat(inputStemFormat), mOutputStemFormat(outputStemFormat)
  {
  }

  // host thread
  AAX_Result GetSampleRate(float* sampleRate) override;
  AAX_Result GetInputStemFormat(int32_t* stemFormat) override;
  AAX_Result GetOutputStemFormat(int32_t* stemFormat) override;
  // any thread; no lock. 0 .. kMaxLatency, else AAX_ERROR_INVALID_ARGUMENT.
  AAX_Result SetSignalLatency(int32_t samples) override;
  AAX_Result GetSignalLatency(int32_t* samples) override;

  // any thread
  int32_t Latency() const { return mLatency.load(std::memory_order_relaxed); }

private:
  float mSampleRate;
  int32_t mInputStemFormat;
  int32_t mOutputStemFormat;
  std::atomic<int32_t> mLatency{0};
};

}  // namespace drixhost

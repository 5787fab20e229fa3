#pragma once
// The delay line through which bypassed audio passes, so that a bypassed instance keeps the latency it reports.
// One ring of `delay` samples per channel; storage is reserved up front, so a delay within the reservation
// never allocates.

#include <vector>

namespace iplug {

class LatencyDelayLine {
public:
  // constructing thread; room for maxDelay samples on each of nChannels channels
  void Reserve(int nChannels, int maxDelay);
  // audio thread; the new delay, all samples zero, restarted. Allocates only beyond the reservation.
  void SetDelay(int delay);
  int Delay() const { return mDelay; }
  int NChannels() const { return mNChannels; }

  // audio thread; out[c][i] = in[c][i] delayed by Delay() samples, for channels 0 .. nChannels - 1 (at most
  // NChannels()). in and out may be the same buffers.
  void Process(const float* const* in, float* const* out, int nChannels, int nFrames);

private:
  std::vector<double> mSamples;  // channel c occupies [c * mDelay, (c + 1) * mDelay)
  int mNChannels = 0;
  int mDelay = 0;
  int mPos = 0;
};

}  // namespace iplug

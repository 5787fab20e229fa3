#include "platform/iplug/LatencyDelayLine.h"

#include <algorithm>

namespace iplug {

void LatencyDelayLine::Reserve(int nChannels, int maxDelay)
{
  mNChannels = std::max(nChannels, 0);
  mSamples.reserve(static_cast<size_t>(mNChannels) * static_cast<size_t>(std::max(maxDelay, 0)));
}

void LatencyDelayLine::SetDelay(int delay)
{
  mDelay = std::max(delay, 0);
  mSamples.assign(static_cast<size_t>(mNChannels) * static_cast<size_t>(mDelay), 0.0);
  mPos = 0;
}

void LatencyDelayLine::Process(const float* const* in, float* const* out, int nChannels, int nFrames)
{
  nChannels = std::min(nChannels, mNChannels);
  if (mDelay == 0) {
    for (int c = 0; c < nChannels; ++c)
      if (in[c] != out[c]) std::copy(in[c], in[c] + nFrames, out[c]);
    return;
  }
  int pos = mPos;
  for (int c = 0; c < nChannels; ++c) {
    double* ring = mSamples.data() + static_cast<size_t>(c) * mDelay;
    pos = mPos;
    for (int i = 0; i < nFrames; ++i) {
      const double delayed = ring[pos];
      ring[pos] = in[c][i];  // read before the write: in and out may alias
      out[c][i] = static_cast<float>(delayed);
      if (++pos == mDelay) pos = 0;
    }
  }
  // channels beyond nChannels stand still; the ring position follows the processed ones
  if (nChannels > 0) mPos = pos;
}

}  // namespace iplug

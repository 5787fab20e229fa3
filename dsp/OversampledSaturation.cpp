#include "dsp/OversampledSaturation.h"

#include <algorithm>
#include <cstdint>

#include "dsp/HalfBandKernel.h"
#include "dsp/SameBits.h"
#include "dsp/SoftSaturate.h"

namespace drix {

namespace {

// the filter's own table, so that every output is the filter's, bit for bit
constexpr const double (&kOddTaps)[32] = HalfBandFir::kOddTaps;

}  // namespace

void OversampledSaturation::Process(int count, const int32_t* oversampleFactor, const double* sL, const double* sR,
                                    double* pL, double* pR, Filters filters)
{
  int n = 0;
  for (int i = 0; i < count; ++i)
    if (oversampleFactor[i] == 2) mIndex[n++] = i;
  if (n == 0) return;
  if (!mLoaded) {
    HalfBandFir* const objects[2][2] = {{&filters.upL, &filters.downL}, {&filters.upR, &filters.downR}};
    for (int c = 0; c < 2; ++c) {
      mChannels[c].up.Load(*objects[c][0]);
      mChannels[c].down.Load(*objects[c][1]);
      Channel& ch = mChannels[c];
      ch.upOffset = objects[c][0]->antiDenormal;
      ch.downOffset = objects[c][1]->antiDenormal;
      // two flips per pair: every inserted zero of this block is stored as 0 + upOffset
      ch.uniformZeros = 0;
      while (ch.uniformZeros < History::kHistory &&
             SameBits(ch.up.odd[ch.up.Now() - 1 - ch.uniformZeros], 0.0 + ch.upOffset))
        ++ch.uniformZeros;
    }
    mLoaded = true;
  }
  ProcessChannel(mChannels[0], sL, pL, n);
  ProcessChannel(mChannels[1], sR, pR, n);
}

void OversampledSaturation::ProcessChannel(Channel& channel, const double* s, double* p, int n)
{
  History& up = channel.up;
  History& down = channel.down;
  const int base = up.Now();  // the two filters see the same pairs, so they move in step

  // interpolating filter: the sample, then the inserted zero, each stored with the offset of its call. The
  // offset flips sign at every call, twice a pair: the sample's call always has -offset, the zero's +offset, and
  // the offset after the sub-block is the one before.
  const double upFirst = -channel.upOffset;
  const double upSecond = channel.upOffset;
  for (int k = 0; k < n; ++k) {
    up.even[base + k] = s[mIndex[k]] + upFirst;
    up.odd[base + k] = 0.0 + upSecond;
  }
  // Output of the sample's call: its odd cells hold the 64 latest inserted zeros, its centre a sample. Once all
  // 64 zeros were stored as the same value z, the odd taps' part of the sum is the same for every call: formed
  // once, in the filter's order, then the centre is added as the filter adds it.
  const int fullSums = std::min(n, std::max(0, 64 - channel.uniformZeros));
  if (fullSums > 0) HalfBandOutputs(kOddTaps, up.odd, 1, 64, up.even, 32, base, fullSums, mSum0);
  if (fullSums < n) {
    const double z = 0.0 + channel.upOffset;
    double zerosPart = 0.0;
    for (double t : kOddTaps) zerosPart += t * (z + z);
    for (int k = fullSums; k < n; ++k) mSum0[k] = zerosPart + 0.5 * up.even[base + k - 32];
  }
  channel.uniformZeros = std::min(channel.uniformZeros + n, History::kHistory);
  // output of the zero's call: the odd cells hold samples, the centre an inserted zero
  HalfBandOutputs(kOddTaps, up.even, 0, 63, up.odd, 32, base, n, mSum1);

  // the curve at the doubled interpolated values; the decimating filter stores both results
  const double downFirst = -channel.downOffset;
  const double downSecond = channel.downOffset;
  for (int k = 0; k < n; ++k) {
    const double u0 = mSum0[k] - upFirst;
    const double u1 = mSum1[k] - upSecond;
    const double w[2] = {u0 + u0, u1 + u1};
    double v[2];
    SoftSaturate(w, v);  // the pair's two points together: their library calls interleave
    down.even[base + k] = v[0] + downFirst;
    down.odd[base + k] = v[1] + downSecond;
  }
  // only the output of the sample's own call is kept
  HalfBandOutputs(kOddTaps, down.odd, 1, 64, down.even, 32, base, n, mSum0);
  for (int k = 0; k < n; ++k) p[mIndex[k]] = mSum0[k] - downFirst;

  up.Shift(n);
  down.Shift(n);
}

void OversampledSaturation::End(Filters filters)
{
  if (!mLoaded) return;
  HalfBandFir* const objects[2][2] = {{&filters.upL, &filters.downL}, {&filters.upR, &filters.downR}};
  for (int c = 0; c < 2; ++c) {
    const History* const histories[2] = {&mChannels[c].up, &mChannels[c].down};
    for (int f = 0; f < 2; ++f) {
      double cells[HalfBandFir::kTaps];
      histories[f]->Line(cells);
      objects[c][f]->assignLine(cells, 2 * histories[f]->pairs);  // two calls a pair
    }
  }
  // the filters' antiDenormal offsets stay as they are: two flips a pair leave each as it was
  mLoaded = false;
}

}  // namespace drix

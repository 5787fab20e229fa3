#pragma once
// Two HalfBandDecimator objects, left and right, as a block form: worked on as pair histories for the length of a
// block (loaded by Begin, handed back by End), so that the outputs of up to kMaxCalls calls are computed side by
// side by the half-band kernel, each bit for bit the decimator's own. The caller writes each call's real-phase
// and zero-phase samples into RealPhase / ZeroPhase, then Decimate gives the calls' outputs.

#include "dsp/HalfBandDecimator.h"
#include "dsp/HalfBandKernel.h"
#include "dsp/PairHistory.h"

namespace drix {

template <int kMaxCalls>
class DecimatorPair {
public:
  void Begin(const HalfBandDecimator& left, const HalfBandDecimator& right)
  {
    mChannels[0].Load(left);
    mChannels[1].Load(right);
  }

  void End(HalfBandDecimator& left, HalfBandDecimator& right) const
  {
    HalfBandDecimator* const filters[2] = {&left, &right};
    for (int c = 0; c < 2; ++c) {
      double cells[HalfBandDecimator::kSpan];
      mChannels[c].Line(cells);
      filters[c]->assignLine(cells, mChannels[c].pairs);  // a call a pair
    }
  }

  // the next calls' inputs of channel c (0 left, 1 right), call i at index i
  double* RealPhase(int c) { return mChannels[c].even + mChannels[c].Now(); }
  double* ZeroPhase(int c) { return mChannels[c].odd + mChannels[c].Now(); }

  // the outputs of the n calls written above (n at most kMaxCalls)
  void Decimate(int n, double* outL, double* outR)
  {
    double* const outputs[2] = {outL, outR};
    for (int c = 0; c < 2; ++c) {
      History& h = mChannels[c];
      // window position p of call m: odd p hold zero-phase samples of earlier calls, the centre the real-phase
      // sample of 16 calls before
      HalfBandOutputs(HalfBandDecimator::kOddTaps, h.odd, 1, 32, h.even, 16, h.Now(), n, mSum);
      for (int i = 0; i < n; ++i) outputs[c][i] = 2.0 * mSum[i];
      h.Shift(n);
    }
  }

private:
  using History = PairHistory<33, HalfBandDecimator::kSpan, kMaxCalls>;
  History mChannels[2];
  double mSum[kMaxCalls + History::kPad];
};

}  // namespace drix

#include "plugin/EqDecimation.h"

#include "plugin/HalfBandKernel.h"

namespace drix {

namespace {

// The decimator's odd taps 1, 3, ..., 31 (the doubles nearest these decimals, as the decimator's own);
// tap(32) = 0.5, the other even taps are 0.
constexpr double kOddTaps[16] = {
  -1.6e-05,  6.7e-05,  -0.000189, 0.000438, -0.000891, 0.001653, -0.002862, 0.00469,
  -0.007364, 0.011189, -0.016631, 0.0245,   -0.036479, 0.056928, -0.101933, 0.316897,
};

}  // namespace

void EqDecimation::Begin(const HalfBandDecimator& left, const HalfBandDecimator& right)
{
  mChannels[0].Load(left);
  mChannels[1].Load(right);
}

void EqDecimation::End(HalfBandDecimator& left, HalfBandDecimator& right)
{
  mChannels[0].Store(left);
  mChannels[1].Store(right);
}

void EqDecimation::Decimate(SubBlock& block)
{
  constexpr int base = History::kHistory;
  double* const outputs[2] = {block.eqL, block.eqR};
  for (int c = 0; c < 2; ++c) {
    History& h = mChannels[c];
    // window position p of call m: odd p hold zero-phase samples of earlier calls, the centre the real-phase
    // sample of 16 calls before
    HalfBandOutputs(kOddTaps, h.odd, 1, 32, h.even, 16, base, block.count, mSum);
    for (int i = 0; i < block.count; ++i)
      outputs[c][i] = 2.0 * mSum[i];
    h.Shift(block.count);
  }
}

}  // namespace drix

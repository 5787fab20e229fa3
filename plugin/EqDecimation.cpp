#include "plugin/EqDecimation.h"

#include "dsp/HalfBandKernel.h"

namespace drix {

namespace {

// the filter's own table, so that every output is the filter's, bit for bit
constexpr const double (&kOddTaps)[16] = HalfBandDecimator::kOddTaps;

}  // namespace

void EqDecimation::Begin(const HalfBandDecimator& left, const HalfBandDecimator& right)
{
  mChannels[0].Load(left);
  mChannels[1].Load(right);
}

void EqDecimation::End(HalfBandDecimator& left, HalfBandDecimator& right)
{
  HalfBandDecimator* const filters[2] = {&left, &right};
  for (int c = 0; c < 2; ++c) {
    double cells[HalfBandDecimator::kSpan];
    mChannels[c].Line(cells);
    filters[c]->assignLine(cells, mChannels[c].pairs);  // a call a pair
  }
}

void EqDecimation::Decimate(SubBlock& block)
{
  double* const outputs[2] = {block.eqL, block.eqR};
  for (int c = 0; c < 2; ++c) {
    History& h = mChannels[c];
    const int base = h.Now();
    // window position p of call m: odd p hold zero-phase samples of earlier calls, the centre the real-phase
    // sample of 16 calls before
    HalfBandOutputs(kOddTaps, h.odd, 1, 32, h.even, 16, base, block.count, mSum);
    for (int i = 0; i < block.count; ++i) outputs[c][i] = 2.0 * mSum[i];
    h.Shift(block.count);
  }
}

}  // namespace drix

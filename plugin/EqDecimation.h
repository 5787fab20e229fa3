#pragma once
// The equaliser's return to the host rate: the two HalfBandDecimator objects, worked on as pair histories for the
// length of a block (loaded by Begin, stored back by End), so a whole sub-block's outputs are computed side by
// side. The equaliser writes each sample's real-phase and zero-phase results into RealPhase / ZeroPhase.

#include "dsp/HalfBandDecimator.h"
#include "dsp/PairHistory.h"
#include "plugin/SubBlock.h"

namespace drix {

class EqDecimation {
public:
  void Begin(const HalfBandDecimator& left, const HalfBandDecimator& right);
  void End(HalfBandDecimator& left, HalfBandDecimator& right);

  // the sub-block's inputs of channel c (0 left, 1 right), sample i at index i
  double* RealPhase(int c) { return mChannels[c].even + mChannels[c].Now(); }
  double* ZeroPhase(int c) { return mChannels[c].odd + mChannels[c].Now(); }

  // eqL / eqR of the sub-block from the inputs written above
  void Decimate(SubBlock& block);

private:
  using History = PairHistory<33, HalfBandDecimator::kSpan, SubBlock::kSize>;
  History mChannels[2];
  double mSum[SubBlock::kSize + History::kPad];
};

}  // namespace drix

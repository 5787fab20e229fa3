#pragma once
// The saturation stage at twice the rate, for the samples of a sub-block that have oversampling on: each sample
// and an inserted zero go through the interpolating HalfBandFir, both results (doubled) through the saturation
// curve, both curve values into the decimating HalfBandFir, whose output for the sample's own call is the stage
// output. The filters' state stays in the four HalfBandFir objects between blocks; within a block it is worked on
// as pair histories, loaded on first use and stored back by End.

#include "dsp/HalfBandFir.h"
#include "dsp/PairHistory.h"
#include "plugin/SubBlock.h"

namespace drix {

class OversampledSaturation {
public:
  struct Filters {
    HalfBandFir& upL;
    HalfBandFir& downL;
    HalfBandFir& upR;
    HalfBandFir& downR;
  };

  // block start: the filter objects hold the state
  void Begin() { mLoaded = false; }
  // pL / pR for every sample of the sub-block whose oversampleFactor is 2; other samples are left alone
  void Process(SubBlock& block, Filters filters);
  // block end: the state goes back into the filter objects
  void End(Filters filters);

private:
  using History = PairHistory<65, HalfBandFir::kTaps, SubBlock::kSize>;

  struct Channel {
    History up;
    History down;
    double upOffset = 0.0;  // the filters' antiDenormal while loaded
    double downOffset = 0.0;
    int uniformZeros = 0;  // latest pairs whose inserted zero was stored as upOffset (the same every pair)
  };

  void ProcessChannel(Channel& channel, const double* s, double* p, int n);

  Channel mChannels[2];
  bool mLoaded = false;
  int mIndex[SubBlock::kSize];  // the sub-block's samples with oversampling on
  // per pair of the sub-block: filter sums
  double mSum0[SubBlock::kSize + History::kPad], mSum1[SubBlock::kSize + History::kPad];
};

}  // namespace drix

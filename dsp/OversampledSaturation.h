#pragma once
// The saturation stage at twice the rate, for the samples of a run that have oversampling on: each sample
// and an inserted zero go through the interpolating HalfBandFir, both results (doubled) through the saturation
// curve, both curve values into the decimating HalfBandFir, whose output for the sample's own call is the stage
// output. The filters' state stays in the four HalfBandFir objects between blocks; within a block it is worked on
// as pair histories, loaded on first use and stored back by End.

#include <cstdint>

#include "dsp/HalfBandFir.h"
#include "dsp/PairHistory.h"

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
  static constexpr int kMaxCount = 32;  // samples in one call of Process at the most

  // p for every sample i < count (at most kMaxCount) whose oversampleFactor[i] is 2, from s; other samples are
  // left alone
  void Process(int count, const int32_t* oversampleFactor, const double* sL, const double* sR, double* pL, double* pR,
               Filters filters);
  // block end: the state goes back into the filter objects
  void End(Filters filters);

private:
  using History = PairHistory<65, HalfBandFir::kTaps, kMaxCount>;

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
  int mIndex[kMaxCount];  // the samples with oversampling on
  // per pair: filter sums
  double mSum0[kMaxCount + History::kPad], mSum1[kMaxCount + History::kPad];
};

}  // namespace drix

#pragma once
// The working set of DRIX's sample loop. A block is processed in sub-blocks of kSize samples, stage by stage,
// so that the library calls of neighbouring samples overlap. Every per-sample value lives here: the parameters
// as read once for that sample, and each stage's results.

#include <cstdint>

namespace drix {

struct SubBlock {
  static constexpr int kSize = 32;

  int first = 0;  // its first frame within the block
  int count = 0;  // samples in this sub-block

  // parameters, one relaxed read per sample
  double inGain[kSize];
  double outGain[kSize];
  double compDepthDb[kSize];
  int32_t eqIn[kSize];
  int32_t compIn[kSize];
  int32_t oversampleFactor[kSize];

  double dc[kSize];               // the anti-denormal offset of the sample
  double sL[kSize], sR[kSize];    // DC-blocked and gained
  double pL[kSize], pR[kSize];    // saturated
  double eqL[kSize], eqR[kSize];  // equalised (or its bypass, once detected)
  double envDb[kSize];            // the detector's envelope in dB
  double gainDb[kSize];           // the gain computer's
};

}  // namespace drix

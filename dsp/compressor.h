#pragma once

#include <cstdint>

#include "dsp/envFollower.h"

// Feed-forward gain computer on the follower's envelope: threshold, ratio
// and a soft knee whose width is a fraction of the threshold's magnitude.
//
// Invariant: kneeWidth, kneeLow and kneeHigh are the knee update of the
// current threshold and kneeFactor; the setters keep it, and code that
// writes the fields directly must write values that obey it.
class compressor : public envFollower {
public:
  compressor();
  ~compressor() = default;

  // Detector step, gain computer, then x times the linear gain. Audio
  // thread; block processing calls the steps itself instead.
  double process(double x) override;

  // Gain in dB (never above 0) for the current envelope; stored in gainDb.
  double computeGainDb();

  // Each changes one setting only when the value differs (0 equals -0,
  // NaN equals nothing); none touches env or holdCounter.
  void setRatio(double newRatio);
  void setThreshold(double thresholdDb);
  void setKnee(double newKneeFactor);
  void setLimit(int flag);

  double gainDb = 0.0;
  double kneeFactor = 0.0;
  double ratio = 4.0;
  double threshold = 0.0;
  double kneeWidth = -0.0;  // the knee is soft only while kneeWidth > 0
  double kneeLow = 0.0;
  double kneeHigh = 0.0;
  double slope = 0.75;  // 1 - 1/ratio, or 1 while limiting
  int32_t limitFlag = 0;

private:
  void updateKnee();
};

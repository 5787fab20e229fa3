#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/SameBits.h"
#include "dsp/VectorTypes.h"
#include "dsp/envFollower.h"

// Feed-forward gain computer on the follower's envelope: threshold, ratio
// and a soft knee whose width is a fraction of the threshold's magnitude.
//
// Invariant: kneeWidth, kneeLow and kneeHigh are the knee update of the
// current threshold and kneeFactor; the setters and restartGainComputer keep it.
class compressor : public envFollower {
public:
  static constexpr double kDbPerNeper = 8.685889638065037;  // 20 / ln 10
  static constexpr double kNeperPerDb = 0.1151292546497;    // ln 10 / 20 to 13 digits, used as written

  // The settings that block processing makes after a sample, through the
  // setters and setLimit.
  struct Settings {
    double ratio;
    double thresholdDb;
    double kneeFactor;
    int32_t limitFlag;
  };

  // The gain curve of one slope, threshold and knee, by value, so that a
  // block loop keeps it in registers.
  struct Curve {
    double slope, threshold, kneeLow, kneeWidth, kneeHigh;

    // Gain in dB (never above 0) at envelope e in dB; one value, or several
    // as the lanes of a vector, each lane with the scalar operations. Both
    // branches are formed and one is chosen, which leaves each value as its
    // branch gives it.
    template <class T>
    T gainDb(T e) const
    {
      // quadratic knee: -slope (e - kneeLow)^2 / (2 kneeWidth), which meets
      // the hard curve at both edges
      const T kneeGain = (kneeLow - e) * (((e - kneeLow) / kneeWidth) * 0.5 * slope);
      const T hard = (threshold - e) * slope;
      const T outside = hard < 0.0 ? hard : T{};  // also 0 for NaN (an envelope of 0 or NaN)
      if (!(kneeWidth > 0.0)) return outside;
      const auto inKnee = (kneeLow < e) & (e < kneeHigh);
      return inKnee ? kneeGain : outside;
    }
  };

  compressor();
  ~compressor() = default;

  // Detector step, gain computer, then x times the linear gain. Audio
  // thread; block processing runs processBlock and computeGainDbBlock.
  double process(double x) override;

  // Gain in dB (never above 0) for the current envelope; stored in gainDb.
  double computeGainDb()
  {
    slope = (limitFlag != 0) ? 1.0 : 1.0 - 1.0 / ratio;
    gainDb = curve(slope).gainDb(envelopeDb(env));
    return gainDb;
  }

  // computeGainDb at each of n envelopes in dB, with settingsAfter(i) made
  // after sample i as the setters and setLimit make them. Audio thread.
  // While no setting changes (the usual case) two samples go at a time.
  template <class SettingsAfter>
  void computeGainDbBlock(const double* envDb, double* gains, int n, SettingsAfter settingsAfter)
  {
    if (n <= 0) return;
    if (settingsHold(n, settingsAfter)) {
      const Curve held = curve(1.0 - 1.0 / ratio);
      int i = 0;
      for (; i + 2 <= n; i += 2) {
        drix::Double2 e;
        std::memcpy(&e, envDb + i, sizeof e);
        const drix::Double2 g = held.gainDb(e);
        std::memcpy(gains + i, &g, sizeof g);
      }
      for (; i < n; ++i) gains[i] = held.gainDb(envDb[i]);
      gainDb = gains[n - 1];
      slope = held.slope;
      return;
    }
    // 1 - 1 / ratio, kept while the ratio stays (compared bitwise: 0 and -0 give different slopes)
    double slopeRatio = ratio, ratioSlope = 1.0 - 1.0 / ratio;
    const auto slopeOf = [&](int32_t limit) {
      if (!drix::SameBits(ratio, slopeRatio)) {
        slopeRatio = ratio;
        ratioSlope = 1.0 - 1.0 / ratio;
      }
      return limit != 0 ? 1.0 : ratioSlope;
    };
    int32_t limit = limitFlag;
    for (int i = 0; i < n; ++i) {
      gains[i] = curve(slopeOf(limit)).gainDb(envDb[i]);
      const Settings next = settingsAfter(i);
      setRatio(next.ratio);
      setThreshold(next.thresholdDb);
      setKnee(next.kneeFactor);
      limit = next.limitFlag;
    }
    gainDb = gains[n - 1];
    limitFlag = limit;
    slope = slopeOf(limit);
  }

  // The envelope in dB as the gain computer reads it, and the linear factor
  // of a gain in dB.
  static double envelopeDb(double envelope) { return std::log(std::fabs(envelope)) * kDbPerNeper; }
  static double linearGain(double gainDbValue) { return std::exp(gainDbValue * kNeperPerDb); }

  // Each changes one setting only when the value differs (0 equals -0,
  // NaN equals nothing); none touches env or holdCounter.
  void setRatio(double newRatio)
  {
    if (newRatio != ratio) {
      ratio = newRatio;
      updateKnee();
    }
  }
  void setThreshold(double thresholdDb)
  {
    if (thresholdDb != threshold) {
      threshold = thresholdDb;
      updateKnee();
    }
  }
  void setKnee(double newKneeFactor)
  {
    if (newKneeFactor != kneeFactor) {
      kneeFactor = newKneeFactor;
      updateKnee();
    }
  }
  void setLimit(int flag)
  {
    limitFlag = flag;
    slope = (flag != 0) ? 1.0 : 1.0 - 1.0 / ratio;
  }

  // The gain computer's settings put to these whatever they were, the knee
  // updated, no limiting and no gain. Reset path; the detector is setup's.
  void restartGainComputer(double newRatio, double thresholdDb, double newKneeFactor);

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
  Curve curve(double curveSlope) const { return {curveSlope, threshold, kneeLow, kneeWidth, kneeHigh}; }

  // whether none of the n samples' settings changes one in place, so that all
  // of them run with the current ones
  template <class SettingsAfter>
  bool settingsHold(int n, SettingsAfter settingsAfter) const
  {
    bool hold = limitFlag == 0;
    for (int i = 0; i < n; ++i) {
      const Settings next = settingsAfter(i);
      hold &= (next.ratio == ratio) & (next.thresholdDb == threshold) & (next.kneeFactor == kneeFactor) &
              (next.limitFlag == 0);
    }
    return hold;
  }

  // A negative threshold gives a width of kneeFactor * |threshold|; a
  // threshold or factor of 0 gives -0, no knee.
  void updateKnee()
  {
    kneeWidth = -(threshold * kneeFactor);
    const double h = kneeWidth * 0.5;
    kneeLow = threshold - h;
    kneeHigh = threshold + h;
  }
};

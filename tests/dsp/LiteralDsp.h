#pragma once

// Straight-line transcriptions of the processing objects' algorithms, kept
// beside the tests as the reference that the fast forms in dsp/ must match
// bit for bit (and as the "before" of the benchmarks).

#include <bit>
#include <cmath>
#include <cstdint>

namespace drixtest::literal {

// Bit-for-bit equality, with every NaN equal to every NaN (the payload of a
// NaN is not part of any result).
inline bool sameDouble(double a, double b)
{
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The full 129 weights of the interpolation filter, zeros included.
inline constexpr double kFirTaps[129] = {
    0,   -5e-06,    0, 1.2e-05,   0, -2.5e-05,  0, 4.5e-05,   0, -7.5e-05,  0, 0.000118,  0, -0.00018,  0, 0.000264,
    0,   -0.000377, 0, 0.000524,  0, -0.000713, 0, 0.000954,  0, -0.001255, 0, 0.001627,  0, -0.002082, 0, 0.002635,
    0,   -0.003301, 0, 0.004099,  0, -0.005051, 0, 0.006187,  0, -0.007542, 0, 0.009163,  0, -0.011119, 0, 0.013505,
    0,   -0.01647,  0, 0.020254,  0, -0.025272, 0, 0.032309,  0, -0.043056, 0, 0.061915,  0, -0.105047, 0, 0.317956,
    0.5, 0.317956,  0, -0.105047, 0, 0.061915,  0, -0.043056, 0, 0.032309,  0, -0.025272, 0, 0.020254,  0, -0.01647,
    0,   0.013505,  0, -0.011119, 0, 0.009163,  0, -0.007542, 0, 0.006187,  0, -0.005051, 0, 0.004099,  0, -0.003301,
    0,   0.002635,  0, -0.002082, 0, 0.001627,  0, -0.001255, 0, 0.000954,  0, -0.000713, 0, 0.000524,  0, -0.000377,
    0,   0.000264,  0, -0.00018,  0, 0.000118,  0, -7.5e-05,  0, 4.5e-05,   0, -2.5e-05,  0, 1.2e-05,   0, -5e-06,
    0,
};

// The full 65 weights of the decimator, zeros included.
inline constexpr double kDecimatorTaps[65] = {
    0, -1.6e-05,  0, 6.7e-05,   0,   -0.000189, 0, 0.000438,  0, -0.000891, 0, 0.001653,  0, -0.002862,
    0, 0.00469,   0, -0.007364, 0,   0.011189,  0, -0.016631, 0, 0.0245,    0, -0.036479, 0, 0.056928,
    0, -0.101933, 0, 0.316897,  0.5, 0.316897,  0, -0.101933, 0, 0.056928,  0, -0.036479, 0, 0.0245,
    0, -0.016631, 0, 0.011189,  0,   -0.007364, 0, 0.00469,   0, -0.002862, 0, 0.001653,  0, -0.000891,
    0, 0.000438,  0, -0.000189, 0,   6.7e-05,   0, -1.6e-05,  0,
};

// Whether the products with zero taps are formed. They add exactly nothing
// for finite samples; for an infinity or NaN they would give NaN. The fast
// filters skip them, so streams with such values are compared against kSkip.
enum class ZeroTaps { kMultiply, kSkip };

// Shift register of 129 cells, cell 0 newest.
struct HalfBandFir {
  double antiDenormal = 1e-15;
  double delayLine[129] = {};
  ZeroTaps zeroTaps = ZeroTaps::kMultiply;

  double process(double x)
  {
    const double d = -antiDenormal;
    antiDenormal = d;
    for (int j = 128; j >= 1; --j) delayLine[j] = delayLine[j - 1];
    delayLine[0] = x + d;
    double y = 0.0;
    for (int k = 0; k <= 63; ++k) {
      if (zeroTaps == ZeroTaps::kSkip && kFirTaps[k] == 0.0) continue;
      y += kFirTaps[k] * (delayLine[k] + delayLine[128 - k]);
    }
    y += 0.5 * delayLine[64];
    return y - d;
  }

  void clear()
  {
    for (double& c : delayLine) c = 0.0;
  }
};

// History of 64 cells, cell 0 the previous call's zero-phase sample.
struct HalfBandDecimator {
  double history[64] = {};
  ZeroTaps zeroTaps = ZeroTaps::kMultiply;

  double process(double a, double b)
  {
    double window[65];
    window[0] = a;
    for (int j = 0; j < 64; ++j) window[j + 1] = history[j];
    double y = 0.0;
    for (int k = 0; k <= 31; ++k) {
      if (zeroTaps == ZeroTaps::kSkip && kDecimatorTaps[k] == 0.0) continue;
      y += kDecimatorTaps[k] * (window[k] + window[64 - k]);
    }
    y += 0.5 * window[32];
    for (int j = 63; j >= 2; --j) history[j] = history[j - 2];
    history[1] = a;
    history[0] = b;
    return 2.0 * y;
  }

  void clear()
  {
    for (double& c : history) c = 0.0;
  }
};

// The attack and release setters' coefficient, recomputed on every call.
inline double timeCoef(double sampleRate, double ms) { return std::pow(0.01, 1.0 / ((sampleRate * ms) * 0.001)); }

// The follower and gain computer with setters that always recompute.
struct Compressor {
  double attackCoef = 0, releaseCoef = 0, env = 0, sampleRate = 44100;
  int32_t holdCounter = 0, holdSamples = 0, mode = 0;
  double gainDb = 0, kneeFactor = 0, ratio = 4, threshold = 0, kneeWidth = -0.0, kneeLow = 0, kneeHigh = 0,
         slope = 0.75;
  int32_t limitFlag = 0;

  Compressor() { setup(0, 5, 50, 0, 44100); }

  void setup(int m, double attackMs, double releaseMs, double holdMs, double rate)
  {
    mode = m;
    sampleRate = rate;
    attackCoef = std::pow(0.01, 1.0 / ((attackMs * sampleRate) * 0.001));
    releaseCoef = std::pow(0.01, 1.0 / ((releaseMs * sampleRate) * 0.001));
    env = 0;
    holdCounter = 0;
    holdSamples = static_cast<int32_t>((holdMs / 1000.0) * sampleRate);
  }
  double detect(double x)
  {
    const double a = std::fabs(x);
    if (a > env) {
      holdCounter = 0;
      env = (env - a) * attackCoef + a;
    } else if (holdCounter < holdSamples) {
      holdCounter = holdCounter + 1;
    } else {
      env = (env - a) * releaseCoef + a;
    }
    return env;
  }
  double computeGainDb()
  {
    slope = limitFlag != 0 ? 1.0 : 1.0 - 1.0 / ratio;
    const double envDb = std::log(std::fabs(env)) * 8.685889638065037;
    double gain;
    if (kneeWidth > 0 && kneeLow < envDb && envDb < kneeHigh) {
      const double s = ((envDb - kneeLow) / kneeWidth) * 0.5 * slope;
      gain = (kneeLow - envDb) * s;
    } else {
      const double g = (threshold - envDb) * slope;
      gain = g < 0 ? g : 0.0;
    }
    gainDb = gain;
    return gain;
  }
  void setAttack(double ms) { attackCoef = timeCoef(sampleRate, ms); }
  void setRelease(double ms) { releaseCoef = timeCoef(sampleRate, ms); }
  void setHold(double ms) { holdSamples = static_cast<int32_t>((ms / 1000.0) * sampleRate); }
  void kneeUpdate()
  {
    kneeWidth = -(threshold * kneeFactor);
    const double h = kneeWidth * 0.5;
    kneeLow = threshold - h;
    kneeHigh = threshold + h;
  }
  void setRatio(double r)
  {
    if (r != ratio) {
      ratio = r;
      kneeUpdate();
    }
  }
  void setThreshold(double t)
  {
    if (t != threshold) {
      threshold = t;
      kneeUpdate();
    }
  }
  void setKnee(double f)
  {
    if (f != kneeFactor) {
      kneeFactor = f;
      kneeUpdate();
    }
  }
  void setLimit(int flag)
  {
    limitFlag = flag;
    slope = flag != 0 ? 1.0 : 1.0 - 1.0 / ratio;
  }
};

}  // namespace drixtest::literal

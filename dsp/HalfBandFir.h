#pragma once

#include "dsp/MirroredRing.h"

// Linear-phase half-band low-pass FIR of 129 taps, run at twice the host
// rate around the saturation stage (once to interpolate, once before
// decimation). Delay: 64 calls.
//
// The delay line is a mirrored ring of the 129 most recent inputs (cell 0 the
// newest). Nothing is shifted per call.
class HalfBandFir {
public:
  static constexpr int kTaps = 129;
  static constexpr int kCentre = 64;

  // Odd taps 1, 3, ..., 63 of the symmetric impulse response; tap(128 - k)
  // = tap(k), tap(64) = 0.5 and every other even tap is 0, so only these and
  // the centre are multiplied.
  static constexpr double kOddTaps[32] = {
      -5e-06,    1.2e-05,  -2.5e-05,  4.5e-05,  -7.5e-05,  0.000118, -0.00018,  0.000264,
      -0.000377, 0.000524, -0.000713, 0.000954, -0.001255, 0.001627, -0.002082, 0.002635,
      -0.003301, 0.004099, -0.005051, 0.006187, -0.007542, 0.009163, -0.011119, 0.013505,
      -0.01647,  0.020254, -0.025272, 0.032309, -0.043056, 0.061915, -0.105047, 0.317956,
  };

  HalfBandFir() = default;

  // One sample of the 2x stream in, one filtered sample out.
  double process(double x)
  {
    const double d = push(x);
    return sum() - d;
  }

  // Advances the filter exactly as process(x) does but skips the output,
  // for callers that discard it.
  void advance(double x) { push(x); }

  // Zeroes the delay line; antiDenormal keeps its value and sign.
  void clear();

  // Cell j of the delay line (0 = newest, 128 = oldest).
  double cell(int j) const { return line.cell(j); }

  // The delay line as `calls` more calls would leave it, holding `cells`
  // (0 newest); antiDenormal is the caller's to keep. For block forms that
  // run the filter's calls on a copy of the line.
  void assignLine(const double (&cells)[kTaps], long calls) { line.assign(cells, calls); }

  // Magnitude 1e-15, sign flipped at the start of every call; added to every
  // stored sample and taken back out of the result.
  double antiDenormal = 1e-15;

private:
  MirroredRing<kTaps> line;

  // Flips the offset, stores x with it, returns the offset used.
  double push(double x)
  {
    const double d = -antiDenormal;
    antiDenormal = d;
    line.write(x + d);
    return d;
  }

  // y = sum over k ascending of tap(k) (cell k + cell 128-k), plus 0.5 cell
  // 64: each symmetric pair is added first and weighed once. The running sum
  // starts from +0, as the full 129-tap sum does, so a sum of zeros keeps
  // its sign.
  double sum() const
  {
    const double* c = line.window();
    double y = 0.0;
    for (int i = 0; i < 32; ++i) {
      const int k = 2 * i + 1;
      y += kOddTaps[i] * (c[k] + c[kTaps - 1 - k]);
    }
    y += 0.5 * c[kCentre];
    return y;
  }
};

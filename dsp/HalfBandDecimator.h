#pragma once

#include "dsp/MirroredRing.h"

// Brings a 2x stream made by zero insertion back to the host rate: a 65-tap
// linear-phase half-band FIR over the 2x stream, one output per pair of
// inputs, doubled to make good the inserted zeros. Delay: 16 calls.
//
// The 2x stream is kept in a mirrored ring of kSpan cells, so the window of
// the current call (position 0 = its real-phase sample, then the history,
// newest first) is always contiguous.
class HalfBandDecimator {
public:
  static constexpr int kTaps = 65;
  static constexpr int kCentre = 32;
  static constexpr int kHistory = 64;
  static constexpr int kSpan = kTaps;

  // Odd taps 1, 3, ..., 31 of the symmetric impulse response; tap(64 - k) =
  // tap(k), tap(32) = 0.5 and every other even tap is 0. The even window
  // positions hold real-phase samples, so a real-phase sample passes with
  // the weight exactly 1 (0.5, doubled) after 16 calls.
  static constexpr double kOddTaps[16] = {
      -1.6e-05,  6.7e-05,  -0.000189, 0.000438, -0.000891, 0.001653, -0.002862, 0.00469,
      -0.007364, 0.011189, -0.016631, 0.0245,   -0.036479, 0.056928, -0.101933, 0.316897,
  };

  HalfBandDecimator() = default;

  // a: the real-phase sample, b: the zero-phase sample that follows it.
  double process(double a, double b)
  {
    write(a);
    const double y = sum();
    write(b);
    return 2.0 * y;
  }

  // Zeroes the history.
  void clear();

  // History cell j (0 = the previous call's zero-phase sample, 63 = the
  // real-phase sample of 32 calls before), as the next call will see it.
  double cell(int j) const { return line.cell(j); }

  // The history as `calls` more calls would leave it, holding `cells` (0 as
  // cell(0)); for block forms that run the calls on a copy of the history.
  void assignLine(const double (&cells)[kSpan], long calls) { line.assign(cells, 2 * calls); }

private:
  void write(double s) { line.write(s); }

  // y = sum over k ascending of tap(k) (w k + w 64-k), plus 0.5 w 32; the
  // sum starts from +0 as the full 65-tap sum would.
  double sum() const
  {
    const double* w = line.window();
    double y = 0.0;
    for (int i = 0; i < 16; ++i) {
      const int k = 2 * i + 1;
      y += kOddTaps[i] * (w[k] + w[kTaps - 1 - k]);
    }
    y += 0.5 * w[kCentre];
    return y;
  }

  MirroredRing<kSpan> line;
};

#pragma once

#include <cstdint>

// Response types: the values configure() takes and `type` stores.
enum BiquadType : int32_t {
  kLowPass = 0,
  kHighPass = 1,
  kBandPass = 2,  // unity gain at Fc
  kNotch = 3,
  kPeak = 4,
  kLowShelf = 5,
  kHighShelf = 6,
};

// Second-order recursive section with its coefficient design. Computes in
// double precision but takes and returns single precision: the rounding on
// the way in and out is part of the signal path.
//
// H(z) = (a0 + a1 z^-1 + a2 z^-2) / (1 + b1 z^-1 + b2 z^-2)
class Biquad {
public:
  static constexpr int32_t kLowPass = ::kLowPass;
  static constexpr int32_t kHighPass = ::kHighPass;
  static constexpr int32_t kBandPass = ::kBandPass;
  static constexpr int32_t kNotch = ::kNotch;
  static constexpr int32_t kPeak = ::kPeak;
  static constexpr int32_t kLowShelf = ::kLowShelf;
  static constexpr int32_t kHighShelf = ::kHighShelf;

  // Identity section; the stored settings are not designed until configure().
  Biquad() = default;
  ~Biquad() = default;

  // Stores the settings and redesigns; z1 and z2 carry over, so a section
  // can be reconfigured between any two steps. Fc is in cycles per sample
  // of the rate the section runs at; callers keep 0 < Fc < 0.5 and Q > 0.
  void configure(int type, double Fc, double Q, double peakGainDb);

  // configure, skipped when the section already holds these settings (the
  // design is a pure function of them, so the coefficients would come out the
  // same); the settings are compared bitwise, as -0 dB and 0 dB differ.
  void reconfigure(int type, double Fc, double Q, double peakGainDb);

  // Recomputes a0..b2 from type, Fc, Q and peakGainDb. An unknown type
  // leaves the coefficients as they were.
  void design();

  // One sample, transposed direct form II.
  float step(float x)
  {
    const double in = x;
    return static_cast<float>(transposedStep(in * a0, in * a1, in * a2, b1, b2, z1, z2));
  }

  // The recursion on the input's products with a0, a1 and a2: one value, or
  // the lanes of a vector, each lane with the scalar operations in their order
  // (the stereo pair and the zero-input step are written on it).
  template <class T>
  static T transposedStep(T inA0, T inA1, T inA2, T b1, T b2, T& z1, T& z2)
  {
    const T out = inA0 + z1;
    // z1 carries the next sample's partial sum, built from the old z2
    z1 = (inA1 + z2) - out * b1;
    z2 = inA2 - out * b2;
    return out;
  }

  int32_t type = 0;
  double a0 = 1.0;
  double a1 = 0.0;
  double a2 = 0.0;
  double b1 = 0.0;
  double b2 = 0.0;
  double Fc = 0.5;
  double Q = 0.707;
  double peakGainDb = 0.0;
  double z1 = 0.0;
  double z2 = 0.0;
};

/*
 * Designs a Biquad's coefficients from its settings. configure stores the settings and calls
 * design. reconfigure calls configure only when the settings differ bitwise from those stored.
 * design picks a bilinear-transform formula by type and leaves z1 and z2 untouched.
 */
#include "dsp/Biquad.h"

#include "dsp/SameBits.h"

#include <cmath>
#include <cstdint>

namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

void Biquad::configure(int type_, double Fc_, double Q_, double peakGainDb_)
{
  type = type_;
  Fc = Fc_;
  Q = Q_;
  peakGainDb = peakGainDb_;
  design();
}

void Biquad::reconfigure(int type_, double Fc_, double Q_, double peakGainDb_)
{
  // A bitwise match means design would produce the same coefficients, so the redesign is skipped;
  // -0 and +0 count as different.
  if (type == type_ && drix::SameBits(Fc, Fc_) && drix::SameBits(Q, Q_) && drix::SameBits(peakGainDb, peakGainDb_))
    return;
  configure(type_, Fc_, Q_, peakGainDb_);
}

// Bilinear-transform designs with K = tan(pi Fc). Every bracket is formed
// first and scaled by norm last; a cut exchanges the numerator and the
// denominator of the boost of the same size, so it mirrors the boost in dB.
void Biquad::design()
{
  // V is the linear gain of |peakGainDb|: 6 dB gives about 1.995, and 0 dB gives exactly 1.
  const double V = std::pow(10.0, std::fabs(peakGainDb) / 20.0);
  // K warps the frequency: Fc = 0.25 gives K = tan(pi/4) = 1.
  const double K = std::tan(Fc * kPi);
  const double K2 = K * K;
  // A NaN gain also fails the < test and takes the boost branch.
  const bool boost = !(peakGainDb < 0.0);  // -0 boosts

  switch (type) {
    case kLowPass:
    case kHighPass:
    case kBandPass:
    case kNotch: {
      const double k = K / Q;  // a division here; the peak and shelves use (1/Q)·K
      // Example for a low-pass with Fc = 0.25 and Q = 0.707: K = 1, k ≈ 1.414, norm ≈ 0.293. That
      // gives a0 ≈ 0.293, a1 ≈ 0.586, b1 = 0 and b2 ≈ 0.172. The DC gain (a0+a1+a2)/(1+b1+b2) =
      // 1.172/1.172 = 1.
      const double norm = 1.0 / ((k + 1.0) + K2);
      if (type == kLowPass) {
        a0 = K2 * norm;
        a1 = 2.0 * a0;
        a2 = a0;
      } else if (type == kHighPass) {
        a0 = norm;
        a1 = -2.0 * norm;
        a2 = norm;
      } else if (type == kBandPass) {
        a0 = k * norm;
        a1 = 0.0;
        a2 = -(k * norm);
      } else {
        a0 = (K2 + 1.0) * norm;
        a1 = 2.0 * (K2 - 1.0) * norm;
        a2 = a0;
      }
      // All four response types share this denominator and differ only in the numerator.
      b1 = 2.0 * (K2 - 1.0) * norm;
      b2 = ((1.0 - k) + K2) * norm;
      break;
    }
    case kPeak: {
      const double q = (1.0 / Q) * K;
      const double v = (V / Q) * K;
      // At 0 dB, V = 1 makes v equal to q bit for bit, so the numerator equals the denominator and
      // the section passes its input unchanged.
      if (boost) {
        const double norm = 1.0 / ((q + 1.0) + K2);
        a0 = ((v + 1.0) + K2) * norm;
        a1 = 2.0 * (K2 - 1.0) * norm;
        a2 = ((1.0 - v) + K2) * norm;
        b1 = a1;
        b2 = ((1.0 - q) + K2) * norm;
      } else {
        const double norm = 1.0 / ((v + 1.0) + K2);
        a0 = ((q + 1.0) + K2) * norm;
        a1 = 2.0 * (K2 - 1.0) * norm;
        a2 = ((1.0 - q) + K2) * norm;
        b1 = a1;
        b2 = ((1.0 - v) + K2) * norm;
      }
      break;
    }
    case kLowShelf: {
      const double q = (1.0 / Q) * K;
      const double v = (V / Q) * K;
      // W is K² scaled by V; in the boost it lifts the numerator's low end, and the cut moves it
      // into the denominator.
      const double W = (K * V) * K;
      if (boost) {
        const double norm = 1.0 / ((q + 1.0) + K2);
        a0 = ((v + 1.0) + W) * norm;
        a1 = 2.0 * (W - 1.0) * norm;
        a2 = ((1.0 - v) + W) * norm;
        b1 = 2.0 * (K2 - 1.0) * norm;
        b2 = ((1.0 - q) + K2) * norm;
      } else {
        const double norm = 1.0 / ((v + 1.0) + W);
        a0 = ((q + 1.0) + K2) * norm;
        a1 = 2.0 * (K2 - 1.0) * norm;
        a2 = ((1.0 - q) + K2) * norm;
        b1 = 2.0 * (W - 1.0) * norm;
        b2 = ((1.0 - v) + W) * norm;
      }
      break;
    }
    case kHighShelf: {
      const double q = (1.0 / Q) * K;
      const double v = (V / Q) * K;
      if (boost) {
        const double norm = 1.0 / ((q + 1.0) + K2);
        // V scales the numerator's terms that K² does not, which lifts the response above Fc.
        a0 = ((v + V) + K2) * norm;
        a1 = 2.0 * (K2 - V) * norm;
        a2 = ((V - v) + K2) * norm;
        b1 = 2.0 * (K2 - 1.0) * norm;
        b2 = ((1.0 - q) + K2) * norm;
      } else {
        const double norm = 1.0 / ((v + V) + K2);
        a0 = ((q + 1.0) + K2) * norm;
        a1 = 2.0 * (K2 - 1.0) * norm;
        a2 = ((1.0 - q) + K2) * norm;
        b1 = 2.0 * (K2 - V) * norm;
        b2 = ((V - v) + K2) * norm;
      }
      break;
    }
    // An unknown type returns with a0..b2 as they were before.
    default: break;  // unknown type: keep the previous design
  }
}

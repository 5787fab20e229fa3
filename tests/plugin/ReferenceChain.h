#pragma once
// A literal, sample-by-sample transcription of DRIX's block processing (the section redesign, the per-sample
// chain and the latency check) and reset, on processing objects of its own. DRIX's staged, vectorised render must
// give exactly these results. It also serves the benchmark, which records the arguments of the chain's
// unavoidable library calls from it.

#include <cmath>
#include <vector>

#include "dsp/Biquad.h"
#include "dsp/HalfBandDecimator.h"
#include "dsp/HalfBandFir.h"
#include "dsp/MeterBallistics.h"
#include "dsp/SoftSaturate.h"
#include "dsp/compressor.h"

namespace drixtest::reference {

// Parameter values in their own units, as the parameters store them.
struct Settings {
  double inputDb = 0.0, outputDb = 0.0, compression = 0.0;
  double lowDb = 0.0, midDb = 0.0, midKHz = 0.15, highDb = 0.0;
  int eqIn = 1, compIn = 1, oversampling = 0;
};

// Arguments of the library calls the chain cannot avoid, when recording.
struct LibraryCalls {
  std::vector<double> saturation;  // SoftSaturate's argument, every call
  std::vector<double> envelope;    // log's argument (|env|), one per sample
  std::vector<double> gain;        // exp's argument, one per sample
};

class Chain {
public:
  explicit Chain(double rate) : sampleRate(rate) { Reset(); }

  void Apply(const Settings& s)
  {
    inGain = std::pow(10.0, s.inputDb / 20.0);
    outGain = std::pow(10.0, s.outputDb / 20.0);
    compDepthDb = s.compression * 1.5;
    lowGainDb = s.lowDb;
    midGainDb = s.midDb;
    midFreqHz = s.midKHz * 1000.0;
    highGainDb = s.highDb;
    eqIn = s.eqIn;
    eqLatency = s.eqIn == 1 ? 16.0 : 0.0;
    compIn = s.compIn;
    oversampleFactor = s.oversampling == 1 ? 2 : 0;
    oversampleLatency = s.oversampling == 1 ? 64 : 0;
  }

  void Reset()
  {
    comp.setup(0, 10.0, 100.0, 0.0, sampleRate);
    comp.gainDb = 0.0;
    comp.kneeFactor = 10.0;
    comp.ratio = 10.0;
    comp.threshold = 0.0;
    comp.kneeWidth = -0.0;
    comp.kneeLow = 0.0;
    comp.kneeHigh = 0.0;
    comp.slope = 0.9;
    comp.limitFlag = 0;
    upL.clear();
    downL.clear();
    upR.clear();
    downR.clear();
    decL.clear();
    decR.clear();
  }

  void Render(const double* inL, const double* inR, double* outL, double* outR, int frames,
              LibraryCalls* calls = nullptr)
  {
    // A. the sections, once per block
    dcL.configure(Biquad::kBandPass, 500.0 / sampleRate, 0.001, 0.0);
    dcR.configure(Biquad::kBandPass, 500.0 / sampleRate, 0.001, 0.0);
    lowL.configure(Biquad::kLowShelf, (50.0 / sampleRate) * 0.5, 0.305, lowGainDb);
    lowR.configure(Biquad::kLowShelf, (50.0 / sampleRate) * 0.5, 0.305, lowGainDb);
    midL.configure(Biquad::kPeak, (midFreqHz / sampleRate) * 0.5, 0.707, midGainDb);
    midR.configure(Biquad::kPeak, (midFreqHz / sampleRate) * 0.5, 0.707, midGainDb);
    highL.configure(Biquad::kHighShelf, (10000.0 / sampleRate) * 0.5, 0.305, highGainDb);
    highR.configure(Biquad::kHighShelf, (10000.0 / sampleRate) * 0.5, 0.305, highGainDb);

    // B. the chain, sample by sample
    const auto saturate = [calls](double w) {
      if (calls) calls->saturation.push_back(w);
      return SoftSaturate(w);
    };
    for (int i = 0; i < frames; ++i) {
      antiDenormal = -antiDenormal;  // B1
      const double dc = antiDenormal;
      // B2; a sample that is not finite (or beyond 1e30) enters as 0
      const double xL = std::fabs(inL[i]) <= 1e30 ? inL[i] : 0.0;
      const double xR = std::fabs(inR[i]) <= 1e30 ? inR[i] : 0.0;
      const double sL = (dcL.step(xL) + dc) * inGain;
      const double sR = (dcR.step(xR) + dc) * inGain;
      double pL, pR;  // B3
      if (oversampleFactor == 0) {
        pL = saturate(sL);
        pR = saturate(sR);
      } else {
        pL = pR = 0.0;
        for (int j = 0; j < 2; ++j) {
          const double uL = upL.process(j == 0 ? sL : 0.0);
          const double uR = upR.process(j == 0 ? sR : 0.0);
          const double vL = saturate(uL + uL);
          const double vR = saturate(uR + uR);
          const double dL = downL.process(vL);
          const double dR = downR.process(vR);
          if (j == 0) {
            pL = dL;
            pR = dR;
          }
        }
      }
      const double eqL = Equalise(pL, lowL, midL, highL, decL);  // B4
      const double eqR = Equalise(pR, lowR, midR, highR, decR);
      const double sigL = eqIn == 1 ? eqL : pL;  // B5
      const double sigR = eqIn == 1 ? eqR : pR;
      const double side = (sigL + sigR) * 0.5;  // B6
      comp.envFollower::process(side);
      if (calls) calls->envelope.push_back(std::fabs(comp.env));
      gainReductionDb = comp.computeGainDb();
      comp.setAttack(4.0);  // B7
      comp.setRelease(400.0);
      comp.setHold(0.0);
      comp.setRatio(compDepthDb == 0.0 ? 1.0 : 4.0);
      comp.setThreshold(-compDepthDb);
      comp.setKnee(0.3);
      comp.setLimit(0);
      double oL = sigL, oR = sigR;  // B8
      if (compIn == 1) {
        if (calls) calls->gain.push_back(gainReductionDb * 0.1151292546497);
        const double g = std::exp(gainReductionDb * 0.1151292546497);
        oL = g * sigL;
        oR = g * sigR;
      }
      outL[i] = ((oL - dc) * outGain) / inGain;
      outR[i] = ((oR - dc) * outGain) / inGain;
      const double target = compIn == 1 ? 1.0 - std::exp(gainReductionDb * 0.1151292546497) : 0.0;  // B9
      meterValue = MeterBallistics(meterState, target, sampleRate);
    }

    // C. the latency check
    const double total = oversampleLatency + eqLatency;
    if (total != latency) latency = static_cast<int>(total);
  }

  double sampleRate;
  double inGain = 1.0, outGain = 1.0, compDepthDb = 0.0, lowGainDb = 0.0, midGainDb = 0.0, midFreqHz = 150.0,
         highGainDb = 0.0;
  int eqIn = 1, compIn = 1, oversampleFactor = 0, oversampleLatency = 0;
  compressor comp;
  double meterState = 1.0, meterValue = 0.0, gainReductionDb = 0.0;
  HalfBandFir upL, downL, upR, downR;
  Biquad lowL, lowR, midL, midR, highL, highR, dcL, dcR;
  double antiDenormal = 1e-15;
  double eqLatency = 16.0;
  HalfBandDecimator decL, decR;
  int latency = 0;

private:
  static double Equalise(double p, Biquad& low, Biquad& mid, Biquad& high, HalfBandDecimator& dec)
  {
    const double r1 = low.step(p);
    const double z1 = low.step(0.0);
    const double r2 = mid.step(r1);
    const double z2 = mid.step(z1);
    const double r3 = high.step(r2);
    const double z3 = high.step(z2);
    return dec.process(r3, z3);
  }
};

}  // namespace drixtest::reference

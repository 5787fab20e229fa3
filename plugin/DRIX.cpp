#include "plugin/DRIX.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dsp/MeterBallistics.h"
#include "dsp/SameBits.h"
#include "dsp/SoftSaturate.h"
#include "editor/MakeEditorGraphics.h"
#include "params/ParamTable.h"

using iplug::FourCharCode;

namespace {

// Larger input magnitudes (and every non-finite one) enter the chain as 0: the gains after the DC blocker could
// otherwise overflow the sections' single precision and leave a section's state non-finite for good.
constexpr double kLargestInput = 1e30;

// The compressor settings each sample leaves for the next: ratio 4 (1 without compression), threshold -depth, knee
// 0.3 of the threshold, no limiting.
compressor::Settings CompressorSettings(double depthDb) { return {depthDb == 0.0 ? 1.0 : 4.0, -depthDb, 0.3, 0}; }

}  // namespace

iplug::PluginConfig DRIX::MakeConfig()
{
  iplug::PluginConfig config;
  config.paramCount = kNumParams;
  config.presetCount = 1;
  config.ioConfigs = "1-1 2-2";
  config.displayName = "DRIX";
  config.productTitle = "DRIX";
  config.makerName = "Quillmarsh";
  config.versionNumber = 0x00040000;
  config.pluginId = FourCharCode("DRX1");
  config.makerId = FourCharCode("Qmsh");
  config.initialLatency = 0;
  config.midiIn = false;
  config.midiOut = false;
  config.mpe = false;
  config.stateChunks = true;
  config.pluginType = 0;
  config.hasEditor = true;
  config.editorWidth = 171;
  config.editorHeight = 596;
  config.minEditorWidth = 85;  // half and twice the default size
  config.maxEditorWidth = 342;
  config.minEditorHeight = 298;
  config.maxEditorHeight = 1192;
  config.hostResize = false;
  config.bundleIdentifier = "";
  return config;
}

DRIX::DRIX(const iplug::InstanceInfo& info) : iplug::IPlugAAX(info, MakeConfig())
{
  DeclareParams(*this);
  mMakeGraphicsFunc = MakeGraphicsFunction(*this);
  mLayoutFunc = LayoutFunction();
}

void DRIX::OnParamChange(int paramIdx)
{
  if (paramIdx < 0 || paramIdx > kOversampling) return;
  const double v = GetParam(paramIdx)->Value();
  constexpr auto relaxed = std::memory_order_relaxed;
  switch (paramIdx) {
    case kInput: inGain.store(std::pow(10.0, v / 20.0), relaxed); break;
    case kOutput: outGain.store(std::pow(10.0, v / 20.0), relaxed); break;
    case kCompression: compDepthDb.store(v * 1.5, relaxed); break;
    case kLowGain: lowGainDb.store(v, relaxed); break;
    case kMidGain: midGainDb.store(v, relaxed); break;
    case kMidFrequency: midFreqHz.store(v * 1000.0, relaxed); break;
    case kHighGain: highGainDb.store(v, relaxed); break;
    case kEqualizerIn: {
      const int n = static_cast<int>(v);  // the stored value is exactly 0 or 1
      if (n == 0 || n == 1) {
        eqIn.store(n, relaxed);
        eqLatency.store(n == 1 ? 16.0 : 0.0, relaxed);
      }
      break;
    }
    case kCompressorIn: {
      const int n = static_cast<int>(v);
      if (n == 0 || n == 1) compIn.store(n, relaxed);
      break;
    }
    case kOversampling: {
      const int n = static_cast<int>(v);
      if (n == 0 || n == 1) {
        oversampleFactor.store(n == 1 ? 2 : 0, relaxed);
        oversampleLatency.store(n == 1 ? 64 : 0, relaxed);
      }
      break;
    }
    default: break;  // kMeter: the needle's slot carries no processing value
  }
}

void DRIX::ResetDsp()
{
  // 10 ms attack, 100 ms release, no hold; ratio 10, threshold 0 dB and a knee factor of 10, which is no knee
  comp.setup(0, 10.0, 100.0, 0.0, GetSampleRate());
  comp.restartGainComputer(10.0, 0.0, 10.0);
  oversampleUpL.clear();
  oversampleDownL.clear();
  oversampleUpR.clear();
  oversampleDownR.clear();
  eqDecimatorL.clear();
  eqDecimatorR.clear();
}

void DRIX::RefreshMeter() { SendParameterValueFromDelegate(kMeter, meterValue.load(std::memory_order_relaxed), false); }

void DRIX::DesignSections(double sampleRate)
{
  // the DC blockers run at the host rate; the equaliser at twice it, hence the factor 0.5
  const double lowDb = lowGainDb.load(std::memory_order_relaxed);
  const double midDb = midGainDb.load(std::memory_order_relaxed);
  const double midHz = midFreqHz.load(std::memory_order_relaxed);
  const double highDb = highGainDb.load(std::memory_order_relaxed);
  dcBlockL.reconfigure(Biquad::kBandPass, 500.0 / sampleRate, 0.001, 0.0);
  dcBlockR.reconfigure(Biquad::kBandPass, 500.0 / sampleRate, 0.001, 0.0);
  lowShelfL.reconfigure(Biquad::kLowShelf, (50.0 / sampleRate) * 0.5, 0.305, lowDb);
  lowShelfR.reconfigure(Biquad::kLowShelf, (50.0 / sampleRate) * 0.5, 0.305, lowDb);
  midPeakL.reconfigure(Biquad::kPeak, (midHz / sampleRate) * 0.5, 0.707, midDb);
  midPeakR.reconfigure(Biquad::kPeak, (midHz / sampleRate) * 0.5, 0.707, midDb);
  highShelfL.reconfigure(Biquad::kHighShelf, (10000.0 / sampleRate) * 0.5, 0.305, highDb);
  highShelfR.reconfigure(Biquad::kHighShelf, (10000.0 / sampleRate) * 0.5, 0.305, highDb);
}

void DRIX::RenderBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  const double sampleRate = GetSampleRate();
  DesignSections(sampleRate);

  if (nFrames > 0) {
    mDcBlock.Load(dcBlockL, dcBlockR);
    mLowShelf.Load(lowShelfL, lowShelfR);
    mMidPeak.Load(midPeakL, midPeakR);
    mHighShelf.Load(highShelfL, highShelfR);
    mSaturation.Begin();
    mEqDecimation.Begin(eqDecimatorL, eqDecimatorR);

    // A two-stage pipeline over the sub-blocks: the input stage of one runs in the same loop as the equaliser of
    // the one before, so that the two sections' recursions overlap. Each object still sees its samples in order.
    // the equalised sub-block's return to the host rate, the detector, the gain computer, output and meter
    const auto finish = [&](drix::SubBlock& block) {
      mEqDecimation.Decimate(block.count, block.eqL, block.eqR);
      Detect(block);
      ComputeGains(block);
      OutputAndMeter(block, sampleRate, outputs[0] + block.first, outputs[1] + block.first);
    };
    drix::SubBlock* previous = &mIdle;
    for (int start = 0, k = 0; start < nFrames; start += drix::SubBlock::kSize, ++k) {
      drix::SubBlock& block = mBlocks[k % 2];
      block.first = start;
      block.count = std::min(drix::SubBlock::kSize, nFrames - start);
      ReadParameters(block);
      InputAndEqualise(block, inputs[0] + start, inputs[1] + start, *previous);
      if (previous != &mIdle) finish(*previous);
      Saturate(block);
      previous = &block;
    }
    InputAndEqualise(mIdle, nullptr, nullptr, *previous);
    finish(*previous);

    mSaturation.End({oversampleUpL, oversampleDownL, oversampleUpR, oversampleDownR});
    mEqDecimation.End(eqDecimatorL, eqDecimatorR);
    mDcBlock.Store(dcBlockL, dcBlockR);
    mLowShelf.Store(lowShelfL, lowShelfR);
    mMidPeak.Store(midPeakL, midPeakR);
    mHighShelf.Store(highShelfL, highShelfR);
  }

  // 0, 16, 64 or 80 samples, reported when it differs from what the host last heard
  const double latency = oversampleLatency.load(std::memory_order_relaxed) + eqLatency.load(std::memory_order_relaxed);
  if (latency != GetLatency()) SetLatency(static_cast<int>(latency));
}

void DRIX::ReadParameters(drix::SubBlock& block)
{
  // every sample reads the parameters it uses once, here
  constexpr auto relaxed = std::memory_order_relaxed;
  for (int i = 0; i < block.count; ++i) {
    block.inGain[i] = inGain.load(relaxed);
    block.outGain[i] = outGain.load(relaxed);
    block.compDepthDb[i] = compDepthDb.load(relaxed);
    block.eqIn[i] = eqIn.load(relaxed);
    block.compIn[i] = compIn.load(relaxed);
    block.oversampleFactor[i] = oversampleFactor.load(relaxed);
  }
}

void DRIX::InputAndEqualise(drix::SubBlock& next, const iplug::sample* inL, const iplug::sample* inR,
                            drix::SubBlock& previous)
{
  // The equaliser at twice the rate by zero insertion: each section steps with the real-phase sample, then with
  // the zero phase; it runs whether it is in or not, so its sections always hold the recent signal.
  double* realL = mEqDecimation.RealPhase(0);
  double* realR = mEqDecimation.RealPhase(1);
  double* zeroL = mEqDecimation.ZeroPhase(0);
  double* zeroR = mEqDecimation.ZeroPhase(1);
  // the sections as locals, so their state stays in registers through the loop
  drix::StereoSection dc = mDcBlock, low = mLowShelf, mid = mMidPeak, high = mHighShelf;
  double offset = antiDenormal;

  const auto input = [&](int i) {
    offset = -offset;  // the offset's sign flips every sample
    next.dc[i] = offset;
    const double xL = std::fabs(inL[i]) <= kLargestInput ? inL[i] : 0.0;  // false for NaN too
    const double xR = std::fabs(inR[i]) <= kLargestInput ? inR[i] : 0.0;
    const drix::Double2 y = dc.Step(drix::Double2{xL, xR});
    const drix::Double2 s = (y + offset) * next.inGain[i];
    next.sL[i] = s[0];
    next.sR[i] = s[1];
  };
  const auto equalise = [&](int i) {
    const drix::Double2 r1 = low.Step(drix::Double2{previous.pL[i], previous.pR[i]});
    const drix::Double2 z1 = low.StepZero();
    const drix::Double2 r2 = mid.StepFloat(r1);
    const drix::Double2 z2 = mid.StepFloat(z1);
    const drix::Double2 r3 = high.StepFloat(r2);
    const drix::Double2 z3 = high.StepFloat(z2);
    realL[i] = r3[0];
    realR[i] = r3[1];
    zeroL[i] = z3[0];
    zeroR[i] = z3[1];
  };

  const int both = std::min(next.count, previous.count);
  for (int i = 0; i < both; ++i) {
    input(i);
    equalise(i);
  }
  for (int i = both; i < next.count; ++i) input(i);
  for (int i = both; i < previous.count; ++i) equalise(i);

  antiDenormal = offset;
  mDcBlock = dc;
  mLowShelf = low;
  mMidPeak = mid;
  mHighShelf = high;
}

void DRIX::Saturate(drix::SubBlock& block)
{
  // the oversampled samples first (their filters are objects of their own, so the order of calls between
  // stages of different objects does not matter)
  static_assert(drix::SubBlock::kSize <= drix::OversampledSaturation::kMaxCount, "a sub-block is one call");
  mSaturation.Process(block.count, block.oversampleFactor, block.sL, block.sR, block.pL, block.pR,
                      {oversampleUpL, oversampleDownL, oversampleUpR, oversampleDownR});

  // the host-rate curve over the sub-block: neighbouring samples' library calls overlap
  for (int i = 0; i < block.count; ++i) {
    if (block.oversampleFactor[i] != 2) {
      const double w[2] = {block.sL[i], block.sR[i]};
      double y[2];
      SoftSaturate(w, y);  // left and right together: their library calls interleave
      block.pL[i] = y[0];
      block.pR[i] = y[1];
    }
  }
}

void DRIX::Detect(drix::SubBlock& block)
{
  // the equaliser's output or its bypass, then the detector on the mid signal; its settings after every sample:
  // 4 ms attack, 400 ms release, no hold
  const auto side = [&](int i) {
    const double sigL = block.eqIn[i] != 0 ? block.eqL[i] : block.pL[i];
    const double sigR = block.eqIn[i] != 0 ? block.eqR[i] : block.pR[i];
    block.eqL[i] = sigL;
    block.eqR[i] = sigR;
    return (sigL + sigR) * 0.5;
  };
  const auto envelope = [&](int i, double env) { block.envDb[i] = compressor::envelopeDb(env); };
  comp.processBlock(block.count, side, envelope, comp.attackCoefFor(4.0), comp.releaseCoefFor(400.0),
                    comp.holdSamplesFor(0.0));
}

void DRIX::ComputeGains(drix::SubBlock& block)
{
  // the settings a sample makes act from the next one
  comp.computeGainDbBlock(block.envDb, block.gainDb, block.count,
                          [&](int i) { return CompressorSettings(block.compDepthDb[i]); });
  gainReductionDb = comp.gainDb;
}

void DRIX::OutputAndMeter(const drix::SubBlock& block, double sampleRate, iplug::sample* outL, iplug::sample* outR)
{
  constexpr int kSize = drix::SubBlock::kSize;
  // the compressor's linear gain; one exp serves the output and the meter target, as their arguments are equal
  double linear[kSize];
  for (int i = 0; i < block.count; ++i)
    linear[i] = block.compIn[i] != 0 ? compressor::linearGain(block.gainDb[i]) : 1.0;  // x 1.0 is exact

  if (!drix::SameBits(sampleRate, mMeterCoefRate) || mMeterCoef == 0.0) {
    mMeterCoefRate = sampleRate;
    mMeterCoef = MeterBallisticsCoef(sampleRate);
  }
  const double meterCoef = mMeterCoef;
  double meter = meterState;
  for (int i = 0; i < block.count; ++i) {
    const double g = linear[i];
    const drix::Double2 o = g * drix::Double2{block.eqL[i], block.eqR[i]};
    const drix::Double2 out = ((o - block.dc[i]) * block.outGain[i]) / block.inGain[i];
    outL[i] = out[0];
    outR[i] = out[1];
    // the meter towards the fraction of the level the compressor takes away
    MeterBallisticsStep(meter, block.compIn[i] != 0 ? 1.0 - g : 0.0, meterCoef);
  }
  meterState = meter;
  meterValue.store(meter, std::memory_order_relaxed);
}

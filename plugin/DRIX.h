#pragma once
// DRIX, the channel-strip plug-in: DC blocker, input gain, soft saturation (optionally at twice the rate), a
// three-band equaliser at twice the rate, a linked compressor and an output gain that undoes the input gain.

#include <atomic>
#include <cstdint>

#include "dsp/Biquad.h"
#include "dsp/DecimatorPair.h"
#include "dsp/HalfBandDecimator.h"
#include "dsp/HalfBandFir.h"
#include "dsp/OversampledSaturation.h"
#include "dsp/StereoSection.h"
#include "dsp/compressor.h"
#include "params/ParamIndex.h"
#include "platform/iplug/IPlugAAX.h"
#include "platform/iplug/PluginConfig.h"
#include "plugin/SubBlock.h"

class DRIX : public iplug::IPlugAAX {
public:
  explicit DRIX(const iplug::InstanceInfo& info);

  // The configuration record handed to the framework.
  static iplug::PluginConfig MakeConfig();

  // host or editor thread; turns the parameter's stored value into its processing value
  void OnParamChange(int paramIdx) override;
  using iplug::IEditorDelegate::OnParamChange;  // the framework's three-argument form, which calls the above
  // audio thread; no allocation, no lock
  void RenderBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;
  // host thread (effect initialisation) or audio thread (before an over-long block); no allocation, no lock
  void ResetDsp() override;
  // timer thread, every 20 ms; the meter value to the needle's controls
  void RefreshMeter() override;
  // host thread; the state record: the editor's width, height and scale, then every parameter value (100 bytes)
  bool SaveState(iplug::IByteChunk& chunk) const override;
  // host thread; reads the record from startPos as far as it goes, then the parameter reset. startPos + 100, or
  // -1 when the record was incomplete.
  int LoadState(const iplug::IByteChunk& chunk, int startPos) override;

protected:
  // Cached processing values: written by OnParamChange, read by RenderBlock, one relaxed atomic each.
  std::atomic<double> inGain{1.0};
  std::atomic<double> outGain{1.0};
  std::atomic<double> compDepthDb{0.0};
  std::atomic<double> lowGainDb{0.0};
  std::atomic<double> midGainDb{0.0};
  std::atomic<double> midFreqHz{150.0};
  std::atomic<double> highGainDb{0.0};
  std::atomic<int32_t> eqIn{1};
  std::atomic<int32_t> compIn{1};
  std::atomic<int32_t> oversampleFactor{0};
  std::atomic<int32_t> oversampleLatency{0};

  // Processing state, used only by RenderBlock and ResetDsp.
  compressor comp;
  double meterState = 1.0;
  std::atomic<double> meterValue{0.0};  // audio thread to timer thread
  double gainReductionDb = 0.0;
  HalfBandFir oversampleUpL, oversampleDownL, oversampleUpR, oversampleDownR;
  Biquad lowShelfL, lowShelfR, midPeakL, midPeakR, highShelfL, highShelfR, dcBlockL, dcBlockR;
  double antiDenormal = 1e-15;
  std::atomic<double> eqLatency{16.0};
  HalfBandDecimator eqDecimatorL, eqDecimatorR;

private:
  void DesignSections(double sampleRate);
  void ReadParameters(drix::SubBlock& block);
  // the input stage of `next` and the equaliser of `previous`, side by side in one loop
  void InputAndEqualise(drix::SubBlock& next, const iplug::sample* inL, const iplug::sample* inR,
                        drix::SubBlock& previous);
  void Saturate(drix::SubBlock& block);
  void Detect(drix::SubBlock& block);
  void ComputeGains(drix::SubBlock& block);
  void OutputAndMeter(const drix::SubBlock& block, double sampleRate, iplug::sample* outL, iplug::sample* outR);

  // Scratch of the sample loop and the coefficients it keeps while their inputs stay the same.
  drix::SubBlock mBlocks[2];
  drix::SubBlock mIdle;  // an empty sub-block, for the pipeline's first and last step
  drix::StereoSection mDcBlock, mLowShelf, mMidPeak, mHighShelf;
  drix::OversampledSaturation mSaturation;
  drix::DecimatorPair<drix::SubBlock::kSize> mEqDecimation;  // the equaliser's return to the host rate
  double mMeterCoefRate = 0.0;
  double mMeterCoef = 0.0;
};

static_assert(std::atomic<double>::is_always_lock_free && std::atomic<int32_t>::is_always_lock_free,
              "the values shared with the audio thread are exchanged without a lock");

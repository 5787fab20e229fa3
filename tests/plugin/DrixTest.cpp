/*
 * Tests DRIX through the DrixProbe subclass: its static configuration record and what the
 * framework makes of it, the parameter table, the members that parameter changes compute, and what
 * the render shows (latency reports, gain staging, side chain, resets, metering). The Drix fixture
 * puts the run loop on a manual clock and resets the plugin at 48 kHz before each test. Several
 * tests build fresh probes of their own instead, so that a table row or a render starts from
 * defaults. Members() snapshots the computed members, so a test can compare the whole state before
 * and after a call. Latency is checked through the probe's record of host reports, which appear
 * only once a block has been rendered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dsp/SoftSaturate.h"
#include "tests/plugin/DrixProbe.h"

namespace {

using drixtest::DrixProbe;
using drixtest::TestSignal;

// Also sets the reference dc blocker's frequency, 500 / kRate, which must match the plugin's own
// section to compare at 2e-6.
constexpr double kRate = 48000.0;

class Drix : public ::testing::Test {
protected:
  void SetUp() override
  {
    // With the manual clock, the meter tests move the framework's timer with AdvanceBy, so the
    // count of timer sends is deterministic.
    iplug::RunLoop::Current().UseManualClock();
    plugin.OnHostReset(kRate);
  }
  DrixProbe plugin;
};

// Reads MakeConfig's record without building an instance. The editor bounds are half and double
// the default size: 171 / 2 rounds down to 85, 171 * 2 = 342, 596 / 2 = 298, 596 * 2 = 1192.
TEST(DrixConfig, EveryFieldOfTheRecord)
{
  const iplug::PluginConfig c = DRIX::MakeConfig();
  EXPECT_EQ(c.paramCount, 11);
  EXPECT_EQ(c.presetCount, 1);
  EXPECT_STREQ(c.ioConfigs, "1-1 2-2");
  EXPECT_STREQ(c.displayName, "DRIX");
  EXPECT_STREQ(c.productTitle, "DRIX");
  EXPECT_STREQ(c.makerName, "Quillmarsh");
  EXPECT_EQ(c.versionNumber, 0x00040000);
  EXPECT_EQ(c.pluginId, 0x44525831);  // 'DRX1'
  EXPECT_EQ(c.makerId, 0x516D7368);   // 'Qmsh'
  EXPECT_EQ(c.initialLatency, 0);
  EXPECT_FALSE(c.midiIn || c.midiOut || c.mpe || c.hostResize);
  EXPECT_TRUE(c.stateChunks);
  EXPECT_EQ(c.pluginType, 0);
  EXPECT_TRUE(c.hasEditor);
  EXPECT_EQ(c.editorWidth, 171);
  EXPECT_EQ(c.editorHeight, 596);
  EXPECT_EQ(c.minEditorWidth, 85);
  EXPECT_EQ(c.maxEditorWidth, 342);
  EXPECT_EQ(c.minEditorHeight, 298);
  EXPECT_EQ(c.maxEditorHeight, 1192);
  EXPECT_STREQ(c.bundleIdentifier, "");
}

// ConstrainEditorSize clamps each dimension on its own: width 1000 comes down to the maximum 342,
// and height 100 goes up to the minimum 298.
TEST_F(Drix, FrameworkKeepsTheConfiguration)
{
  EXPECT_EQ(plugin.NParams(), 11);
  EXPECT_EQ(plugin.GetPluginName(), "DRIX");
  EXPECT_EQ(plugin.GetMfrName(), "Quillmarsh");
  EXPECT_EQ(plugin.GetVersionString(), "4.0.0");
  EXPECT_EQ(plugin.GetUniqueID(), iplug::FourCharCode("DRX1"));
  EXPECT_EQ(plugin.GetChannelIO().configs.size(), 2u);
  EXPECT_EQ(plugin.GetBlockSize(), 512);
  int w = 1000, h = 100;
  plugin.ConstrainEditorSize(w, h);
  EXPECT_EQ(w, 342);
  EXPECT_EQ(h, 298);
}

// The normalised default is the start value's place in the range: Input's 0 in -24..24 gives 0.5,
// and Mid Frequency starts at its minimum 0.15, which gives 0.0. Only the kTypeInt rows are
// expected to be stepped. The meter slot has no name and type kTypeNone, yet every row, the meter
// included, must still be automatable.
TEST_F(Drix, ParameterTable)
{
  const struct {
    int index;
    const char* name;
    iplug::IParam::EParamType type;
    double min, max, step, start;
    int decimals;
    double normalisedDefault;
    const char* startText;
  } table[] = {
      {kInput, "Input", iplug::IParam::kTypeDouble, -24, 24, 0.1, 0, 1, 0.5, "0.0 dB"},
      {kOutput, "Output", iplug::IParam::kTypeDouble, -24, 24, 0.1, 0, 1, 0.5, "0.0 dB"},
      {kCompression, "Compression", iplug::IParam::kTypeDouble, 0, 30, 0.1, 0, 1, 0.0, "0.0 dB"},
      {kLowGain, "Low Gain", iplug::IParam::kTypeDouble, -15, 15, 0.1, 0, 1, 0.5, "0.0 dB"},
      {kMidGain, "Mid Gain", iplug::IParam::kTypeDouble, -12, 12, 0.1, 0, 1, 0.5, "0.0 dB"},
      {kMidFrequency, "Mid Frequency", iplug::IParam::kTypeDouble, 0.15, 7, 0.01, 0.15, 2, 0.0, "0.15 kHz"},
      {kHighGain, "High Gain", iplug::IParam::kTypeDouble, -15, 15, 0.1, 0, 1, 0.5, "0.0 dB"},
      {kMeter, "", iplug::IParam::kTypeNone, 0, 1, 1, 0, 0, 0.0, "0"},
      {kEqualizerIn, "Equalizer Bypass", iplug::IParam::kTypeInt, 0, 1, 1, 1, 0, 1.0, "1"},
      {kCompressorIn, "Compressor Bypass", iplug::IParam::kTypeInt, 0, 1, 1, 1, 0, 1.0, "1"},
      {kOversampling, "Oversampling", iplug::IParam::kTypeInt, 0, 1, 1, 0, 0, 0.0, "0"},
  };
  for (const auto& row : table) {
    const iplug::IParam* p = plugin.GetParam(row.index);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetName(), row.name);
    EXPECT_EQ(p->Type(), row.type) << row.name;
    EXPECT_EQ(p->GetMin(), row.min) << row.name;
    EXPECT_EQ(p->GetMax(), row.max) << row.name;
    EXPECT_EQ(p->GetStep(), row.step) << row.name;
    EXPECT_EQ(p->Value(), row.start) << row.name;
    EXPECT_EQ(p->GetDisplayPrecision(), row.decimals) << row.name;
    EXPECT_EQ(p->GetDefaultNormalized(), row.normalisedDefault) << row.name;
    EXPECT_EQ(p->GetDisplay(true), row.startText) << row.name;
    EXPECT_EQ(p->GetStepped(), row.type == iplug::IParam::kTypeInt) << row.name;
    EXPECT_TRUE(p->GetCanAutomate());
  }
  // The table ends at kNumParams, so one past the last index yields no parameter.
  EXPECT_EQ(plugin.GetParam(kNumParams), nullptr);
}

// Each expected value follows from the parameter defaults: a gain of 1.0 is 10^(0/20), 150 Hz is
// 0.15 kHz × 1000, and an equaliser latency of 16 comes from the equaliser being in.
TEST_F(Drix, StartingValues)
{
  EXPECT_EQ(plugin.inGain.load(), 1.0);
  EXPECT_EQ(plugin.outGain.load(), 1.0);
  EXPECT_EQ(plugin.compDepthDb.load(), 0.0);
  EXPECT_EQ(plugin.lowGainDb.load(), 0.0);
  EXPECT_EQ(plugin.midGainDb.load(), 0.0);
  EXPECT_EQ(plugin.midFreqHz.load(), 150.0);
  EXPECT_EQ(plugin.highGainDb.load(), 0.0);
  EXPECT_EQ(plugin.eqIn.load(), 1);
  EXPECT_EQ(plugin.compIn.load(), 1);
  EXPECT_EQ(plugin.oversampleFactor.load(), 0);
  EXPECT_EQ(plugin.oversampleLatency.load(), 0);
  EXPECT_EQ(plugin.eqLatency.load(), 16.0);
  EXPECT_EQ(plugin.meterState, 1.0);
  EXPECT_EQ(plugin.meterValue.load(), 0.0);
  EXPECT_EQ(plugin.gainReductionDb, 0.0);
  EXPECT_EQ(plugin.antiDenormal, 1e-15);
  EXPECT_EQ(plugin.GetLatency(), 0) << "the equaliser's latency is reported by the first block, not before";
}

// Every cached member, to compare before and after a call.
std::vector<double> Members(DrixProbe& p)
{
  // The order must match the Member enum in ParameterChangeTable, which indexes this vector by it.
  return {p.inGain.load(),
          p.outGain.load(),
          p.compDepthDb.load(),
          p.lowGainDb.load(),
          p.midGainDb.load(),
          p.midFreqHz.load(),
          p.highGainDb.load(),
          double(p.eqIn.load()),
          double(p.compIn.load()),
          double(p.oversampleFactor.load()),
          double(p.oversampleLatency.load()),
          p.eqLatency.load()};
}

// With every parameter at its default, recalling a preset must recompute exactly the starting
// members, compared with exact equality.
TEST_F(Drix, ParameterResetOnDefaultsRecomputesTheStartingValues)
{
  const std::vector<double> before = Members(plugin);
  plugin.OnParamReset(iplug::kPresetRecall);
  EXPECT_EQ(Members(plugin), before);
}

// Each row runs on a fresh probe, so only that row's change differs from the default snapshot.
// Gains are 10^(dB/20): -24 dB gives 10^-1.2 ≈ 0.0631. The depth is 1.5 × Compression, so 30 gives
// 45 and 10 gives 15. Mid Frequency is kHz × 1000, so 0.15, and -1 after clamping, leave 150
// unchanged. Oversampling rounds to the nearer step: 0.5 turns it on (factor 2, latency 64) and
// 0.4 keeps it off.
TEST_F(Drix, ParameterChangeTable)
{
  enum Member { kInGain, kOutGain, kDepth, kLow, kMid, kMidHz, kHigh, kEqIn, kCompIn, kFactor, kOsLatency, kEqLatency };
  const struct {
    int index;
    double value;
    std::vector<std::pair<int, double>> expected;  // members that change
  } table[] = {
      {kInput, -24.0, {{kInGain, 0.06309573444801933}}},
      {kInput, 24.0, {{kInGain, 15.848931924611133}}},
      {kInput, 6.0, {{kInGain, 1.9952623149688795}}},
      {kOutput, 6.0, {{kOutGain, 1.9952623149688795}}},
      {kCompression, 30.0, {{kDepth, 45.0}}},
      {kCompression, 10.0, {{kDepth, 15.0}}},
      {kCompression, 40.0, {{kDepth, 45.0}}},  // clamped to 30 first
      {kLowGain, -15.0, {{kLow, -15.0}}},
      {kMidGain, 12.0, {{kMid, 12.0}}},
      {kMidFrequency, 7.0, {{kMidHz, 7000.0}}},
      {kMidFrequency, 0.15, {}},
      {kMidFrequency, -1.0, {}},  // clamped to 0.15
      {kHighGain, 3.5, {{kHigh, 3.5}}},
      {kOversampling, 1.0, {{kFactor, 2.0}, {kOsLatency, 64.0}}},
      {kOversampling, 0.5, {{kFactor, 2.0}, {kOsLatency, 64.0}}},  // rounds to 1
      {kOversampling, 0.4, {}},
      {kEqualizerIn, 0.0, {{kEqIn, 0.0}, {kEqLatency, 0.0}}},
      {kCompressorIn, 0.0, {{kCompIn, 0.0}}},
      {kInput, std::numeric_limits<double>::quiet_NaN(), {}},  // the default, 0 dB
      {kMeter, 0.8, {}},
  };
  for (const auto& row : table) {
    DrixProbe p;
    std::vector<double> expected = Members(p);
    // Only the listed members are overwritten; every other entry must stay at its default.
    for (const auto& [member, value] : row.expected) expected[static_cast<size_t>(member)] = value;
    p.Set(row.index, row.value);
    EXPECT_EQ(Members(p), expected) << "index " << row.index << " value " << row.value;
    // Repeating the same Set must leave the state unchanged, so a change is a function of the
    // value alone.
    p.Set(row.index, row.value);
    EXPECT_EQ(Members(p), expected) << "a second identical call changes nothing more";
  }
}

// Input and oversampling are moved off their defaults first, so any index that wrongly recomputed
// or reset members would show a difference. -1 and 1000 lie outside the parameter table
// altogether.
TEST_F(Drix, IndicesWithoutAProcessingValueChangeNothing)
{
  plugin.Set(kInput, 6.0);
  plugin.Set(kOversampling, 1.0);
  const std::vector<double> before = Members(plugin);
  for (int index : {7, 11, -1, 1000}) {
    plugin.OnParamChange(index);
    EXPECT_EQ(Members(plugin), before) << index;
  }
}

// The members follow each switch both ways: off gives zeros, and on again gives the equaliser its
// 16 samples back.
TEST_F(Drix, SwitchOffThenOnAgain)
{
  plugin.Set(kOversampling, 1.0);
  plugin.Set(kOversampling, 0.0);
  EXPECT_EQ(plugin.oversampleFactor.load(), 0);
  EXPECT_EQ(plugin.oversampleLatency.load(), 0);
  plugin.Set(kEqualizerIn, 0.0);
  plugin.Set(kEqualizerIn, 1.0);
  EXPECT_EQ(plugin.eqIn.load(), 1);
  EXPECT_EQ(plugin.eqLatency.load(), 16.0);
}

// At the defaults the gains are 1 and the compressor ratio is 1, so the output is the input
// through the dc blocker and SoftSaturate, delayed by the equaliser's 16 samples. Identical inputs
// must give identical channels.
TEST_F(Drix, DefaultsGiveTheDcBlockedSaturatedInputSixteenSamplesLater)
{
  constexpr int kFrames = 2048;
  const std::vector<double> x = TestSignal(kFrames, 0);
  std::vector<double> outL(kFrames), outR(kFrames);
  plugin.Render(x.data(), x.data(), outL.data(), outR.data(), kFrames);
  EXPECT_EQ(plugin.latencyReports, std::vector<int>{16});
  EXPECT_EQ(plugin.GetLatency(), 16);

  // Configured with the same arguments as the plugin's dc section, so the two follow the same
  // sequence.
  Biquad dc;
  dc.configure(Biquad::kBandPass, 500.0 / kRate, 0.001, 0.0);
  std::vector<double> expected(kFrames);
  for (int i = 0; i < kFrames; ++i) expected[i] = SoftSaturate(dc.step(x[i]));
  // The 16 samples of delay come out as silence.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(outL[i], 0.0, 1e-12) << i;
  for (int i = 16; i < kFrames; ++i) {
    EXPECT_NEAR(outL[i], expected[i - 16], 2e-6) << i;  // single-precision sections
    EXPECT_EQ(outL[i], outR[i]);
  }
  EXPECT_EQ(plugin.gainReductionDb, 0.0) << "ratio 1 at Compression 0";
}

// Each step sets a parameter, checks that the latency has not moved yet, renders one block and
// checks the new total. Worked through: the meter step only lets the first block report the
// default 16; oversampling on gives 64 + 16 = 80; equaliser off gives 64; oversampling off gives
// 0; equaliser on gives 16.
TEST_F(Drix, LatencyIsReportedAtTheEndOfTheBlockThatFirstSawTheSwitch)
{
  std::vector<double> in(64, 0.1), out(64);
  const struct {
    int index;
    double value;
    int latencyAfter;
  } steps[] = {{kMeter, 0.0, 16},
               {kOversampling, 1.0, 80},
               {kEqualizerIn, 0.0, 64},
               {kOversampling, 0.0, 0},
               {kEqualizerIn, 1.0, 16}};
  std::vector<int> expectedReports;
  for (const auto& s : steps) {
    plugin.Set(s.index, s.value);
    EXPECT_EQ(plugin.GetLatency(), expectedReports.empty() ? 0 : expectedReports.back()) << "not before the block";
    plugin.Render(in.data(), in.data(), out.data(), out.data(), 64);
    expectedReports.push_back(s.latencyAfter);
    EXPECT_EQ(plugin.GetLatency(), s.latencyAfter);
    // A second block per step must not add a report, so reports come one per change.
    plugin.Render(in.data(), in.data(), out.data(), out.data(), 64);
  }
  EXPECT_EQ(plugin.latencyReports, expectedReports) << "one report per change";
}

// The latency check still runs with no frames, so 64 + 16 = 80 is reported. The antiDenormal sign
// flip and the meter move only per sample, so they stay put.
TEST_F(Drix, ZeroFramesStillReportsAPendingLatencyAndMovesNothing)
{
  plugin.Set(kOversampling, 1.0);
  const double offset = plugin.antiDenormal;
  plugin.Render(nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(plugin.latencyReports, std::vector<int>{80});
  EXPECT_EQ(plugin.antiDenormal, offset);
  EXPECT_EQ(plugin.meterValue.load(), 0.0);
}

// While bypassed, nothing is reported and the buffers pass through unchanged. The pending 16 is
// reported by the first block after release.
TEST_F(Drix, BypassHoldsTheLatencyReportUntilReleased)
{
  plugin.SetBypassed(true);
  std::vector<float> l(32, 0.5f), r(32, 0.5f);
  float* buffers[] = {l.data(), r.data()};
  plugin.ProcessBlockFloat(buffers, buffers, 32);
  EXPECT_TRUE(plugin.latencyReports.empty());
  EXPECT_EQ(l, std::vector<float>(32, 0.5f)) << "latency 0: straight through";
  plugin.SetBypassed(false);
  plugin.ProcessBlockFloat(buffers, buffers, 32);
  EXPECT_EQ(plugin.latencyReports, std::vector<int>{16});
}

// RMS from index from to the end; from must be smaller than the size, or the division is by zero.
double Rms(const std::vector<double>& x, int from)
{
  double sum = 0.0;
  for (size_t i = static_cast<size_t>(from); i < x.size(); ++i) sum += x[i] * x[i];
  return std::sqrt(sum / static_cast<double>(x.size() - static_cast<size_t>(from)));
}

// With the equaliser and compressor out, the output is the saturated signal times the output gain,
// divided by the input gain. +6 dB input therefore cancels except for what SoftSaturate does to
// the larger signal (within 0.01 dB), while +6 dB output shows in full.
TEST_F(Drix, InputGainIsTakenBackOutOutputGainIsNot)
{
  constexpr int kFrames = 4800;
  const std::vector<double> x = TestSignal(kFrames, 0);
  const auto render = [&](double inputDb, double outputDb) {
    DrixProbe p;
    p.OnHostReset(kRate);
    p.Set(kEqualizerIn, 0.0);
    p.Set(kCompressorIn, 0.0);
    p.Set(kCompression, 20.0);  // out of the chain, so no effect
    p.Set(kInput, inputDb);
    p.Set(kOutput, outputDb);
    std::vector<double> l(kFrames), r(kFrames);
    p.Render(x.data(), x.data(), l.data(), r.data(), kFrames);
    return l;
  };
  const double flat = Rms(render(0.0, 0.0), 100);
  EXPECT_NEAR(20.0 * std::log10(Rms(render(6.0, 0.0), 100) / flat), 0.0, 0.01);
  EXPECT_NEAR(20.0 * std::log10(Rms(render(0.0, 6.0), 100) / flat), 6.0, 0.001);
}

// The side chain is (L + R) / 2, so silence on the right halves the detector signal. This gives
// less reduction, a value nearer 0, than identical channels. The reductions are negative decibels,
// so harder compression means a smaller number.
TEST_F(Drix, MonoSideChainIsHalfTheLeftChannel)
{
  constexpr int kFrames = 9600;
  const std::vector<double> x = TestSignal(kFrames, 0);
  const std::vector<double> silence(kFrames, 0.0);
  const auto gainReduction = [&](bool stereo) {
    DrixProbe p;
    p.OnHostReset(kRate);
    p.Set(kCompression, 10.0);
    std::vector<double> l(kFrames), r(kFrames);
    p.Render(x.data(), stereo ? x.data() : silence.data(), l.data(), r.data(), kFrames);
    return p.gainReductionDb;
  };
  const double mono = gainReduction(false);
  const double stereo = gainReduction(true);
  EXPECT_LT(stereo, mono) << "the same signal in both channels compresses harder";
  EXPECT_LE(mono, 0.0);

  // a mono instance through the framework: the right path processes silence
  DrixProbe viaFramework;
  viaFramework.OnHostReset(kRate);
  // With one channel, the framework feeds the right path silence, matching the mono render above
  // apart from float rounding.
  ASSERT_TRUE(viaFramework.SetChannelCounts(1, 1));
  viaFramework.Set(kCompression, 10.0);
  std::vector<float> in(x.begin(), x.end()), out(kFrames);
  const float* ins[] = {in.data()};
  float* outs[] = {out.data()};
  // Twenty blocks of 480 cover the 9600 frames.
  for (int start = 0; start < kFrames; start += 480) {
    const float* i[] = {ins[0] + start};
    float* o[] = {outs[0] + start};
    viaFramework.ProcessBlockFloat(i, o, 480);
  }
  EXPECT_NEAR(viaFramework.gainReductionDb, mono, 0.01) << "float host buffers round the input, nothing more";
}

// A reset comes from the first block larger than the configured 512-frame block size. The second
// 513-frame block and the later 512-frame block do not reset again. resetsAtStart removes the
// count from the fixture's OnHostReset.
TEST_F(Drix, FirstBlockOf513FramesResetsALaterOneDoesNot)
{
  const int resetsAtStart = plugin.resets;
  const struct {
    int frames, resetsAfter;
  } blocks[] = {{512, 0}, {64, 0}, {513, 1}, {513, 1}, {512, 1}};
  for (const auto& b : blocks) {
    std::vector<float> l(b.frames, 0.1f), r(b.frames, 0.1f);
    float* buffers[] = {l.data(), r.data()};
    plugin.ProcessBlockFloat(buffers, buffers, b.frames);
    EXPECT_EQ(plugin.resets - resetsAtStart, b.resetsAfter) << b.frames;
  }
}

// After OnHostReset, the compressor holds Reset's values. Rendering one sample applies the
// per-sample settings (attack 4, release 400, ratio 1 at Compression 0, knee 0.3), which changes
// the coefficients at either rate.
TEST(DrixReset, CoefficientsAtTheSampleRate)
{
  const struct {
    double rate, attack, release, attackAfter, releaseAfter;
  } table[] = {{48000.0, 0.990452, 0.999041, 0.976300, 0.999760}, {44100.0, 0.989612, 0.998956, 0.974231, 0.999739}};
  for (const auto& row : table) {
    DrixProbe p;
    p.OnHostReset(row.rate);
    EXPECT_NEAR(p.comp.attackCoef, row.attack, 1e-6) << row.rate;
    EXPECT_NEAR(p.comp.releaseCoef, row.release, 1e-6) << row.rate;
    EXPECT_EQ(p.comp.ratio, 10.0);
    EXPECT_EQ(p.comp.kneeFactor, 10.0);
    EXPECT_EQ(p.comp.slope, 0.9);
    EXPECT_EQ(p.comp.env, 0.0);
    const double in[1] = {0.5};
    double out[1];
    p.Render(in, in, out, out, 1);
    EXPECT_NEAR(p.comp.attackCoef, row.attackAfter, 1e-6) << row.rate;
    EXPECT_NEAR(p.comp.releaseCoef, row.releaseAfter, 1e-6) << row.rate;
    EXPECT_EQ(p.comp.ratio, 1.0) << "Compression 0";
    EXPECT_EQ(p.comp.kneeFactor, 0.3);
    EXPECT_EQ(p.comp.threshold, 0.0);
    EXPECT_FALSE(p.comp.kneeWidth > 0.0) << "no knee";
  }
}

// After an oversampled render, ResetDsp zeroes only the interpolator and decimator histories.
// Their antiDenormal offset, the dc blocker, the meter state and the reported latency of 80
// survive.
TEST_F(Drix, ResetClearsTheHalfBandFiltersAndLeavesTheRest)
{
  plugin.Set(kOversampling, 1.0);
  const std::vector<double> x = TestSignal(256, 0);
  std::vector<double> out(256);
  plugin.Render(x.data(), x.data(), out.data(), out.data(), 256);
  const double dcState = plugin.dcBlockL.z1;
  const double meter = plugin.meterState;
  const double offset = plugin.oversampleUpL.antiDenormal;
  plugin.ResetDsp();
  for (int j = 0; j < HalfBandFir::kTaps; ++j) EXPECT_EQ(plugin.oversampleUpL.cell(j), 0.0);
  for (int j = 0; j < HalfBandDecimator::kHistory; ++j) EXPECT_EQ(plugin.eqDecimatorL.cell(j), 0.0);
  EXPECT_EQ(plugin.oversampleUpL.antiDenormal, offset);
  EXPECT_EQ(plugin.dcBlockL.z1, dcState);
  EXPECT_EQ(plugin.meterState, meter);
  EXPECT_EQ(plugin.GetLatency(), 80);
}

// RefreshMeter sends meterValue once as a plain value; the probe expects it not normalised. The
// parameter's stored value stays 0.
TEST_F(Drix, RefreshMeterHandsTheMeterValueToTheNeedlesControls)
{
  plugin.Set(kCompression, 10.0);
  const std::vector<double> x = TestSignal(4800, 0);
  std::vector<double> out(4800);
  plugin.Render(x.data(), x.data(), out.data(), out.data(), 4800);
  plugin.RefreshMeter();
  ASSERT_EQ(plugin.toControls.size(), 1u);
  EXPECT_EQ(plugin.toControls[0].first, kMeter);
  EXPECT_EQ(plugin.toControls[0].second, plugin.meterValue.load());
  EXPECT_EQ(plugin.GetParam(kMeter)->Value(), 0.0) << "the slot's own value never moves";

  // on the framework's timer
  plugin.toControls.clear();
  // Forty milliseconds on the manual clock fire the framework's meter timer twice.
  iplug::RunLoop::Current().AdvanceBy(std::chrono::milliseconds(40));
  EXPECT_EQ(plugin.toControls.size(), 2u);
}

// A plain DRIX records nothing, so only the meter parameter's value can be checked, and it stays 0
// both on a direct call and on the timer.
TEST_F(Drix, RefreshMeterWithNoEditorDoesNothing)
{
  DRIX bare{iplug::InstanceInfo{}};
  bare.OnHostReset(kRate);
  bare.RefreshMeter();
  EXPECT_EQ(bare.GetParam(kMeter)->Value(), 0.0);
  iplug::RunLoop::Current().AdvanceBy(std::chrono::milliseconds(100));
  EXPECT_EQ(bare.GetParam(kMeter)->Value(), 0.0);
}

}  // namespace

/*
 * Times the DSP building blocks one sample at a time, each production form beside its
 * drixtest::literal counterpart where one exists. Every benchmark builds one object, then
 * perSample drives it with a lambda that takes a sample from a fixed noise block and returns a
 * value. DoNotOptimize consumes that value, so the work is kept. The object carries its state from
 * one iteration to the next, as it would in a stream.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "dsp/Biquad.h"
#include "dsp/HalfBandDecimator.h"
#include "dsp/HalfBandFir.h"
#include "dsp/MeterBallistics.h"
#include "dsp/SoftSaturate.h"
#include "dsp/compressor.h"
#include "tests/dsp/LiteralDsp.h"

namespace {

namespace literal = drixtest::literal;

// A block of noise the objects read in a loop, so the input is not a constant.
const std::vector<double>& noise()
{
  // Built once on first call, and every benchmark then shares it; the fixed seed gives the same
  // samples on every run.
  static const std::vector<double> samples = [] {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> amp(-1.0, 1.0);
    // The size must stay a power of two, because perSample wraps its index with a mask.
    std::vector<double> v(4096);
    for (double& x : v) x = amp(rng);
    return v;
  }();
  return samples;
}

template <typename Body>
void perSample(benchmark::State& state, Body body)
{
  const std::vector<double>& in = noise();
  size_t i = 0;
  for (auto _ : state) {
    // Handing the result to DoNotOptimize keeps the compiler from dropping a body whose output is
    // otherwise unused.
    benchmark::DoNotOptimize(body(in[i]));
    // This wraps the index by masking: with 4096 samples the mask is 4095, so the index 4095 steps
    // to 0.
    i = (i + 1) & (in.size() - 1);
  }
  // One iteration is one sample, so the items-per-second figure reads as samples per second.
  state.SetItemsProcessed(state.iterations());
}

void BM_BiquadStep(benchmark::State& state)
{
  Biquad s;
  // Fc is in cycles per sample: 1000 Hz at 96 kHz is about 0.0104.
  s.configure(kPeak, 1000.0 / 96000.0, 0.707, 6.0);
  perSample(state, [&](double x) { return s.step(static_cast<float>(x)); });
}
BENCHMARK(BM_BiquadStep);

void BM_BiquadConfigure(benchmark::State& state)
{
  Biquad s;
  perSample(state, [&](double x) {
    // The gain follows the input over -12 to +12 dB, so each call designs anew and crosses between
    // the boost and cut branches as the sign changes.
    s.configure(kHighShelf, 10000.0 / 96000.0, 0.305, x * 12.0);
    // Returning a0 makes the design observable.
    return s.a0;
  });
}
BENCHMARK(BM_BiquadConfigure);

void BM_HalfBandFir(benchmark::State& state)
{
  HalfBandFir f;
  perSample(state, [&](double x) { return f.process(x); });
}
BENCHMARK(BM_HalfBandFir);

void BM_HalfBandFirAdvance(benchmark::State& state)
{
  HalfBandFir f;
  perSample(state, [&](double x) {
    f.advance(x);
    // advance returns nothing; antiDenormal flips on every call, so returning it gives the call a
    // result that depends on it.
    return f.antiDenormal;
  });
}
BENCHMARK(BM_HalfBandFirAdvance);

void BM_HalfBandFirLiteralShift(benchmark::State& state)
{
  literal::HalfBandFir f;
  perSample(state, [&](double x) { return f.process(x); });
}
BENCHMARK(BM_HalfBandFirLiteralShift);

void BM_HalfBandDecimator(benchmark::State& state)
{
  HalfBandDecimator d;
  // Each call consumes a pair of 2x samples; passing x and -x gives distinct values without a
  // second read.
  perSample(state, [&](double x) { return d.process(x, -x); });
}
BENCHMARK(BM_HalfBandDecimator);

void BM_HalfBandDecimatorLiteralShift(benchmark::State& state)
{
  literal::HalfBandDecimator d;
  perSample(state, [&](double x) { return d.process(x, -x); });
}
BENCHMARK(BM_HalfBandDecimatorLiteralShift);

// The setters as block processing calls them: every sample, same times.
void BM_AttackReleaseCached(benchmark::State& state)
{
  compressor c;
  c.setup(0, 10.0, 100.0, 0.0, 48000.0);
  perSample(state, [&](double) {
    c.setAttack(4.0);
    c.setRelease(400.0);
    // The same arguments go in every sample, so this measures the setters when their values do not
    // change.
    return c.attackCoef + c.releaseCoef;
  });
}
BENCHMARK(BM_AttackReleaseCached);

void BM_AttackReleaseLiteralPow(benchmark::State& state)
{
  literal::Compressor c;
  c.setup(0, 10.0, 100.0, 0.0, 48000.0);
  perSample(state, [&](double) {
    c.setAttack(4.0);
    c.setRelease(400.0);
    return c.attackCoef + c.releaseCoef;
  });
}
BENCHMARK(BM_AttackReleaseLiteralPow);

// One sample of the compressor as block processing drives it: detector,
// gain computer, then the seven setters.
template <typename Comp, typename Detect>
void compressorSample(benchmark::State& state, Comp& c, Detect detect)
{
  c.setup(0, 10.0, 100.0, 0.0, 48000.0);
  perSample(state, [&](double x) {
    detect(c, x);
    const double g = c.computeGainDb();
    c.setAttack(4.0);
    c.setRelease(400.0);
    c.setHold(0.0);
    c.setRatio(4.0);
    c.setThreshold(-15.0);
    c.setKnee(0.3);
    c.setLimit(0);
    return g;
  });
}

void BM_CompressorSample(benchmark::State& state)
{
  compressor c;
  // This qualified call runs the envFollower base's process, the detector step, and not any
  // process of compressor itself.
  compressorSample(state, c, [](compressor& k, double x) { k.envFollower::process(x); });
}
BENCHMARK(BM_CompressorSample);

void BM_CompressorSampleLiteral(benchmark::State& state)
{
  literal::Compressor c;
  compressorSample(state, c, [](literal::Compressor& k, double x) { k.detect(x); });
}
BENCHMARK(BM_CompressorSampleLiteral);

void BM_CompressorProcess(benchmark::State& state)
{
  compressor c;
  c.setup(0, 4.0, 400.0, 0.0, 48000.0);
  c.setThreshold(-15.0);
  c.setKnee(0.3);
  perSample(state, [&](double x) { return c.process(x); });
}
BENCHMARK(BM_CompressorProcess);

void BM_MeterBallistics(benchmark::State& state)
{
  double meter = 1.0;
  // This form is given the rate on every call.
  perSample(state, [&](double x) { return MeterBallistics(meter, x * 0.5, 48000.0); });
}
BENCHMARK(BM_MeterBallistics);

void BM_MeterBallisticsStep(benchmark::State& state)
{
  double meter = 1.0;
  // Here the coefficient for 48 kHz is computed once, outside the timed loop, and reused on every
  // step.
  const double coef = MeterBallisticsCoef(48000.0);
  perSample(state, [&](double x) { return MeterBallisticsStep(meter, x * 0.5, coef); });
}
BENCHMARK(BM_MeterBallisticsStep);

void BM_SoftSaturate(benchmark::State& state)
{
  // The doubled input spans -2 to 2, which reaches beyond the ±1 range of the noise.
  perSample(state, [](double x) { return SoftSaturate(2.0 * x); });
}
BENCHMARK(BM_SoftSaturate);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();

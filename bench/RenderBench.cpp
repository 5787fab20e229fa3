// RenderBlock per stereo sample in 512-frame blocks at 48 kHz, equaliser and compressor in, Compression 10, with
// oversampling off and on; beside it the floor: on the same signal, only the library calls the chain cannot
// avoid (per saturation call its two tanh and two atan, per sample one log and one exp), with the arguments the
// chain gives them; the literal per-sample transcription of the chain, for comparison; and RenderBlock's ratio to
// the floor, timed in alternation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "plugin/DRIX.h"
#include "tests/plugin/ReferenceChain.h"

namespace {

namespace reference = drixtest::reference;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kSignalBlocks = 94;  // about a second of signal, looped
constexpr int kSignalFrames = kBlock * kSignalBlocks;

std::vector<double> Signal(int channel)
{
  std::vector<double> x(kSignalFrames);
  uint32_t noise = 12345u + static_cast<uint32_t>(channel) * 777u;
  for (int i = 0; i < kSignalFrames; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double t = i / kRate;
    x[i] = 0.25 * std::sin(2.0 * M_PI * (220.0 + 110.0 * channel) * t) + 0.12 * std::sin(2.0 * M_PI * 3150.0 * t) +
           0.02 * (static_cast<double>(noise >> 8) / 8388608.0 - 1.0);
  }
  return x;
}

reference::Settings BenchSettings(int oversampling)
{
  reference::Settings s;
  s.compression = 10.0;
  s.oversampling = oversampling;
  return s;
}

// DRIX set up as the benchmarks run it, rendering the looped signal block by block.
class BenchDrix : public DRIX {
public:
  explicit BenchDrix(int oversampling) : DRIX(iplug::InstanceInfo{}), mInL(Signal(0)), mInR(Signal(1))
  {
    OnHostReset(kRate);
    GetParam(kCompression)->Set(10.0);
    GetParam(kOversampling)->Set(oversampling);
    OnParamReset(iplug::kPresetRecall);
  }

  void RenderNext()
  {
    const int at = (mBlock++ % kSignalBlocks) * kBlock;
    iplug::sample* ins[2] = {&mInL[at], &mInR[at]};
    iplug::sample* outs[2] = {mOutL, mOutR};
    RenderBlock(ins, outs, kBlock);
    benchmark::DoNotOptimize(mOutL);
    benchmark::ClobberMemory();
  }

private:
  std::vector<double> mInL, mInR;
  double mOutL[kBlock], mOutR[kBlock];
  int mBlock = 0;
};

void PerSample(benchmark::State& state)
{
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBlock);
  state.counters["ns_per_sample"] =
      benchmark::Counter(kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RenderBlock(benchmark::State& state)
{
  BenchDrix plugin(static_cast<int>(state.range(0)));
  for (auto _ : state) plugin.RenderNext();
  PerSample(state);
}

void BM_Literal(benchmark::State& state)
{
  std::vector<double> inL = Signal(0), inR = Signal(1), outL(kBlock), outR(kBlock);
  reference::Chain chain(kRate);
  chain.Apply(BenchSettings(static_cast<int>(state.range(0))));
  int block = 0;
  for (auto _ : state) {
    const int at = (block++ % kSignalBlocks) * kBlock;
    chain.Render(&inL[at], &inR[at], outL.data(), outR.data(), kBlock);
    benchmark::DoNotOptimize(outL.data());
    benchmark::ClobberMemory();
  }
  PerSample(state);
}

// The arguments of every unavoidable library call over the whole signal, in the chain's order.
struct FloorArguments {
  std::vector<double> tanhArgs;  // two per saturation call: w^3, w^2
  std::vector<double> atanArgs;  // two per saturation call: the tanh mix, w^7
  std::vector<double> logArgs;   // one per stereo sample
  std::vector<double> expArgs;   // one per stereo sample
  int tanhPerSample = 0;
};

FloorArguments Record(int oversampling)
{
  std::vector<double> inL = Signal(0), inR = Signal(1), outL(kSignalFrames), outR(kSignalFrames);
  reference::Chain chain(kRate);
  chain.Apply(BenchSettings(oversampling));
  reference::LibraryCalls calls;
  for (int b = 0; b < kSignalBlocks; ++b)
    chain.Render(&inL[b * kBlock], &inR[b * kBlock], &outL[b * kBlock], &outR[b * kBlock], kBlock, &calls);
  FloorArguments args;
  for (double w : calls.saturation) {
    const double w2 = w * w;
    const double w3 = w2 * w;
    args.tanhArgs.push_back(w3);
    args.tanhArgs.push_back(w2);
    args.atanArgs.push_back(std::tanh(w3) * 0.001 + std::tanh(w2) * 0.00001);
    args.atanArgs.push_back(w3 * w * w * w * w);
  }
  args.logArgs = calls.envelope;
  args.expArgs = calls.gain;
  args.tanhPerSample = static_cast<int>(args.tanhArgs.size() / static_cast<size_t>(kSignalFrames));
  return args;
}

// The floor's calls for one block of the signal.
void FloorBlock(const FloorArguments& args, int block)
{
  const size_t perBlock = static_cast<size_t>(args.tanhPerSample) * kBlock;
  const size_t b = static_cast<size_t>(block % kSignalBlocks);
  double sink = 0.0;
  const double* t = &args.tanhArgs[b * perBlock];
  const double* a = &args.atanArgs[b * perBlock];
  for (size_t i = 0; i < perBlock; ++i) sink += std::tanh(t[i]) + std::atan(a[i]);
  const double* l = &args.logArgs[b * kBlock];
  const double* e = &args.expArgs[b * kBlock];
  for (int i = 0; i < kBlock; ++i) sink += std::log(l[i]) + std::exp(e[i]);
  benchmark::DoNotOptimize(sink);
}

void BM_Floor(benchmark::State& state)
{
  const FloorArguments args = Record(static_cast<int>(state.range(0)));
  int block = 0;
  for (auto _ : state) FloorBlock(args, block++);
  PerSample(state);
}

// RenderBlock's time over the floor's, measured in alternating bursts so that both see the same state of a shared
// machine: the median of the bursts' ratios holds still where the separate timings drift with the load.
void BM_RatioToFloor(benchmark::State& state)
{
  constexpr int kBurst = 16;
  using Clock = std::chrono::steady_clock;
  const int oversampling = static_cast<int>(state.range(0));
  const FloorArguments args = Record(oversampling);
  BenchDrix plugin(oversampling);
  std::vector<double> ratios;
  int floorBlock = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (int k = 0; k < kBurst; ++k) FloorBlock(args, floorBlock++);
    const Clock::time_point middle = Clock::now();
    for (int k = 0; k < kBurst; ++k) plugin.RenderNext();
    const Clock::time_point end = Clock::now();
    ratios.push_back(std::chrono::duration<double>(end - middle).count() /
                     std::chrono::duration<double>(middle - start).count());
  }
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}

}  // namespace

BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->ArgName("oversampling");
BENCHMARK(BM_RenderBlock)->Arg(0)->Arg(1)->ArgName("oversampling");
BENCHMARK(BM_Literal)->Arg(0)->Arg(1)->ArgName("oversampling");
BENCHMARK(BM_RatioToFloor)->Arg(0)->Arg(1)->ArgName("oversampling");

BENCHMARK_MAIN();

// Noise against silence after loud noise through the drix module, every boost at maximum, stereo, blocks of
// 512, per sample. The silence case first renders a second of loud noise and then keeps rendering silence, so
// the filters' tails decay towards the denormal range while it is timed. Criterion: silence / noise <= 1.2.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/protocol/PluginInstance.h"
#include "host/protocol/PluginModule.h"

namespace {

constexpr int32_t kBlock = 512;

// Every boost at its maximum: the normalised value 1 is each parameter's maximum, so the ranges come from the
// plug-in's own table.
const char* const kEveryBoostAtMaximum[] = {"Input",     "Output",           "Low Gain",          "Mid Gain",
                                            "High Gain", "Equalizer Bypass", "Compressor Bypass", "Oversampling"};

drixhost::PluginModule& Module()
{
  static drixhost::PluginModule module(DRIX_MODULE);
  return module;
}

const drixhost::EffectRecord& Effect()
{
  static const drixhost::RegistrationRecord record = Module().Register();
  return record.effects.front();
}

std::unique_ptr<drixhost::PluginInstance> NewStereoInstance(double rate)
{
  for (const auto& setup : Effect().setups) {
    if (setup.InputChannels() != 2) continue;
    auto instance = std::make_unique<drixhost::PluginInstance>(Effect(), setup, static_cast<float>(rate));
    for (const char* name : kEveryBoostAtMaximum) {
      const auto parameter = instance->FindParameterByName(name);
      if (parameter) instance->Apply(parameter->id, 1.0);
    }
    return instance;
  }
  return nullptr;
}

struct StereoBlock {
  std::vector<float> left, right, outLeft, outRight;
  const float* in[2];
  float* out[2];
  explicit StereoBlock(float peak, uint32_t seed)
    : left(kBlock), right(kBlock), outLeft(kBlock),
      outRight(kBlock), in{left.data(), right.data()}, out{outLeft.data(), outRight.data()}
  {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-peak, peak);
    for (int32_t i = 0; i < kBlock; ++i) {
      left[static_cast<size_t>(i)] = peak > 0.0f ? uniform(random) : 0.0f;
      right[static_cast<size_t>(i)] = peak > 0.0f ? uniform(random) : 0.0f;
    }
  }
};

void Run(benchmark::State& state, bool silenceAfterNoise)
{
  const double rate = static_cast<double>(state.range(0));
  auto instance = NewStereoInstance(rate);
  if (!instance) {
    state.SkipWithError("no stereo setup");
    return;
  }
  StereoBlock loud(0.9f, 1u), silence(0.0f, 2u);
  if (silenceAfterNoise) {
    for (int64_t done = 0; done < static_cast<int64_t>(rate); done += kBlock) {
      instance->Process(loud.in, loud.out, kBlock);
    }
  }
  StereoBlock& timed = silenceAfterNoise ? silence : loud;
  for (auto _ : state) {
    instance->Process(timed.in, timed.out, kBlock);
    benchmark::DoNotOptimize(timed.outLeft.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}

void BM_Noise(benchmark::State& state) { Run(state, false); }
void BM_SilenceAfterNoise(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_Noise)->Arg(44100)->Arg(192000)->MinTime(1.0);
BENCHMARK(BM_SilenceAfterNoise)->Arg(44100)->Arg(192000)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

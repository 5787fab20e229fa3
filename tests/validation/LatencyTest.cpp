// Check 14: an impulse through the chain with each switch combination at each rate; the output's peak lands at
// the latency the instance reports (within one sample).

#include <cmath>

#include "tests/host/ModuleSession.h"
#include "tests/validation/BlockRender.h"
#include "tests/validation/ValidationParams.h"

namespace {

using namespace drixtest;

constexpr double kRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 45678.9};
constexpr int64_t kImpulseAt = 4096;  // after the first blocks have reported the latency
constexpr float kImpulse = 0.25f;     // small enough to stay in the saturation curve's near-linear part

using Latency = ModuleTest;

TEST_P(Latency, ImpulsePeakLandsAtTheReportedLatency)
{
  ModuleSession session(UnderTest().path);
  // a flat equaliser and no compression: only the switches shape the path
  Settings flat = {};
  for (const Settings& settings : SwitchCombinations(UnderTest(), flat)) {
    for (double rate : kRates) {
      SCOPED_TRACE(Describe(settings) + "rate " + std::to_string(rate));
      for (int channels : {1, 2}) {
        auto instance = session.NewInstance(channels, rate, settings);
        Planar input = Silence(channels, kImpulseAt + 8192);
        for (auto& channel : input) channel[kImpulseAt] = kImpulse;
        const RenderReport report = Render(*instance, input);
        const auto& out = report.output[0];
        size_t peakAt = 0;
        for (size_t i = 0; i < out.size(); ++i) {
          if (std::fabs(out[i]) > std::fabs(out[peakAt])) peakAt = i;
        }
        const int64_t delay = static_cast<int64_t>(peakAt) - kImpulseAt;
        EXPECT_NEAR(static_cast<double>(delay), instance->Latency(), 1.0)
            << (channels == 1 ? "mono" : "stereo") << ": peak " << out[peakAt];
      }
    }
  }
}

DRIX_VALIDATE_EVERY_MODULE(Latency);

}  // namespace

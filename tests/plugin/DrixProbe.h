#pragma once
// DRIX opened up for tests: its members, a way to set a parameter as the host does, and records of what it tells
// the host (latency) and the controls (meter).

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "plugin/DRIX.h"

namespace drixtest {

class DrixProbe : public DRIX {
public:
  DrixProbe() : DRIX(iplug::InstanceInfo{}) {}

  using DRIX::antiDenormal;
  using DRIX::comp;
  using DRIX::compDepthDb;
  using DRIX::compIn;
  using DRIX::dcBlockL;
  using DRIX::eqDecimatorL;
  using DRIX::eqIn;
  using DRIX::eqLatency;
  using DRIX::gainReductionDb;
  using DRIX::highGainDb;
  using DRIX::inGain;
  using DRIX::lowGainDb;
  using DRIX::meterState;
  using DRIX::meterValue;
  using DRIX::midFreqHz;
  using DRIX::midGainDb;
  using DRIX::outGain;
  using DRIX::oversampleFactor;
  using DRIX::oversampleLatency;
  using DRIX::oversampleUpL;

  // the parameter takes the value (constrained), then the framework's change path
  void Set(int paramIdx, double value)
  {
    GetParam(paramIdx)->Set(value);
    OnParamChange(paramIdx, iplug::kHost, -1);
  }

  // double buffers straight into RenderBlock
  void Render(const double* inL, const double* inR, double* outL, double* outR, int frames)
  {
    iplug::sample* ins[2] = {const_cast<double*>(inL), const_cast<double*>(inR)};
    iplug::sample* outs[2] = {outL, outR};
    RenderBlock(ins, outs, frames);
  }

  void ResetDsp() override
  {
    ++resets;
    DRIX::ResetDsp();
  }
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override
  {
    toControls.push_back({paramIdx, value});
    EXPECT_FALSE(normalized);
  }

  int resets = 0;
  std::vector<int> latencyReports;
  std::vector<std::pair<int, double>> toControls;

protected:
  void InformHostOfLatencyChange(int latency) override { latencyReports.push_back(latency); }
};

// A test signal: two sines and a little deterministic noise, about -8 dBFS peak, different on the two channels.
inline std::vector<double> TestSignal(int frames, int channel, double sampleRate = 48000.0)
{
  std::vector<double> x(static_cast<size_t>(frames));
  uint32_t noise = 12345u + static_cast<uint32_t>(channel) * 777u;
  for (int i = 0; i < frames; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double t = i / sampleRate;
    x[static_cast<size_t>(i)] = 0.25 * std::sin(2.0 * M_PI * (220.0 + 110.0 * channel) * t) +
                                0.12 * std::sin(2.0 * M_PI * 3150.0 * t) +
                                0.02 * (static_cast<double>(noise >> 8) / 8388608.0 - 1.0);
  }
  return x;
}

}  // namespace drixtest

#pragma once
// Renders planar audio through an instance block by block, as a host's audio callback does, and checks the
// buffer contract on every call: outputs pre-filled with a NaN marker must be written in full, guard zones
// around every buffer and the inputs must come back unchanged. Heap calls and locks inside each callback are
// counted (AllocationCounter).

#include <cstdint>
#include <functional>
#include <vector>

#include "host/protocol/PluginInstance.h"
#include "tests/validation/AllocationCounter.h"

namespace drixtest {

using Planar = std::vector<std::vector<float>>;

struct RenderOptions {
  std::vector<int32_t> blockSizes{512};  // taken in turn until the input is used up; 0 allowed
  bool inPlace = false;                  // input and output share one buffer
  // host side, before each block at its first frame (parameter changes between blocks)
  std::function<void(int64_t position, int32_t frames)> beforeBlock;
};

struct RenderReport {
  Planar output;
  int64_t unwrittenSamples = 0;                  // output samples still holding the marker
  int64_t guardHits = 0;                         // guard samples changed
  int64_t inputChanges = 0;                      // input samples changed (out of place only)
  std::vector<int32_t> blockFrames;              // each call's frame count
  std::vector<RealtimeCounts> realtimePerBlock;  // heap calls and locks inside each call
};

// audio thread (the caller's): renders all of input, whose channel count is the instance's
RenderReport Render(drixhost::PluginInstance& instance, const Planar& input, const RenderOptions& options = {});

// Uniform noise in [-peak, peak], reproducible from seed.
Planar Noise(int channels, int64_t frames, uint32_t seed, float peak = 0.5f);
Planar Silence(int channels, int64_t frames);

struct SignalSummary {
  int64_t nonFinite = 0;
  int64_t subnormal = 0;
  double peak = 0.0;  // over the finite samples
};
SignalSummary Summarise(const Planar& audio, int64_t from = 0);
SignalSummary Summarise(const std::vector<float>& channel, int64_t from = 0);

// true when both have the same shape and every sample the same bits
bool BitIdentical(const Planar& a, const Planar& b);
// the first frame where they differ, or -1
int64_t FirstDifference(const Planar& a, const Planar& b);

}  // namespace drixtest

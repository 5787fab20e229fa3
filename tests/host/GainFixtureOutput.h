#pragma once
// What the gain fixture module makes of its input, computed as the fixture computes it.

#include <cmath>
#include <vector>

namespace drixtest {

// input delayed by delay samples (not at all when compensated), times the gain in single precision
// (10^(dB / 20))
inline std::vector<std::vector<float>> GainFixtureOutput(const std::vector<std::vector<float>>& input, double gainDb,
                                                         int delay, bool compensated)
{
  const float gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
  std::vector<std::vector<float>> expected = input;
  for (size_t c = 0; c < input.size(); ++c) {
    for (size_t i = 0; i < input[c].size(); ++i) {
      const long source = compensated ? static_cast<long>(i) : static_cast<long>(i) - delay;
      expected[c][i] = source >= 0 ? input[c][static_cast<size_t>(source)] * gain : 0.0f;
    }
  }
  return expected;
}

}  // namespace drixtest

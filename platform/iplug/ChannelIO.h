#pragma once
// The channel-I/O text of a plug-in configuration, for example "1-1 2-2": configurations separated by blanks,
// each the input side, '-', the output side; a side lists its buses' channel counts separated by '.'
// ("2.1-2": a stereo bus and a mono side-chain bus in, one stereo bus out). A side of "0" has no bus.

#include <vector>

namespace iplug {

struct IOConfig {
  std::vector<int> inputBuses;   // channels of each input bus, bus 0 first
  std::vector<int> outputBuses;  // channels of each output bus

  int NInputBuses() const { return static_cast<int>(inputBuses.size()); }
  int NOutputBuses() const { return static_cast<int>(outputBuses.size()); }
  int NInputChannels() const;
  int NOutputChannels() const;
};

struct ChannelIOInfo {
  std::vector<IOConfig> configs;
  int maxNInputChannels = 0;  // over all configurations
  int maxNOutputChannels = 0;
  int maxNInputBuses = 0;
  int maxNOutputBuses = 0;
};

// The largest channel count a bus may declare.
inline constexpr int kMaxChannelsPerBus = 64;

// Parses text into info. Returns the number of configurations, or -1 when the text is malformed (an empty side,
// a character other than digits, '.', '-' and blanks, a count above kMaxChannelsPerBus), in which case info
// holds no configuration. A null or blank text gives 0 configurations.
int ParseChannelIO(const char* text, ChannelIOInfo& info);

}  // namespace iplug

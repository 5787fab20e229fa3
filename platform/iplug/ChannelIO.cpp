/*
 * Parses the channel-I/O text into configurations and tracks the largest channel and bus counts
 * seen. ParseChannelIO splits the text at blanks, ParseConfig splits each token at its single '-',
 * and ParseSide turns each side into bus channel counts.
 */
#include "platform/iplug/ChannelIO.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace iplug {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One side: channel counts separated by '.'. "0" alone is a side without buses.
bool ParseSide(std::string_view side, std::vector<int>& buses)
{
  buses.clear();
  if (side.empty()) return false;
  size_t pos = 0;
  while (true) {
    const size_t end = std::min(side.find('.', pos), side.size());
    const std::string_view count = side.substr(pos, end - pos);
    // Each count has one to three digits. An empty piece (from "2..1", or a leading or trailing
    // '.') fails, and three digits keep the value at most 999, so it cannot overflow before the
    // limit test.
    if (count.empty() || count.size() > 3) return false;
    int channels = 0;
    for (char c : count) {
      if (c < '0' || c > '9') return false;
      channels = channels * 10 + (c - '0');
    }
    if (channels > kMaxChannelsPerBus) return false;
    buses.push_back(channels);
    if (end == side.size()) break;
    pos = end + 1;
  }
  // Only a side that is exactly one zero means no buses; "0.0" keeps two buses of zero channels.
  if (buses.size() == 1 && buses[0] == 0) buses.clear();
  return true;
}

bool ParseConfig(std::string_view token, IOConfig& config)
{
  const size_t dash = token.find('-');
  // Exactly one '-' per token: "1-1-1" and "11" both fail.
  if (dash == std::string_view::npos || token.find('-', dash + 1) != std::string_view::npos) return false;
  return ParseSide(token.substr(0, dash), config.inputBuses) && ParseSide(token.substr(dash + 1), config.outputBuses);
}

}  // namespace

int IOConfig::NInputChannels() const { return std::accumulate(inputBuses.begin(), inputBuses.end(), 0); }
int IOConfig::NOutputChannels() const { return std::accumulate(outputBuses.begin(), outputBuses.end(), 0); }

int ParseChannelIO(const char* text, ChannelIOInfo& info)
{
  info = ChannelIOInfo{};
  if (!text) return 0;
  const std::string_view all(text);
  size_t pos = 0;
  while (pos < all.size()) {
    if (IsBlank(all[pos])) {
      ++pos;
      continue;
    }
    size_t end = pos;
    while (end < all.size() && !IsBlank(all[end])) ++end;
    IOConfig config;
    if (!ParseConfig(all.substr(pos, end - pos), config)) {
      // A bad token discards the configurations already parsed, so info never holds a partial
      // list.
      info = ChannelIOInfo{};
      return -1;
    }
    // Each maximum is taken on its own, so the maxima can come from different configurations:
    // "1.1-2 2-1.1" gives 2 input buses from the first and 2 output buses from the second.
    info.maxNInputChannels = std::max(info.maxNInputChannels, config.NInputChannels());
    info.maxNOutputChannels = std::max(info.maxNOutputChannels, config.NOutputChannels());
    info.maxNInputBuses = std::max(info.maxNInputBuses, config.NInputBuses());
    info.maxNOutputBuses = std::max(info.maxNOutputBuses, config.NOutputBuses());
    info.configs.push_back(std::move(config));
    pos = end;
  }
  return static_cast<int>(info.configs.size());
}

}  // namespace iplug

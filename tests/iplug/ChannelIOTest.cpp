/*
 * Checks the parser of channel I/O text. Each space- or tab-separated token is "inputs-outputs",
 * where each side lists bus channel counts joined by dots. The result is the number of
 * configurations or -1, and the parser also keeps the channel and bus maxima.
 */
#include "platform/iplug/ChannelIO.h"

#include <gtest/gtest.h>

using iplug::ChannelIOInfo;
using iplug::ParseChannelIO;

namespace {

TEST(ChannelIO, MonoAndStereo)
{
  ChannelIOInfo info;
  // The result is the number of configurations, here "1-1" and "2-2".
  ASSERT_EQ(ParseChannelIO("1-1 2-2", info), 2);
  EXPECT_EQ(info.configs[0].inputBuses, std::vector<int>{1});
  EXPECT_EQ(info.configs[0].outputBuses, std::vector<int>{1});
  // Channel counts are the sum of the bus counts.
  EXPECT_EQ(info.configs[1].NInputChannels(), 2);
  EXPECT_EQ(info.configs[1].NOutputChannels(), 2);
  EXPECT_EQ(info.maxNInputChannels, 2);
  EXPECT_EQ(info.maxNOutputChannels, 2);
  EXPECT_EQ(info.maxNInputBuses, 1);
  EXPECT_EQ(info.maxNOutputBuses, 1);
}

TEST(ChannelIO, TextTable)
{
  const struct {
    const char* text;
    int result, maxIn, maxOut, maxInBuses;
  } cases[] = {
      {"", 0, 0, 0, 0},           {"  ", 0, 0, 0, 0},      {"2.1-2", 1, 3, 2, 2}, {"0-2", 1, 0, 2, 0},
      {" 1-1\t2-2 ", 2, 2, 2, 1}, {"1-", -1, 0, 0, 0},     {"-1", -1, 0, 0, 0},   {"1-1-1", -1, 0, 0, 0},
      {"1x-1", -1, 0, 0, 0},      {"1..1-1", -1, 0, 0, 0}, {"65-1", -1, 0, 0, 0}, {"1-1 2", -1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    ChannelIOInfo info;
    EXPECT_EQ(ParseChannelIO(c.text, info), c.result) << '"' << c.text << '"';
    EXPECT_EQ(info.maxNInputChannels, c.maxIn) << c.text;
    EXPECT_EQ(info.maxNOutputChannels, c.maxOut) << c.text;
    EXPECT_EQ(info.maxNInputBuses, c.maxInBuses) << c.text;
    if (c.result < 0) {
      EXPECT_TRUE(info.configs.empty());
    }
  }
  ChannelIOInfo info;
  // A null text is treated like an empty one.
  EXPECT_EQ(ParseChannelIO(nullptr, info), 0);
}

}  // namespace

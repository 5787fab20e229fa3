#include "host/io/PcmQuantizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using drixhost::PcmQuantizer;

// the code a left-aligned sample holds
int64_t Code(int32_t leftAligned, int bits) { return static_cast<int64_t>(leftAligned) >> (32 - bits); }

TEST(PcmQuantizer, DitheredCodesStayWithinTheTriangularDithersReachAndAverageOut)
{
  for (const int bits : {16, 24}) {
    SCOPED_TRACE(bits);
    PcmQuantizer quantizer(bits);
    const double scale = std::ldexp(1.0, bits - 1);
    constexpr int kSamples = 200000;
    double errorSum = 0.0, worst = 0.0;
    int beyondHalfAStep = 0;
    for (int i = 0; i < kSamples; ++i) {
      const float sample = static_cast<float>(0.7 * std::sin(0.001 * i));
      const double error = static_cast<double>(Code(quantizer.Quantize(sample), bits)) - sample * scale;
      errorSum += error;
      worst = std::max(worst, std::fabs(error));
      beyondHalfAStep += std::fabs(error) > 0.5;
    }
    // two uniform values of one step each and the rounding's half step: at most 1.5 steps off
    EXPECT_LE(worst, 1.5);
    EXPECT_LT(std::fabs(errorSum / kSamples), 0.01);  // no bias
    EXPECT_GT(beyondHalfAStep, kSamples / 10);        // plain rounding would never leave half a step
    EXPECT_EQ(quantizer.Clipped(), 0);
  }
}

TEST(PcmQuantizer, ThirtyTwoBitsRoundPlainly)
{
  PcmQuantizer quantizer(32);
  for (const float sample : {0.0f, 0.5f, -0.5f, -1.0f, 0.123456789f, -0.999999f}) {
    const double exact = static_cast<double>(sample) * 2147483648.0;
    EXPECT_EQ(quantizer.Quantize(sample), static_cast<int32_t>(std::floor(exact + 0.5))) << sample;
  }
}

TEST(PcmQuantizer, SamplesBeyondFullScaleAreClippedAndCounted)
{
  struct Case {
    float sample;
    bool clipped;
  };
  for (const int bits : {16, 24, 32}) {
    SCOPED_TRACE(bits);
    PcmQuantizer quantizer(bits);
    const int64_t largest = (int64_t{1} << (bits - 1)) - 1;
    int64_t expectedClipped = 0;
    for (const Case& c : {Case{1.5f, true}, Case{-1.5f, true}, Case{std::numeric_limits<float>::infinity(), true},
                          Case{-std::numeric_limits<float>::infinity(), true}, Case{1e30f, true}, Case{0.25f, false}}) {
      const int64_t code = Code(quantizer.Quantize(c.sample), bits);
      expectedClipped += c.clipped;
      EXPECT_EQ(quantizer.Clipped(), expectedClipped) << c.sample;
      if (c.clipped) {
        EXPECT_EQ(code, c.sample > 0 ? largest : -largest - 1) << c.sample;
      }
    }
    EXPECT_EQ(quantizer.Quantize(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(quantizer.Clipped(), expectedClipped);
  }
}

// The dither reaches a step beyond a sample at the edge of the range, and that code is clipped; only a sample
// whose own nearest code lies outside the range is an overload.
TEST(PcmQuantizer, CountsOnlySamplesBeyondTheRangeBeforeTheDither)
{
  struct Case {
    int bits;
    double steps;  // the sample, in steps of full scale
    bool counted;
  };
  const Case cases[] = {
      {16, 32767.0, false},  {16, -32768.0, false},      {16, 32767.4, false},      {16, 32767.6, true},
      {16, 32768.0, true},   {16, -32769.0, true},       {24, 8388607.0, false},    {24, -8388608.0, false},
      {24, 8388608.0, true}, {32, -2147483648.0, false}, {32, 2147483520.0, false}, {32, 2147483648.0, true},
  };
  constexpr int kRepeats = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bits << " bits, " << c.steps << " steps");
    PcmQuantizer quantizer(c.bits);
    const float sample = static_cast<float>(c.steps / std::ldexp(1.0, c.bits - 1));
    const int64_t largest = (int64_t{1} << (c.bits - 1)) - 1;
    int atAnEnd = 0;
    for (int i = 0; i < kRepeats; ++i) {
      const int64_t code = Code(quantizer.Quantize(sample), c.bits);
      atAnEnd += code == largest || code == -largest - 1;
    }
    EXPECT_EQ(quantizer.Clipped(), c.counted ? kRepeats : 0);
    // what the dither pushes past an end is still clipped there
    if (c.bits < 32 && std::fabs(c.steps) >= static_cast<double>(largest)) {
      EXPECT_GT(atAnEnd, kRepeats / 10);
    }
  }
}

TEST(PcmQuantizer, TheSameSamplesGiveTheSameCodesEveryTime)
{
  PcmQuantizer first(16), second(16);
  std::vector<int32_t> a, b;
  for (int i = 0; i < 5000; ++i) {
    a.push_back(first.Quantize(0.3f));
    b.push_back(second.Quantize(0.3f));
  }
  EXPECT_EQ(a, b);
  // and the dither moves the code from sample to sample
  EXPECT_NE(std::count(a.begin(), a.end(), a[0]), static_cast<long>(a.size()));
}

}  // namespace

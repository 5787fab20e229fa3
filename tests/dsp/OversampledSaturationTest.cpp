#include "dsp/OversampledSaturation.h"

#include <gtest/gtest.h>

#include <random>

#include "dsp/HalfBandFir.h"
#include "dsp/SoftSaturate.h"
#include "tests/dsp/LiteralDsp.h"

namespace {

namespace literal = drixtest::literal;

// The stage's block form against the literal filters and curve called sample by sample (the sample, then its
// inserted zero, each through the interpolating filter, the curve at the doubled value and the decimating
// filter): the same outputs on both channels, samples with oversampling off left alone and not seen by the
// filters, and the filter objects continue where the literal ones do.
TEST(OversampledSaturation, MatchesLiteralSampleBySample)
{
  constexpr int kMax = drix::OversampledSaturation::kMaxCount;
  std::mt19937_64 rng(0x05a7);
  std::uniform_real_distribution<double> amp(-1.5, 1.5);
  std::uniform_int_distribution<int> length(1, kMax), pick(0, 9);
  HalfBandFir upL, downL, upR, downR;
  literal::HalfBandFir refUp[2], refDown[2];
  drix::OversampledSaturation stage;
  const auto literalSample = [&](int c, double s) {
    double kept = 0.0;
    for (int j = 0; j < 2; ++j) {
      const double u = refUp[c].process(j == 0 ? s : 0.0);
      const double d = refDown[c].process(SoftSaturate(u + u));
      if (j == 0) kept = d;
    }
    return kept;
  };
  for (int block = 0; block < 60; ++block) {
    stage.Begin();
    for (int step = 0; step < 5; ++step) {
      const int n = length(rng);
      int32_t factor[kMax];
      double s[2][kMax], p[2][kMax];
      const bool allOn = block % 3 == 0;  // runs of every sample, and runs with oversampling switched within them
      for (int i = 0; i < n; ++i) {
        factor[i] = allOn || pick(rng) < 7 ? 2 : 0;
        for (int c = 0; c < 2; ++c) {
          s[c][i] = amp(rng);
          p[c][i] = -7.0;  // a mark for the samples left alone
        }
      }
      stage.Process(n, factor, s[0], s[1], p[0], p[1], {upL, downL, upR, downR});
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < 2; ++c) {
          const double expected = factor[i] == 2 ? literalSample(c, s[c][i]) : -7.0;
          ASSERT_TRUE(literal::sameDouble(p[c][i], expected))
              << "block " << block << " step " << step << " channel " << c << " sample " << i;
        }
    }
    stage.End({upL, downL, upR, downR});
    const HalfBandFir* const objects[2][2] = {{&upL, &downL}, {&upR, &downR}};
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(objects[c][0]->antiDenormal, refUp[c].antiDenormal);
      EXPECT_EQ(objects[c][1]->antiDenormal, refDown[c].antiDenormal);
      for (int j = 0; j < HalfBandFir::kTaps; ++j) {
        ASSERT_TRUE(literal::sameDouble(objects[c][0]->cell(j), refUp[c].delayLine[j])) << block << " up " << j;
        ASSERT_TRUE(literal::sameDouble(objects[c][1]->cell(j), refDown[c].delayLine[j])) << block << " down " << j;
      }
    }
  }
}

}  // namespace

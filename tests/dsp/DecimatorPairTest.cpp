#include "dsp/DecimatorPair.h"

#include <gtest/gtest.h>

#include <random>

#include "dsp/HalfBandDecimator.h"
#include "tests/dsp/LiteralDsp.h"

namespace {

namespace literal = drixtest::literal;

// The decimators' block form (their histories as pairs, the side-by-side kernel, the line handed back) against
// the literal transcription called pair by pair: the same outputs on both channels, and the objects continue
// where the literal does, over steps of every length up to the most, across several moves of the history.
TEST(DecimatorPair, MatchesLiteralCallByCall)
{
  constexpr int kStep = 32;
  std::mt19937_64 rng(0x9a17);
  std::uniform_real_distribution<double> amp(-1.0, 1.0);
  std::uniform_int_distribution<int> length(1, kStep);
  HalfBandDecimator filters[2];
  literal::HalfBandDecimator refs[2];
  for (int i = 0; i < 40; ++i)  // histories that are not all zeros
    for (int c = 0; c < 2; ++c) {
      const double a = amp(rng), b = amp(rng);
      ASSERT_TRUE(literal::sameDouble(filters[c].process(a, b), refs[c].process(a, b)));
    }
  drix::DecimatorPair<kStep> pair;
  for (int block = 0; block < 50; ++block) {
    pair.Begin(filters[0], filters[1]);
    for (int step = 0; step < 7; ++step) {
      const int n = length(rng);
      double real[2][kStep], zero[2][kStep], out[2][kStep];
      for (int c = 0; c < 2; ++c)
        for (int k = 0; k < n; ++k) {
          real[c][k] = pair.RealPhase(c)[k] = amp(rng);
          zero[c][k] = pair.ZeroPhase(c)[k] = amp(rng);
        }
      pair.Decimate(n, out[0], out[1]);
      for (int c = 0; c < 2; ++c)
        for (int k = 0; k < n; ++k)
          ASSERT_TRUE(literal::sameDouble(out[c][k], refs[c].process(real[c][k], zero[c][k])))
              << "block " << block << " step " << step << " channel " << c << " call " << k;
    }
    pair.End(filters[0], filters[1]);
    for (int c = 0; c < 2; ++c) {
      for (int j = 0; j < HalfBandDecimator::kHistory; ++j)
        ASSERT_TRUE(literal::sameDouble(filters[c].cell(j), refs[c].history[j])) << "block " << block << " cell " << j;
      const double a = amp(rng), b = amp(rng);  // and one call of the object's own
      ASSERT_TRUE(literal::sameDouble(filters[c].process(a, b), refs[c].process(a, b))) << "block " << block;
    }
  }
}

}  // namespace

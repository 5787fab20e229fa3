#include "dsp/PairHistory.h"

#include <gtest/gtest.h>

#include <random>

#include "dsp/HalfBandDecimator.h"
#include "dsp/HalfBandKernel.h"
#include "tests/dsp/LiteralDsp.h"

namespace {

namespace literal = drixtest::literal;

// The decimator's block form (its history as pairs, the side-by-side kernel, the line handed back) against the
// literal transcription called pair by pair: the same outputs, and the object continues where the literal does,
// over steps of every length up to the most, across several moves of the history back to the start.
TEST(PairHistory, DecimatorBlockFormMatchesLiteralCallByCall)
{
  constexpr int kStep = 32;
  using History = drix::PairHistory<33, HalfBandDecimator::kSpan, kStep>;
  std::mt19937_64 rng(0x9a17);
  std::uniform_real_distribution<double> amp(-1.0, 1.0);
  std::uniform_int_distribution<int> length(1, kStep);
  HalfBandDecimator filter;
  literal::HalfBandDecimator ref;
  for (int i = 0; i < 40; ++i) {  // a history that is not all zeros
    const double a = amp(rng), b = amp(rng);
    ASSERT_TRUE(literal::sameDouble(filter.process(a, b), ref.process(a, b)));
  }
  for (int block = 0; block < 50; ++block) {
    History history;
    history.Load(filter);
    for (int step = 0; step < 7; ++step) {
      const int n = length(rng);
      const int base = history.Now();
      for (int k = 0; k < n; ++k) {
        history.even[base + k] = amp(rng);
        history.odd[base + k] = amp(rng);
      }
      double sums[kStep + History::kPad];
      drix::HalfBandOutputs(HalfBandDecimator::kOddTaps, history.odd, 1, 32, history.even, 16, base, n, sums);
      for (int k = 0; k < n; ++k)
        ASSERT_TRUE(literal::sameDouble(2.0 * sums[k], ref.process(history.even[base + k], history.odd[base + k])))
            << "block " << block << " step " << step << " pair " << k;
      history.Shift(n);
    }
    double cells[HalfBandDecimator::kSpan];
    history.Line(cells);
    filter.assignLine(cells, history.pairs);
    for (int j = 0; j < HalfBandDecimator::kHistory; ++j)
      ASSERT_TRUE(literal::sameDouble(filter.cell(j), ref.history[j])) << "block " << block << " cell " << j;
    const double a = amp(rng), b = amp(rng);  // and one call of the object's own
    ASSERT_TRUE(literal::sameDouble(filter.process(a, b), ref.process(a, b))) << "block " << block;
  }
}

}  // namespace

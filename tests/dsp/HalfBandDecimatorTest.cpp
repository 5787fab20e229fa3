/*
 * Tests a two-phase decimator that takes one real-phase and one zero-phase sample per call. Its
 * results are checked against the impulse responses, delays and gains its taps imply, and bit for
 * bit against the straight-line reference in LiteralDsp.h. Each call returns twice the symmetric
 * 65-tap sum over the current real-phase sample and 64 history cells, then moves the history on by
 * one pair. So a stored sample enters at window place 1 or 2 and leaves after 32 calls. cell()
 * reads that history, and clear() zeroes it.
 */
#include "dsp/HalfBandDecimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "tests/dsp/LiteralDsp.h"

namespace {

namespace literal = drixtest::literal;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A real-phase sample moves two window places per call, and among the even places only the centre
// (place 32) has a nonzero tap, 0.5. So the unit comes out on call 16 as 2 × 0.5 × 1 = 1 exactly,
// and every other call gives 0.
TEST(HalfBandDecimator, RealPhaseImpulseComesOutWhole16CallsLater)
{
  HalfBandDecimator d;
  for (int call = 0; call < 100; ++call) {
    const double y = d.process(call == 0 ? 1.0 : 0.0, 0.0);
    EXPECT_EQ(y, call == 16 ? 1.0 : 0.0) << call;
  }
}

// The zero-phase unit enters history cell 0, so on call i it sits at window place 2i − 1 and is
// weighed by that odd tap, doubled. On call 32 it is at place 63, and on call 33 it has been
// shifted out.
TEST(HalfBandDecimator, ZeroPhaseImpulseGivesTwiceTheOddTaps)
{
  HalfBandDecimator d;
  EXPECT_EQ(d.process(0.0, 1.0), 0.0);
  for (int i = 1; i <= 32; ++i) {
    const double expected = 2.0 * literal::kDecimatorTaps[2 * i - 1];
    EXPECT_NEAR(d.process(0.0, 0.0), expected, 1e-17) << i;
  }
  for (int i = 33; i < 80; ++i) EXPECT_EQ(d.process(0.0, 0.0), 0.0) << i;
}

// Spot values: h[0] = 2 × −1.6e-05 and h[15] = 2 × 0.316897, and the tap symmetry mirrors h
// exactly about the gap between h[15] and h[16].
TEST(HalfBandDecimator, ZeroPhaseImpulseValuesAtTheEndsAndCentre)
{
  HalfBandDecimator d;
  d.process(0.0, 1.0);
  std::vector<double> h;
  for (int i = 0; i < 32; ++i) h.push_back(d.process(0.0, 0.0));
  EXPECT_NEAR(h[0], -3.2e-05, 1e-17);
  EXPECT_NEAR(h[1], 0.000134, 1e-17);
  EXPECT_NEAR(h[2], -0.000378, 1e-17);
  EXPECT_NEAR(h[14], -0.203866, 1e-16);
  EXPECT_NEAR(h[15], 0.633794, 1e-16);
  EXPECT_EQ(h[15], h[16]);
  EXPECT_EQ(h[14], h[17]);
  EXPECT_EQ(h[0], h[31]);
}

// With every zero-phase sample 0, only even window places hold data, and only the centre tap is
// nonzero there. So each output is 2 × 0.5 × the input of 16 calls back, with no rounding.
TEST(HalfBandDecimator, WithSilentZeroPhaseItIsAnExactDelay)
{
  std::mt19937_64 rng(16);
  std::uniform_real_distribution<double> amp(-1.0, 1.0);
  std::vector<double> in(5000);
  for (double& x : in) x = amp(rng);
  HalfBandDecimator d;
  for (size_t n = 0; n < in.size(); ++n) {
    const double y = d.process(in[n], 0.0);
    ASSERT_EQ(y, n < 16 ? 0.0 : in[n - 16]) << n;
  }
}

// From call 33 all 65 window places hold 1, so the output is the tap sum doubled; earlier calls
// still have zero cells in the window.
TEST(HalfBandDecimator, ConstantStreamSettlesAtTheDcGainDoubled)
{
  HalfBandDecimator d;
  for (int call = 1; call <= 200; ++call) {
    const double y = d.process(1.0, 1.0);
    if (call >= 33) {
      EXPECT_NEAR(y, 1.999988, 1e-12) << call;
    }
  }
}

TEST(HalfBandDecimator, ClearMidStreamStartsAfresh)
{
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> amp(-1.0, 1.0);
  HalfBandDecimator d;
  for (int i = 0; i < 77; ++i) d.process(amp(rng), amp(rng));
  d.clear();
  for (int j = 0; j < HalfBandDecimator::kHistory; ++j) EXPECT_EQ(d.cell(j), 0.0);
  HalfBandDecimator fresh;
  for (int i = 0; i < 500; ++i) {
    const double a = amp(rng), b = amp(rng);
    ASSERT_EQ(d.process(a, b), fresh.process(a, b)) << i;
  }
}

// 50 calls leave the last 32 pairs in the 64 cells, with cells 0 and 1 holding call 49's pair.
TEST(HalfBandDecimator, HistoryHoldsTheStreamNewestFirst)
{
  HalfBandDecimator d;
  for (int n = 0; n < 50; ++n) d.process(1000.0 + n, 2000.0 + n);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(d.cell(2 * i), 2000.0 + (49 - i));      // zero-phase samples
    EXPECT_EQ(d.cell(2 * i + 1), 1000.0 + (49 - i));  // real-phase samples
  }
}

TEST(HalfBandDecimator, NonFiniteInputLeavesAfterTheWindow)
{
  struct Case {
    double a, b;
  };
  // The clean twin gets 0 where the other gets the non-finite pair. From call 33 the history no
  // longer holds that pair, so from then on the outputs must be equal.
  for (const Case c : {Case{kInf, 0.0}, Case{0.0, -kInf}, Case{kNaN, kNaN}}) {
    HalfBandDecimator d, clean;
    d.process(c.a, c.b);
    clean.process(0.0, 0.0);
    for (int call = 1; call <= 100; ++call) {
      const double a = std::sin(call * 0.3), b = std::cos(call * 0.7);
      const double y = d.process(a, b), yc = clean.process(a, b);
      if (call >= 33) {
        ASSERT_EQ(y, yc) << call;
      }
    }
  }
}

// Skipping zero taps changes nothing for finite values, so the fast form must match the reference
// that multiplies every tap. The −0.0 inputs check signed zeros, and a clear of both at call
// 123456 checks the reset.
TEST(HalfBandDecimator, MatchesLiteralOnFiniteStreams)
{
  std::mt19937_64 rng(0xdec);
  std::uniform_real_distribution<double> amp(-2.0, 2.0);
  HalfBandDecimator fast;
  literal::HalfBandDecimator ref;  // every tap multiplied, zeros included
  for (int i = 0; i < 200000; ++i) {
    double a = amp(rng), b = amp(rng);
    if (i % 3 == 0) b = 0.0;  // zero insertion, the way the equaliser feeds it
    if (i % 977 == 5) a = -0.0;
    if (i == 123456) {
      fast.clear();
      ref.clear();
    }
    const double y = fast.process(a, b), yr = ref.process(a, b);
    ASSERT_TRUE(literal::sameDouble(y, yr)) << i << ": " << y << " vs " << yr;
  }
}

TEST(HalfBandDecimator, MatchesLiteralOnStreamsWithInfinitiesAndNaNs)
{
  std::mt19937_64 rng(0xfade);
  std::uniform_real_distribution<double> amp(-1.0, 1.0);
  std::uniform_int_distribution<int> pick(0, 299);
  HalfBandDecimator fast;
  literal::HalfBandDecimator ref;
  ref.zeroTaps = literal::ZeroTaps::kSkip;
  // 5 of the 300 picks draw a special value. The 1e308 values can overflow a sum to infinity, so
  // equal bits also check the order of additions.
  const double specials[] = {kInf, -kInf, kNaN, 1e308, -1e308};
  auto draw = [&] {
    const int p = pick(rng);
    return p < 5 ? specials[p] : amp(rng);
  };
  for (int i = 0; i < 100000; ++i) {
    const double a = draw(), b = draw();
    const double y = fast.process(a, b), yr = ref.process(a, b);
    ASSERT_TRUE(literal::sameDouble(y, yr)) << i << ": " << y << " vs " << yr;
  }
}

}  // namespace

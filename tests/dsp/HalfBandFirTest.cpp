/*
 * Tests a 129-tap half-band interpolation filter, one input per call, against its tap table, its
 * frequency response and, bit for bit, the shift-register reference in LiteralDsp.h. Each call
 * flips the sign of a 1e-15 offset and stores the input plus that offset as the newest cell. It
 * then forms the symmetric sum, with the centre weighed 0.5, and takes the offset back off the
 * result, so silence gives a small alternating output rather than zeros. clear() empties the cells
 * but keeps the offset's phase, and advance() stores an input the way process() does.
 */
#include "dsp/HalfBandFir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

#include "tests/dsp/LiteralDsp.h"

namespace {

namespace literal = drixtest::literal;

constexpr double kPi = 3.141592653589793;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Feeds the inputs in order and collects one output per call.
std::vector<double> run(HalfBandFir& f, const std::vector<double>& in)
{
  std::vector<double> out;
  out.reserve(in.size());
  for (double x : in) out.push_back(f.process(x));
  return out;
}

// The impulse response measured through process(): a unit impulse less the
// output that zeros alone give (the offset).
std::vector<double> measuredImpulseResponse()
{
  std::vector<double> in(200, 0.0);
  in[0] = 1.0;
  HalfBandFir withImpulse, silent;
  const std::vector<double> a = run(withImpulse, in);
  // The silent twin's output is the offset alone. Subtracting it leaves the unit's response, off
  // only by the rounding of the offset additions, hence the 1e-16 tolerances.
  const std::vector<double> b = run(silent, std::vector<double>(200, 0.0));
  std::vector<double> h(200);
  for (size_t i = 0; i < h.size(); ++i) h[i] = a[i] - b[i];
  return h;
}

double gainAt(const std::vector<double>& h, double f)
{
  std::complex<double> sum = 0.0;
  // Magnitude of the discrete-time Fourier transform of h at f cycles per sample; f = 0.5 is half
  // the filter's rate.
  for (size_t n = 0; n < h.size(); ++n) sum += h[n] * std::polar(1.0, -2.0 * kPi * f * static_cast<double>(n));
  return std::abs(sum);
}

TEST(HalfBandFir, SilenceGivesTheAlternatingOffset)
{
  HalfBandFir f;
  EXPECT_EQ(f.antiDenormal, 1e-15);
  EXPECT_EQ(f.process(0.0), 1e-15);  // d = -1e-15 and the result is y - d
  // On the second call cell 1 holds −1e-15, weighed by −5e-06, so y = 5e-21 and 5e-21 − 1e-15 =
  // −9.99995e-16.
  EXPECT_NEAR(f.process(0.0), -9.99995e-16, 1e-21);
  EXPECT_NEAR(f.process(0.0), 9.99995e-16, 1e-21);
  double previous = 9.99995e-16;
  for (int call = 4; call <= 400; ++call) {
    const double y = f.process(0.0);
    EXPECT_LT(y * previous, 0.0) << call;  // the sign alternates
    // From call 128 every nonzero tap weighs an offset cell, so the magnitude holds steady.
    if (call >= 128) {
      EXPECT_NEAR(std::fabs(y), 9.99994e-16, 1e-22) << call;
    }
    previous = y;
  }
}

TEST(HalfBandFir, ImpulseResponseIsTheTapTable)
{
  const std::vector<double> h = measuredImpulseResponse();
  for (int n = 0; n < 129; ++n) EXPECT_NEAR(h[n], literal::kFirTaps[n], 1e-16) << n;
  // By sample 129 a unit has left the 129 cells.
  for (size_t n = 129; n < h.size(); ++n) EXPECT_EQ(h[n], 0.0) << n;
  EXPECT_NEAR(h[64], 0.5, 1e-16);
}

struct GainCase {
  double f;  // fraction of the rate the filter runs at
  double low, high;
};

TEST(HalfBandFir, FrequencyResponse)
{
  const std::vector<double> h = measuredImpulseResponse();
  // At 0.25, the half-band point, the gain is 0.5; 0.2335 and 0.2457 are where it is down 0.1 dB
  // and 3 dB.
  const GainCase cases[] = {
      {0.0, 0.999994 - 1e-9, 0.999994 + 1e-9},
      {0.25, 0.5 - 1e-12, 0.5 + 1e-12},
      {0.5, 6e-6 - 1e-9, 6e-6 + 1e-9},
      {0.2335, std::pow(10.0, -0.1 / 20) - 2e-4, std::pow(10.0, -0.1 / 20) + 2e-4},
      {0.2457, std::pow(10.0, -3.0 / 20) - 2e-3, std::pow(10.0, -3.0 / 20) + 2e-3},
  };
  for (const GainCase& c : cases) {
    const double g = gainAt(h, c.f);
    EXPECT_GE(g, c.low) << c.f;
    EXPECT_LE(g, c.high) << c.f;
  }
  // The passband up to 0.22 and the stopband from 0.28 of the rate each hold within 1.6e-5.
  for (double f = 0.0; f <= 0.22; f += 0.0005) EXPECT_NEAR(gainAt(h, f), 1.0, 1.6e-5) << f;
  for (double f = 0.28; f <= 0.5; f += 0.0005) EXPECT_LE(gainAt(h, f), 1.6e-5) << f;
}

TEST(HalfBandFir, InterpolatesAConstantWithInsertedZeros)
{
  const double c = 0.8;
  HalfBandFir f;
  for (int call = 1; call <= 600; ++call) {
    // Odd calls carry c and even calls carry 0. On a real call the c values sit in even cells,
    // where only the centre tap is nonzero; it is reached from call 65 and gives 0.5c. On a zero
    // call the odd taps weigh the c values, fully from call 128, giving c times their doubled sum.
    // The 2e-15 tolerance covers the offsets left in the cells.
    const bool real = (call % 2) == 1;
    const double y = f.process(real ? c : 0.0);
    if (real && call >= 65) {
      EXPECT_NEAR(y, 0.5 * c, 2e-15) << call;
    }
    if (!real && call >= 128) {
      EXPECT_NEAR(y, 0.499994 * c, 2e-15) << call;
    }
  }
}

TEST(HalfBandFir, OutputDoesNotDependOnTheSameCallsInput)
{
  HalfBandFir f;
  for (int i = 0; i < 300; ++i) {
    // The newest cell is weighed only by tap 0, which is zero, so two copies fed different inputs
    // must agree.
    HalfBandFir a = f, b = f;
    EXPECT_EQ(a.process(1.0), b.process(-7.0)) << i;
    f.process(std::sin(i * 0.3));
  }
}

TEST(HalfBandFir, ClearKeepsTheOffsetAndEmptiesTheLine)
{
  HalfBandFir f;
  f.process(0.3);
  f.clear();
  // One call left the offset at −1e-15, and clear() does not restore the construction value.
  EXPECT_EQ(f.antiDenormal, -1e-15);
  for (int j = 0; j < HalfBandFir::kTaps; ++j) EXPECT_EQ(f.cell(j), 0.0);
  EXPECT_EQ(f.process(0.0), -1e-15);  // d = +1e-15 now

  // From here on it is a new filter whose offset runs with the other sign.
  HalfBandFir used;
  for (int i = 0; i < 333; ++i) used.process(std::cos(i * 0.7));
  used.clear();
  HalfBandFir fresh;
  // Copying the offset phase makes the fresh filter match the cleared one call for call.
  fresh.antiDenormal = used.antiDenormal;
  for (int i = 0; i < 300; ++i) {
    const double x = std::sin(i * 0.11);
    ASSERT_EQ(used.process(x), fresh.process(x)) << i;
  }
}

TEST(HalfBandFir, CellsHoldInputsWithTheirOffsetNewestFirst)
{
  HalfBandFir f;
  for (int i = 0; i < 400; ++i) f.process(static_cast<double>(i));
  // 400 calls: the last used d = +1e-15 (odd calls use -1e-15)
  for (int j = 0; j < HalfBandFir::kTaps; ++j) {
    // Cell j holds the input of call 400 − j, and odd-numbered calls added −1e-15.
    const double d = ((400 - j) % 2 == 1) ? -1e-15 : 1e-15;
    EXPECT_EQ(f.cell(j), static_cast<double>(399 - j) + d) << j;
  }
}

TEST(HalfBandFir, AdvanceStoresLikeProcess)
{
  HalfBandFir a, b;
  for (int i = 0; i < 500; ++i) {
    const double x = std::sin(i * 0.9) * 3.0;
    if (i % 3 == 0) {
      // Every third input goes through advance() on one filter and process() on the other. Later
      // outputs match only if both stored it the same way.
      a.advance(x);
      b.process(x);
    } else {
      ASSERT_EQ(a.process(x), b.process(x)) << i;
    }
  }
}

// A non-finite input poisons only the 127 calls that weigh it, then leaves.
TEST(HalfBandFir, NonFiniteInputLeavesAfterTheLine)
{
  for (double bad : {kInf, -kInf, kNaN}) {
    HalfBandFir f, clean;
    f.process(bad);
    clean.process(0.0);
    for (int call = 2; call <= 400; ++call) {
      const double x = std::sin(call * 0.2);
      const double y = f.process(x), yc = clean.process(x);
      // The bad input from call 1 sits in cell k − 1 on call k. On call 129 it is in cell 128,
      // whose tap 0 is zero and skipped, and after that it is gone.
      if (call >= 129) {
        ASSERT_EQ(y, yc) << bad << " call " << call;
      } else if (call % 2 == 0) {
        ASSERT_FALSE(std::isfinite(y)) << bad << " call " << call;  // odd taps reach it
      }
    }
  }
}

TEST(HalfBandFir, ClearRemovesANaN)
{
  HalfBandFir f;
  f.process(kNaN);
  ASSERT_TRUE(std::isnan(f.process(0.0)));  // cell 1 weighs -5e-06
  f.clear();
  // clear() drops the NaN from the cells and the offset is untouched, so every later output is
  // finite.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(std::isfinite(f.process(0.0)));
}

// The ring form against the literal shift register: every result bit for
// bit, on long random streams including a clear midway.
TEST(HalfBandFir, MatchesLiteralShiftRegisterOnFiniteStreams)
{
  std::mt19937_64 rng(0x5eed);
  std::uniform_real_distribution<double> amp(-2.0, 2.0);
  HalfBandFir fast;
  literal::HalfBandFir ref;  // every tap multiplied, zeros included
  for (int i = 0; i < 200000; ++i) {
    double x = amp(rng);
    if (i % 1000 == 7) x = 0.0;
    if (i % 4099 == 11) x = -0.0;
    // Both filters are cleared at calls 31337, 81337, 131337 and 181337. Neither clear resets the
    // offset, so the two stay in step.
    if (i % 50000 == 31337 % 50000) {
      fast.clear();
      ref.clear();
    }
    const double y = fast.process(x), yr = ref.process(x);
    ASSERT_TRUE(literal::sameDouble(y, yr)) << i << ": " << y << " vs " << yr;
  }
}

TEST(HalfBandFir, MatchesLiteralOnStreamsWithInfinitiesAndNaNs)
{
  std::mt19937_64 rng(0xbad);
  std::uniform_real_distribution<double> amp(-1.0, 1.0);
  std::uniform_int_distribution<int> pick(0, 599);
  HalfBandFir fast;
  literal::HalfBandFir ref;
  ref.zeroTaps = literal::ZeroTaps::kSkip;  // a zero tap times infinity is no contribution
  // 6 of the 600 picks draw a special value. 4.9e-324 is the smallest subnormal, and the 1e308
  // values can overflow a sum, so equal bits also check the order of additions.
  const double specials[] = {kInf, -kInf, kNaN, 1e308, -1e308, 4.9e-324};
  for (int i = 0; i < 100000; ++i) {
    const int p = pick(rng);
    const double x = p < 6 ? specials[p] : amp(rng);
    const double y = fast.process(x), yr = ref.process(x);
    ASSERT_TRUE(literal::sameDouble(y, yr)) << i << ": " << y << " vs " << yr;
  }
}

}  // namespace

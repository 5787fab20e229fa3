/*
 * Checks a curve that takes small arctangent terms off its input: w - atan(tanh(w^3) * 0.001 +
 * tanh(w^2) * 0.00001) - atan(w^7) * 0.0001, as LiteralCurve spells out. The tests cover sample
 * values and the tiny pull below the identity near zero. They also cover the fixed offsets for
 * large inputs, the slope bounds, the crossing of the identity and non-finite inputs. Last, the
 * array form must give each point's single-point bits.
 */
#include "dsp/SoftSaturate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SoftSaturate, Values)
{
  struct Case {
    double w, expected, tolerance;
  };
  const Case cases[] = {
      {0.0, 0.0, 0.0},
      {1.0, 0.99915225024, 1e-11},
      {-1.0, -0.99916748211, 1e-11},
      {0.5, 0.49987241658, 1e-11},
      {2.0, 1.99883370888, 1e-11},
      {100.0, 99.99883292071, 1e-11},
      {-100.0, -99.99885292069, 1e-11},
  };
  for (const Case& c : cases) EXPECT_NEAR(SoftSaturate(c.w), c.expected, c.tolerance) << c.w;
  EXPECT_EQ(SoftSaturate(0.0), 0.0);
}

TEST(SoftSaturate, SmallInputsSitBelowTheIdentity)
{
  // At w = 0.001 the sum inside atan is 1e-9 * 0.001 + 1e-6 * 0.00001 = 1.1e-11. At -0.001 the
  // cube term flips sign, giving -1e-12 + 1e-11 = 9e-12, hence the two offsets.
  EXPECT_NEAR(SoftSaturate(0.001) - 0.001, -1.1e-11, 0.05e-11);
  EXPECT_NEAR(SoftSaturate(-0.001) + 0.001, -9.0e-12, 0.05e-12);
}

TEST(SoftSaturate, AsymmetricLimitsForLargeInputs)
{
  // For large w both tanh terms tend to 1 and atan(w^7) to pi/2. For -w the cube tanh and
  // atan(w^7) flip sign, so the inner sum is 0.00099 and the offset is smaller.
  const double upper = std::atan(0.00101) + 0.0001 * (3.141592653589793 / 2);
  const double lower = std::atan(0.00099) + 0.0001 * (3.141592653589793 / 2);
  EXPECT_NEAR(upper, 0.0011670792892, 1e-13);
  EXPECT_NEAR(lower, 0.0011470793092, 1e-13);
  for (double w = 2.0; w < 1e6; w *= 1.7) {
    EXPECT_NEAR(w - SoftSaturate(w), upper, 1e-6 + w * 1e-15) << w;
    EXPECT_NEAR(SoftSaturate(-w) + w, lower, 1e-6 + w * 1e-15) << w;
  }
}

TEST(SoftSaturate, MonotonicAndCloseToTheIdentity)
{
  double previous = SoftSaturate(-10.0);
  double minSlope = 10, maxSlope = 0;
  const double step = 1e-4;
  for (double w = -10.0 + step; w <= 10.0; w += step) {
    const double y = SoftSaturate(w);
    ASSERT_LT(std::fabs(y - w), 0.0012) << w;
    const double slope = (y - previous) / step;
    minSlope = std::min(minSlope, slope);
    maxSlope = std::max(maxSlope, slope);
    previous = y;
  }
  EXPECT_NEAR(minSlope, 0.99820, 1e-5);
  EXPECT_GT(minSlope, 0.998);
  EXPECT_LT(maxSlope, 1.0000001);
}

TEST(SoftSaturate, CrossesTheIdentityNearMinusOneHundredth)
{
  // At w = -0.01 the cube and square terms cancel, -1e-9 + 1e-9 = 0, so the curve crosses the
  // identity there.
  EXPECT_LT(SoftSaturate(-0.0099), -0.0099);
  EXPECT_GT(SoftSaturate(-0.0101), -0.0101);
  for (double w : {0.0001, 0.3, 5.0}) EXPECT_LT(SoftSaturate(w), w);
}

TEST(SoftSaturate, NonFiniteAndOverflowingInputs)
{
  EXPECT_TRUE(std::isnan(SoftSaturate(kNaN)));
  EXPECT_EQ(SoftSaturate(kInf), kInf);
  EXPECT_EQ(SoftSaturate(-kInf), -kInf);
  // w * w overflows to infinity here, so tanh gives 1 and atan gives pi/2; the result is w minus
  // about 0.00117, below one ulp.
  for (double w : {1e60, -1e60, 1e200, -1e200, 1e308, -1e308}) {
    EXPECT_TRUE(std::isfinite(SoftSaturate(w))) << w;
    EXPECT_EQ(SoftSaturate(w), w);  // the deviation is far below one ulp
  }
}

// The curve written out for one point, each operation rounded in turn.
double LiteralCurve(double w)
{
  const double w2 = w * w;
  const double w3 = w2 * w;
  const double w7 = w3 * w * w * w * w;
  const double r = w - std::atan(std::tanh(w3) * 0.001 + std::tanh(w2) * 0.00001);
  return r - std::atan(w7) * 0.0001;
}

TEST(SoftSaturate, ManyPointsGiveEachPointsOwnBits)
{
  const double w[5] = {0.37, -1.9, 0.0, 7.5e-3, kNaN};
  double y[5];
  SoftSaturate(w, y);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(std::bit_cast<uint64_t>(y[k]), std::bit_cast<uint64_t>(LiteralCurve(w[k]))) << w[k];
    EXPECT_EQ(std::bit_cast<uint64_t>(y[k]), std::bit_cast<uint64_t>(SoftSaturate(w[k]))) << w[k];
  }
}

}  // namespace

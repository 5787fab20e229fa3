#pragma once
// A straight line between a minimum and a maximum.
//   normalised = (value - minimum) / (maximum - minimum)
//   value      = (maximum - minimum) * normalised + minimum, then, with RealPrecision p > 0, rounded to the
//                nearest 1/p, halves away from zero: round(value * p) / p; then kept within the range.
// With p = 1 and an integer T this is the nearest whole number, as the framework's stepped parameters take it.

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "platform/aax/AAX_Boundary.h"
#include "platform/aax/AAX_ITaperDelegate.h"

template <typename T, int32_t RealPrecision = 0>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T> {
  static_assert(std::is_arithmetic_v<T>);
  static_assert(RealPrecision >= 0);

public:
  // minimum and maximum may come in either order
  AAX_CLinearTaperDelegate(T minimum, T maximum)
    : mMinimum(minimum < maximum ? minimum : maximum), mMaximum(minimum < maximum ? maximum : minimum)
  {
  }

  AAX_CLinearTaperDelegate* Clone() const override { return new AAX_CLinearTaperDelegate(*this); }
  T GetMinimumValue() const override { return mMinimum; }
  T GetMaximumValue() const override { return mMaximum; }

  T ConstrainRealValue(T value) const override
  {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(value)) return mMinimum;
    }
    if (value < mMinimum) return mMinimum;
    if (value > mMaximum) return mMaximum;
    return value;
  }

  T NormalizedToReal(double normalizedValue) const override
  {
    normalizedValue = AAX::ClampNormalized(normalizedValue);
    const double minimum = static_cast<double>(mMinimum);
    const double maximum = static_cast<double>(mMaximum);
    double value = (maximum - minimum) * normalizedValue + minimum;
    if constexpr (RealPrecision > 0) {
      // not floor(x + 0.5): the addition rounds a value one ulp below a half up to the next step
      value = std::round(value * RealPrecision) / RealPrecision;
    }
    // kept within the range in double, so that the conversion to T is always defined and needs no second check
    if (value < minimum) value = minimum;
    if (value > maximum) value = maximum;
    return static_cast<T>(value);
  }

  double RealToNormalized(T realValue) const override
  {
    const double minimum = static_cast<double>(mMinimum);
    const double maximum = static_cast<double>(mMaximum);
    if (maximum == minimum) return 0.0;
    return (static_cast<double>(ConstrainRealValue(realValue)) - minimum) / (maximum - minimum);
  }

private:
  T mMinimum;
  T mMaximum;
};

/*
 * Turns a T into display text and back. Both ValueToString forms build the number through Format,
 * which ignores the precision for integer types. StringToValue uses AAX::ParseNumber, then rounds
 * and range-checks the result when T is an integer type.
 */
#pragma once
// A number in fixed notation with Precision decimals (an integer T prints as an integer), followed by
// SpaceAfter blanks. Classic notation whatever the locale. A text that must be shorter loses decimals first and
// is then cut.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "platform/aax/AAX_IDisplayDelegate.h"
#include "platform/aax/AAX_NumberText.h"

template <typename T, int32_t Precision = 2, int32_t SpaceAfter = 0>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T> {
  static_assert(std::is_arithmetic_v<T>);
  static_assert(Precision >= 0 && Precision <= 17 && SpaceAfter >= 0);

public:
  AAX_CNumberDisplayDelegate* Clone() const override { return new AAX_CNumberDisplayDelegate(*this); }

  bool ValueToString(T value, std::string* text) const override
  {
    if (!text) return false;
    *text = Format(value, Precision) + std::string(static_cast<size_t>(SpaceAfter), ' ');
    return true;
  }

  bool ValueToString(T value, int32_t maxNumChars, std::string* text) const override
  {
    if (!text) return false;
    std::string number = Format(value, Precision);
    // Drops one decimal per pass until the number fits. For example, 3.14159 with Precision 2 and
    // maxNumChars 3 gives "3.14" and then "3.1". A maxNumChars below 1 skips the loop, and an
    // integer T reformats the same text on each pass.
    for (int32_t precision = Precision - 1;
         maxNumChars >= 1 && precision >= 0 && number.size() > static_cast<size_t>(maxNumChars); --precision) {
      number = Format(value, precision);
    }
    *text = AAX::LimitLength(number + std::string(static_cast<size_t>(SpaceAfter), ' '), maxNumChars);
    return true;
  }

  bool StringToValue(const std::string& text, T* value) const override
  {
    double parsed = 0.0;
    if (!AAX::ParseNumber(text, &parsed)) return false;
    if constexpr (std::is_integral_v<T>) {
      // An integer T is rounded first (2.5 becomes 3), and a value outside T's range is rejected
      // rather than converted, because that conversion would be undefined.
      parsed = std::round(parsed);
      if (parsed < static_cast<double>(std::numeric_limits<T>::lowest()) ||
          parsed > static_cast<double>(std::numeric_limits<T>::max())) {
        return false;
      }
    }
    // A null value pointer still reports whether the text parses.
    if (value) *value = static_cast<T>(parsed);
    return true;
  }

private:
  static std::string Format(T value, int32_t precision)
  {
    if constexpr (std::is_integral_v<T>) {
      (void)precision;
      return AAX::FormatInteger(static_cast<int64_t>(value));
    } else {
      return AAX::FormatFixed(static_cast<double>(value), precision);
    }
  }
};

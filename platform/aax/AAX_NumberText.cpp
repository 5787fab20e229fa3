/*
 * Turns numbers into text with std::to_chars, which writes the classic notation without consulting
 * the process locale, into a stack buffer, and cuts value texts to a character limit.
 */
#include "platform/aax/AAX_NumberText.h"

#include <charconv>
#include <cmath>

namespace AAX {

std::string FormatFixed(double value, int precision)
{
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // Comparing equal to zero also matches -0.0, so assigning 0.0 drops its sign.
  if (value == 0.0) value = 0.0;  // -0.0 prints as 0
  if (precision < 0) precision = 0;
  if (precision > 17) precision = 17;
  // fixed notation of the largest double needs 309 digits before the point
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
  return std::string(text, result.ptr);
}

std::string FormatInteger(int64_t value)
{
  // 24 bytes hold the longest int64_t text, "-9223372036854775808", which has 20 characters.
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string LimitLength(std::string text, int32_t maxNumChars)
{
  if (maxNumChars >= 1 && text.size() > static_cast<size_t>(maxNumChars)) text.resize(static_cast<size_t>(maxNumChars));
  return text;
}

}  // namespace AAX

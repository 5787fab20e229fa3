#pragma once
// Number text for parameter displays, independent of the process's locale (the classic "C" notation: '.' as
// the decimal point, no grouping), whatever locale the host runs in.

#include <cstdint>
#include <string>

#include "platform/aax/AAX_ParseNumber.h"

namespace AAX {

// value in fixed notation with precision decimals (0 .. 17); a value equal to zero prints as positive zero.
// Not-finite values print as "nan", "inf" and "-inf".
std::string FormatFixed(double value, int precision);
std::string FormatInteger(int64_t value);

// text cut to at most maxNumChars characters; maxNumChars < 1 means no limit.
std::string LimitLength(std::string text, int32_t maxNumChars);

}  // namespace AAX

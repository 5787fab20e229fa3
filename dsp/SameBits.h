#pragma once
// Equal as stored, not as compared: 0 and -0 (or two NaNs) are told apart, which the caches keyed on a setting
// need, since 0 and -0 give different coefficients.

#include <bit>
#include <cstdint>

namespace drix {

inline bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

}  // namespace drix

#pragma once
// Number text read the same way on both sides of the module boundary: the classic notation ('.' as the decimal
// point, no grouping), whatever locale the process runs in. Header-only, so the host compiles it too.

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace AAX {

// The whole text, blanks around it allowed, as one finite number ("+2.5", "-3", "1e3"); false for anything else.
inline bool ParseNumber(const std::string& text, double* value)
{
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && (*first == ' ' || *first == '\t')) ++first;
  while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
  // from_chars takes no leading '+'; one is allowed, but not before another sign
  if (first < last && *first == '+') {
    ++first;
    if (first < last && (*first == '+' || *first == '-')) return false;
  }
  if (first == last) return false;
  double parsed = 0.0;
  const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed)) return false;
  if (value) *value = parsed;
  return true;
}

}  // namespace AAX

#pragma once
// Text of at most Size - 1 bytes kept in place, for records that cross threads where nothing may allocate.

#include <cstddef>
#include <cstring>
#include <string>

namespace drixhost {

template <size_t Size>
struct FixedText {
  static_assert(Size > 1);

  // any thread; no allocation. Keeps what fits of text (null: empty); false when some was cut off.
  bool Assign(const char* text)
  {
    const size_t length = text ? strnlen(text, Size) : 0;
    const size_t kept = length < Size ? length : Size - 1;
    std::memcpy(bytes, text ? text : "", kept);
    bytes[kept] = '\0';
    return kept == length;
  }

  std::string String() const { return bytes; }

  char bytes[Size] = {};
};

}  // namespace drixhost

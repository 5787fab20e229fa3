#pragma once
// A state file as drix-host writes it: the chunk identifier's four characters, the data's size as a little-endian
// uint32, then the data.

#include <cstdint>
#include <string>

namespace drixtest {

// with a size field of one's own choosing
inline std::string StateFileBytes(const std::string& data, const std::string& id, uint32_t sizeField)
{
  std::string bytes = id;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((sizeField >> (8 * i)) & 0xFF);
  return bytes + data;
}

inline std::string StateFileBytes(const std::string& data, const std::string& id = "DRX1")
{
  return StateFileBytes(data, id, static_cast<uint32_t>(data.size()));
}

}  // namespace drixtest

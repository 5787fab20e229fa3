#include "host/io/RiffChunks.h"

namespace drixhost {

uint32_t Little32(const uint8_t* bytes)
{
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void PutLittle(std::vector<uint8_t>& out, uint64_t value, int count)
{
  for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutChunk(std::vector<uint8_t>& out, const char* id, const uint8_t* body, uint32_t size)
{
  out.insert(out.end(), id, id + 4);
  PutLittle(out, size, 4);
  out.insert(out.end(), body, body + size);
  if (size % 2) out.push_back(0);
}

}  // namespace drixhost

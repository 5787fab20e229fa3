/*
 * Little-endian helpers that read a field from bytes and append fields and padded chunks to a
 * growing byte vector.
 */
#include "host/io/RiffChunks.h"

namespace drixhost {

uint64_t Little(const uint8_t* bytes, int count)
{
  uint64_t value = 0;
  // For example, the bytes 0x34 0x12 with count 2 give 0x1234.
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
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

#pragma once
// The little-endian fields and chunks of the RIFF headers (WAV, RF64) that drix-host writes or rewrites itself, and
// the little-endian fields of every header it reads.

#include <cstdint>
#include <vector>

namespace drixhost {

// the count bytes at bytes as one number, lowest first (count at most 8)
uint64_t Little(const uint8_t* bytes, int count);
// value's lowest count bytes, lowest first
void PutLittle(std::vector<uint8_t>& out, uint64_t value, int count);
// id, size, body, and the padding byte that keeps the next chunk at an even offset
void PutChunk(std::vector<uint8_t>& out, const char* id, const uint8_t* body, uint32_t size);

}  // namespace drixhost

#pragma once
// The little-endian fields and chunks of the RIFF headers (WAV, RF64) that drix-host writes or rewrites itself.

#include <cstdint>
#include <vector>

namespace drixhost {

uint32_t Little32(const uint8_t* bytes);
// value's lowest count bytes, lowest first
void PutLittle(std::vector<uint8_t>& out, uint64_t value, int count);
// id, size, body, and the padding byte that keeps the next chunk at an even offset
void PutChunk(std::vector<uint8_t>& out, const char* id, const uint8_t* body, uint32_t size);

}  // namespace drixhost

/*
 * Implements the chunk's byte copying with its size limits. Every length stays within int, so
 * Size() and the returned positions cannot overflow.
 */
#include "platform/iplug/IByteChunk.h"

#include <cstdint>
#include <limits>
#include <new>

namespace iplug {

int IByteChunk::PutBytes(const void* data, int size)
{
  // A negative size, or null data with bytes to copy, appends nothing and reports 0.
  if (size < 0 || (size > 0 && data == nullptr)) return 0;
  // The sum is taken in 64 bits, so a chunk near INT_MAX refuses the append instead of wrapping.
  if (static_cast<int64_t>(mBytes.size()) + size > std::numeric_limits<int>::max()) return 0;
  try {
    const auto* bytes = static_cast<const uint8_t*>(data);
    mBytes.insert(mBytes.end(), bytes, bytes + size);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return Size();
}

int IByteChunk::GetBytes(void* out, int size, int startPos) const
{
  // 64-bit sum: a position near INT_MAX must not wrap into a valid range
  if (startPos < 0 || size < 0 || static_cast<int64_t>(startPos) + size > static_cast<int64_t>(mBytes.size()))
    return -1;
  if (size > 0) std::memcpy(out, mBytes.data() + startPos, static_cast<size_t>(size));
  return startPos + size;
}

int IByteChunk::Resize(int size)
{
  // A negative size empties the chunk; if growing fails for lack of memory, the return value shows
  // the size the chunk still has.
  if (size < 0) size = 0;
  try {
    mBytes.resize(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
  }
  return Size();
}

}  // namespace iplug

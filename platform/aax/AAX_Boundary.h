#pragma once
// What every plug-in-side operation of the host protocol shares: no exception reaches the host, nothing is read
// past a buffer the host hands in, whatever its size field claims, and a normalised value is held to 0 .. 1.

#include <cstdint>

#include "platform/aax/AAX_Errors.h"
#include "platform/aax/AAX_Types.h"

namespace AAX {

// Runs one interface operation; an exception becomes AAX_ERROR_UNKNOWN_EXCEPTION.
template <typename Operation>
AAX_Result Guarded(Operation&& operation) noexcept
{
  try {
    return operation();
  } catch (...) {
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}

// The bytes of a host chunk that may be read: fSize, but never more than the buffer's capacity.
inline uint32_t ReadableSize(const AAX_SPlugInChunk& chunk, uint32_t capacity)
{
  if (chunk.fSize <= 0 || !chunk.fData) return 0;
  const auto size = static_cast<uint32_t>(chunk.fSize);
  return size < capacity ? size : capacity;
}

// A normalised value brought into 0 .. 1; one that is not a number counts as 0.
inline double ClampNormalized(double normalizedValue)
{
  if (!(normalizedValue >= 0.0)) return 0.0;
  return normalizedValue > 1.0 ? 1.0 : normalizedValue;
}

}  // namespace AAX

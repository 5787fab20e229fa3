/*
 * Serialises the manager's identifiers and normalised values and parses them back. Write appends
 * fields in native order, which is asserted to be little-endian, and patches the count at the end.
 * Read walks the bytes with a bounds-checked cursor and accepts only a buffer it consumes exactly.
 */
#include "platform/aax/AAX_CParameterChunk.h"

#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "chunks are stored in memory order: little-endian");

namespace {

template <typename T>
void Append(std::vector<uint8_t>& bytes, const T& value)
{
  const auto* first = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), first, first + sizeof(T));
}

// Reads a T at position; false when too few bytes remain.
template <typename T>
bool Take(const uint8_t* data, size_t size, size_t& position, T* value)
{
  // Compares the remaining bytes rather than position plus size, so the check cannot overflow
  // while position stays at or below size.
  if (size - position < sizeof(T)) return false;
  std::memcpy(value, data + position, sizeof(T));
  position += sizeof(T);
  return true;
}

}  // namespace

std::vector<uint8_t> AAX_CParameterChunk::Write(const AAX_CParameterManager& parameters)
{
  std::vector<uint8_t> bytes;
  int32_t count = 0;
  Append(bytes, count);
  for (int32_t i = 0; i < parameters.NumParameters(); ++i) {
    const AAX_IParameter* parameter = parameters.GetParameter(i);
    const int32_t length = static_cast<int32_t>(std::strlen(parameter->Identifier()));
    // An empty or over-long identifier is left out and not counted.
    if (length < 1 || length > kMaxIdentifierLength) continue;
    Append(bytes, length);
    bytes.insert(bytes.end(), parameter->Identifier(), parameter->Identifier() + length);
    Append(bytes, parameter->GetNormalizedValue());
    ++count;
  }
  // Overwrites the zero placeholder at the front with the number of entries actually written; the
  // vector always holds at least those four bytes.
  std::memcpy(bytes.data(), &count, sizeof count);
  return bytes;
}

bool AAX_CParameterChunk::Read(const uint8_t* data, size_t size, std::vector<Entry>* entries)
{
  // A null pointer passes only with size zero, and then the count read fails.
  if (!data && size > 0) return false;
  size_t position = 0;
  int32_t count = 0;
  if (!Take(data, size, position, &count) || count < 0) return false;
  std::vector<Entry> read;
  for (int32_t i = 0; i < count; ++i) {
    int32_t length = 0;
    if (!Take(data, size, position, &length)) return false;
    if (length < 1 || length > kMaxIdentifierLength || size - position < static_cast<size_t>(length)) return false;
    Entry entry;
    entry.identifier.assign(reinterpret_cast<const char*>(data + position), static_cast<size_t>(length));
    position += static_cast<size_t>(length);
    if (entry.identifier.find('\0') != std::string::npos) return false;
    if (!Take(data, size, position, &entry.normalizedValue)) return false;
    if (!(entry.normalizedValue >= 0.0 && entry.normalizedValue <= 1.0)) return false;  // also not a number
    read.push_back(std::move(entry));
  }
  // Trailing bytes make the chunk malformed. The entries are collected in a local vector, so the
  // caller's entries stay untouched on every failure.
  if (position != size) return false;
  if (entries) *entries = std::move(read);
  return true;
}

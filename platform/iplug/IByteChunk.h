#pragma once
// A growable byte array with a length. Writers append at the end; readers take a byte position and return the
// position after what they read, or -1 when too few bytes remain (or the position is negative).
// Values are stored as their bytes in memory order, which is little-endian on every platform we build for.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace iplug {

class IByteChunk {
public:
  // Appends size bytes; returns the new length, or 0 when the chunk could not grow.
  int PutBytes(const void* data, int size);
  // Copies size bytes from startPos into out; returns startPos + size, or -1 (out untouched).
  int GetBytes(void* out, int size, int startPos) const;

  template <class T>
  int Put(const T* value)
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return PutBytes(value, static_cast<int>(sizeof(T)));
  }
  template <class T>
  int Get(T* value, int startPos) const
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return GetBytes(value, static_cast<int>(sizeof(T)), startPos);
  }

  int Size() const { return static_cast<int>(mBytes.size()); }
  const uint8_t* GetData() const { return mBytes.data(); }
  uint8_t* GetData() { return mBytes.data(); }
  void Clear() { mBytes.clear(); }
  // Grows or shrinks to size bytes; new bytes are zero. Returns the new size.
  int Resize(int size);

private:
  std::vector<uint8_t> mBytes;
};

}  // namespace iplug

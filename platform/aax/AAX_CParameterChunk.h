#pragma once
// The default state chunk of AAX_CEffectParameters: every parameter's normalised value under its identifier.
// Little-endian, no padding:
//   int32 count, then count entries of: int32 identifier length (1 .. 255), the identifier's bytes (no NUL),
//   float64 normalised value (0 .. 1).
// A plug-in with a state of its own overrides the chunk operations instead.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/aax/AAX_CParameterManager.h"
#include "platform/aax/AAX_Types.h"

class AAX_CParameterChunk {
public:
  static constexpr AAX_CTypeID kChunkID = AAX_FourCC("PRMS");
  static constexpr int32_t kMaxIdentifierLength = 255;

  struct Entry {
    std::string identifier;
    double normalizedValue = 0.0;
  };

  // host thread; the current values of every parameter (identifiers longer than 255 bytes are left out)
  static std::vector<uint8_t> Write(const AAX_CParameterManager& parameters);
  // host thread; false for data that is not exactly one well-formed chunk (entries then unchanged)
  static bool Read(const uint8_t* data, size_t size, std::vector<Entry>* entries);
};

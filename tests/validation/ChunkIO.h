#pragma once
// The host's side of the state chunk calls: save the instance's chunk, load bytes as a chunk.

#include <cstdint>
#include <vector>

#include "host/protocol/PluginInstance.h"

namespace drixtest {

using Bytes = std::vector<uint8_t>;

// host thread; throws HostError when the instance refuses
Bytes SaveChunk(drixhost::PluginInstance& instance, uint32_t chunkID);
AAX_Result LoadChunk(drixhost::PluginInstance& instance, uint32_t chunkID, const Bytes& bytes);

// The chunk identifier of DRIX's state record.
constexpr uint32_t kStateChunkID = 0x44525831;  // 'DRX1'
// true when the instance answers the chunk calls with the state record
bool HasStateChunk(drixhost::PluginInstance& instance);

// Every host parameter within its range: normalised in 0..1 and the value within [minimum, maximum].
// Returns the name of the first one that is not, or an empty text.
std::string FirstParameterOutOfRange(drixhost::PluginInstance& instance);

}  // namespace drixtest

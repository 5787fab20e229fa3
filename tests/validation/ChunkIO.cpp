/*
 * Wraps the AAX chunk and parameter calls a host makes. SaveChunk asks for the size, lets the
 * effect fill a buffer of that size, then trims it to the size the effect reports. LoadChunk hands
 * the effect a copy of the bytes. FirstParameterOutOfRange and HasStateChunk walk the parameters
 * and the chunk list.
 */
#include "tests/validation/ChunkIO.h"

#include <algorithm>
#include <cmath>

#include "host/protocol/HostError.h"

namespace drixtest {

Bytes SaveChunk(drixhost::PluginInstance& instance, uint32_t chunkID)
{
  uint32_t size = 0;
  if (instance.Effect().GetChunkSize(chunkID, &size) != AAX_SUCCESS) throw drixhost::HostError("GetChunkSize");
  Bytes bytes(size);
  AAX_SPlugInChunk chunk{};
  chunk.fData = bytes.data();
  if (instance.Effect().GetChunk(chunkID, &chunk, size) != AAX_SUCCESS) throw drixhost::HostError("GetChunk");
  // The reported size must lie in 0..size, since the buffer holds only size bytes.
  if (chunk.fSize < 0 || static_cast<uint32_t>(chunk.fSize) > size) throw drixhost::HostError("GetChunk's size");
  bytes.resize(static_cast<size_t>(chunk.fSize));
  return bytes;
}

AAX_Result LoadChunk(drixhost::PluginInstance& instance, uint32_t chunkID, const Bytes& bytes)
{
  Bytes copy = bytes;  // the instance must not write into the host's bytes, but a copy keeps them safe anyway
  AAX_SPlugInChunk chunk{};
  chunk.fSize = static_cast<int32_t>(copy.size());
  chunk.fChunkID = chunkID;
  // An empty chunk is passed as a null pointer with size 0.
  chunk.fData = copy.empty() ? nullptr : copy.data();
  return instance.Effect().SetChunk(chunkID, &chunk, static_cast<uint32_t>(copy.size()));
}

std::string FirstParameterOutOfRange(drixhost::PluginInstance& instance)
{
  for (const auto& parameter : instance.Parameters()) {
    const double normalized = instance.NormalizedValue(parameter.id);
    double value = 0.0;
    instance.Effect().GetParameterValueFromNormalized(parameter.id.c_str(), normalized, &value);
    // Accepts parameters whose minimum is above their maximum.
    const double low = std::min(parameter.minimum, parameter.maximum);
    const double high = std::max(parameter.minimum, parameter.maximum);
    // Written as negations so that a NaN counts as out of range.
    if (!(normalized >= 0.0 && normalized <= 1.0) || !(value >= low && value <= high)) return parameter.name;
  }
  return {};
}

bool HasStateChunk(drixhost::PluginInstance& instance)
{
  int32_t count = 0;
  // A failing count call counts as having no state chunk.
  if (instance.Effect().GetNumberOfChunks(&count) != AAX_SUCCESS) return false;
  for (int32_t i = 0; i < count; ++i) {
    AAX_CTypeID id = 0;
    if (instance.Effect().GetChunkIDFromIndex(i, &id) == AAX_SUCCESS && id == kStateChunkID) return true;
  }
  return false;
}

}  // namespace drixtest

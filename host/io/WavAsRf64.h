#pragma once
// A plain WAV whose data passed what its 32-bit sizes hold, made RF64 once it is complete: the RF64 magic, a ds64
// chunk with the 64-bit sizes first, the other chunks as they were, and the data moved on only where the header
// needs more room than the old one had. A float header has a padding chunk that takes the ds64 chunk; a PCM header
// has none, so its data moves.

#include <cstdint>
#include <string>

namespace drixhost {

// host thread: rewrites the complete, closed plain WAV on descriptor (open for reading and writing), whose data of
// dataBytes bytes, frames frames, begins at dataOffset. Throws HostError naming the file as name: it cannot be read
// or written, or its header is laid out otherwise than a WAV's.
void RewriteWavAsRf64(int descriptor, int64_t dataOffset, uint64_t dataBytes, uint64_t frames, const std::string& name);

}  // namespace drixhost

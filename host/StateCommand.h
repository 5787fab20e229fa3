#pragma once
// The instance's saved state as drix-host handles it: a state file holds the data bytes of the instance's one
// chunk. render applies one before its --set values (--load-state) and writes one after rendering
// (--save-state); `state FILE` shows what a file holds and how the instance reads it.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/PluginInstance.h"

namespace drixhost {

// host thread. Throws HostError for a missing or unreadable file, or one larger than any state (1 MiB).
std::vector<uint8_t> ReadStateFile(const std::string& path);

// host thread; the bytes go to the instance's chunk (its identifier from chunk index 0) through set chunk, then
// the set requests that the instance posts are applied. Throws HostError when the instance refuses.
void LoadState(PluginInstance& instance, const std::vector<uint8_t>& bytes);

// host thread; the instance's chunk through chunk size and get chunk.
std::vector<uint8_t> SaveState(PluginInstance& instance);

// Writes bytes to path through a temporary file in its folder, renamed into place when complete; on failure the
// destination is left as it was. Throws HostError.
void WriteStateFile(const std::string& path, const std::vector<uint8_t>& bytes);

// `state FILE`: the editor fields and every parameter value with its name and the host's value text after a
// load into a fresh instance, and how a short or long record was read. Returns the exit status.
int RunState(const Arguments& arguments, std::ostream& out);

}  // namespace drixhost

#pragma once
// The instance's saved state as drix-host handles it. A state file is one chunk record: the chunk's identifier as
// four ASCII characters (first character first), the number of data bytes as a little-endian uint32, then the data
// bytes. render applies one before its --set values (--load-state) and writes one after rendering (--save-state);
// `state FILE` shows what a file holds and how the instance reads it.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/cli/CommandLine.h"
#include "host/protocol/PluginInstance.h"

namespace drixhost {

class OutputFile;

struct StateChunk {
  AAX_CTypeID id = 0;
  std::vector<uint8_t> data;
};

// host thread; "-" reads the standard input. Throws HostError naming the file for a missing or unreadable one, one
// larger than any state (1 MiB of data), one whose identifier is not among the chunks the instance offers, and
// one that is not exactly its record (a size field claiming more bytes than follow, or bytes after the data).
StateChunk ReadStateFile(const std::string& path, PluginInstance& instance);

// host thread, before either is read. Throws HostError when the state and the audio would both come from one
// stream ("-" and "-", or "-" and /dev/stdin on a pipe), which cannot feed both. An empty path reads nothing.
void CheckStateSourceApart(const std::string& statePath, const std::string& audioPath);

// host thread; the data go to the instance through set chunk, then the set requests that the instance posts are
// applied. Throws HostError when the instance refuses.
void LoadState(PluginInstance& instance, const StateChunk& chunk);

// host thread; the instance's first chunk through chunk size and get chunk.
StateChunk SaveState(PluginInstance& instance);

// The chunk record into an output checked beforehand; the caller commits it. Throws HostError.
void WriteStateFile(OutputFile& out, const StateChunk& chunk);

// `state FILE`: the editor fields and every parameter value with its name and the host's value text after a
// load into a fresh instance, and how a short or long record was read. Returns the exit status.
int RunState(const Arguments& arguments, std::ostream& out);

}  // namespace drixhost

#pragma once
// An offline render of audio held in memory, through the same streaming render that drix-host runs on files.

#include <cstdint>
#include <vector>

#include "host/protocol/PluginInstance.h"
#include "host/render/RenderStream.h"

namespace drixhost {

using PlanarAudio = std::vector<std::vector<float>>;  // one vector per channel, all of one length

struct RenderResult {
  PlanarAudio output;
  int32_t latency = 0;  // the latency after the first block
};

// host thread. input has the instance's input channel count; the output has its output channel count.
RenderResult RenderOffline(PluginInstance& instance, const PlanarAudio& input, const RenderOptions& options);

}  // namespace drixhost

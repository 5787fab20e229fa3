#pragma once
// An offline render through one instance, as a host's bounce does it: blocks of a fixed size on the audio
// thread, the host thread pumping the instance meanwhile, and, by default, the reported latency compensated.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/PluginInstance.h"

namespace drixhost {

using PlanarAudio = std::vector<std::vector<float>>;  // one vector per channel, all of one length

struct RenderOptions {
  int32_t blockSize = 512;  // >= 1
  // Compensation: the latency L known after the first block is taken out. The first L output frames are
  // dropped and L frames of silence are appended to the input, so the output lines up with the input and has
  // its length. Without it the output is the raw output, as long as the input.
  bool compensate = true;
  // host thread, now and then: the fraction of the frames rendered so far (0 .. 1)
  std::function<void(double)> progress;
};

struct RenderResult {
  PlanarAudio output;
  int32_t latency = 0;  // the latency after the first block
};

// host thread. input has the instance's input channel count; the output has its output channel count.
RenderResult RenderOffline(PluginInstance& instance, const PlanarAudio& input, const RenderOptions& options);

}  // namespace drixhost

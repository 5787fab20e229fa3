#pragma once
// A streaming render through one instance, as a host's bounce does it: the input read in chunks, rendered in
// blocks of a fixed size on the audio thread while the host thread reads ahead, writes what is done and pumps the
// instance's timers, and, by default, the reported latency compensated. Memory stays the same whatever the length.

#include <cstdint>
#include <functional>

#include "host/io/RenderSink.h"
#include "host/io/RenderSource.h"
#include "host/protocol/PluginInstance.h"

namespace drixhost {

struct RenderOptions {
  int32_t blockSize = 512;  // 1 .. 65536
  // Compensation: the latency L known after the first block is taken out. The first L output frames are
  // dropped and L frames of silence follow the input, so the output lines up with the input and has its length.
  // Without it the output is the raw output, as long as the input.
  bool compensate = true;
  // host thread, now and then: the fraction of the frames rendered so far (0 .. 1), while the length is known
  std::function<void(double)> progress;
  // Runs the audio thread's job, on that thread (tests count what the job does); empty: the job alone.
  std::function<void(const std::function<void()>& job)> wrapAudioJob;
};

struct StreamResult {
  int32_t latency = 0;        // the latency after the first block
  int64_t framesRead = 0;     // from the source
  int64_t framesWritten = 0;  // to the sink
};

// host thread. The source has the instance's input channel count; the sink receives its output channel count.
// An error of the source or the sink stops the render and is thrown on; the sink then holds a part.
StreamResult RenderStream(PluginInstance& instance, RenderSource& source, RenderSink& sink,
                          const RenderOptions& options);

}  // namespace drixhost

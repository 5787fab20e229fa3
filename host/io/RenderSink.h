#pragma once
// Where a streaming render puts its output: planar blocks in order.

#include <cstdint>

namespace drixhost {

class RenderSink {
public:
  virtual ~RenderSink() = default;

  // host thread: frames frames from each channel's buffer, following what came before. Throws HostError when they
  // cannot be kept; the render then stops.
  virtual void Write(const float* const* channels, int64_t frames) = 0;
};

}  // namespace drixhost

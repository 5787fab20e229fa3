#pragma once
// Where a streaming render takes its input from: planar blocks, read until the source ends.

#include <cstdint>

namespace drixhost {

class RenderSource {
public:
  virtual ~RenderSource() = default;

  virtual int32_t NumChannels() const = 0;
  // The length the source expects to have, for showing progress; -1 when it does not know.
  virtual int64_t FrameHint() const = 0;
  // host thread: up to frames frames into each channel's buffer; fewer only when the source has ended. Throws
  // HostError when the input is bad; the render then stops and writes nothing.
  virtual int64_t Read(float* const* channels, int64_t frames) = 0;
};

}  // namespace drixhost

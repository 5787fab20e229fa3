/*
 * Splits one allocation into every chunk's buffers: each chunk takes its input channels and then
 * its output channels, each chunkFrames long. With 2 inputs, 2 outputs and 4096 frames, chunk 0
 * uses offsets 0, 4096, 8192 and 12288.
 */
#include "host/render/ChunkRing.h"

namespace drixhost {

ChunkRing::ChunkRing(int32_t inputChannels, int32_t outputChannels, int64_t chunkFrames)
  : mChunkFrames(chunkFrames),
    mSamples(static_cast<size_t>(kNumChunks * (inputChannels + outputChannels) * chunkFrames), 0.0f),
    mChunks(static_cast<size_t>(kNumChunks))
{
  float* next = mSamples.data();
  for (Chunk& chunk : mChunks) {
    for (int32_t c = 0; c < inputChannels; ++c, next += chunkFrames) chunk.input.push_back(next);
    for (int32_t c = 0; c < outputChannels; ++c, next += chunkFrames) chunk.output.push_back(next);
  }
}

}  // namespace drixhost

#include "host/render/RenderStream.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "host/protocol/HostError.h"
#include "host/render/AudioThread.h"
#include "host/render/ChunkRing.h"

namespace drixhost {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPumpPeriod{20};
// A chunk is a whole number of blocks and at least this long, so that handing chunks over costs next to nothing
// and the blocks fall where one long run of blocks puts them.
constexpr int64_t kMinChunkFrames = 4096;

// The pointers the audio thread sets into a chunk for each block, sized before it starts.
struct BlockPointers {
  std::vector<const float*> input;
  std::vector<float*> output;
};

// audio thread: the chunks in the order they come, in blocks of blockSize, until the end of the stream or a
// stop; no allocation, no lock. A chunk of 0 frames (the first, of an empty input) is still one block.
void RenderChunks(PluginInstance& instance, ChunkRing& ring, BlockPointers& pointers, int32_t blockSize)
{
  for (int64_t index = 0; ring.WaitForInput(); ++index) {
    ChunkRing::Chunk& chunk = ring.At(index);
    if (chunk.last) {
      ring.HandToHost();
      return;
    }
    int64_t offset = 0;
    do {
      const int32_t frames = static_cast<int32_t>(std::min<int64_t>(blockSize, chunk.frames - offset));
      for (size_t c = 0; c < pointers.input.size(); ++c) pointers.input[c] = chunk.input[c] + offset;
      for (size_t c = 0; c < pointers.output.size(); ++c) pointers.output[c] = chunk.output[c] + offset;
      instance.Process(pointers.input.data(), pointers.output.data(), frames);
      offset += frames;
    } while (offset < chunk.frames);
    ring.HandToHost();
  }
}

// The host thread's side of a stream: it fills chunks from the source and then with the latency's silence, and
// passes each rendered chunk to the sink without the frames that compensation drops.
class HostSide {
public:
  HostSide(PluginInstance& instance, RenderSource& source, RenderSink& sink, ChunkRing& ring,
           const RenderOptions& options)
    : mInstance(instance), mSource(source), mSink(sink), mRing(ring), mOptions(options),
      mOutputPointers(static_cast<size_t>(instance.NumOutputChannels()))
  {
  }

  StreamResult Run()
  {
    // The first block alone: its latency says how much silence follows the input and how much output is dropped.
    Fill(mOptions.blockSize);
    WaitForRendered();
    mInstance.Pump();
    mResult.latency = mInstance.Latency();
    mSilence = mOptions.compensate ? mResult.latency : 0;
    mSilenceLeft = mSilence;
    mDropLeft = mSilence;
    mSilenceKnown = true;
    WriteRendered();
    while (true) {
      while (!mEnded && mFilled - mWritten < ChunkRing::kNumChunks) Fill(mRing.ChunkFrames());
      if (mWritten == mFilled) break;
      WaitForRendered();
      WriteRendered();
    }
    mInstance.Pump();
    if (mOptions.progress) mOptions.progress(1.0);
    return mResult;
  }

private:
  // Fills the next chunk with up to frames frames and hands it over. Once the source and the silence are used
  // up, the chunk is the end of the stream.
  void Fill(int64_t frames)
  {
    ChunkRing::Chunk& chunk = mRing.At(mFilled);
    int64_t filled = 0;
    if (!mSourceEnded) {
      filled = mSource.Read(chunk.input.data(), frames);
      mResult.framesRead += filled;
      mSourceEnded = filled < frames;
    }
    if (mSourceEnded && mSilenceKnown) {
      const int64_t silence = std::min(frames - filled, mSilenceLeft);
      for (float* channel : chunk.input) std::fill(channel + filled, channel + filled + silence, 0.0f);
      mSilenceLeft -= silence;
      filled += silence;
    }
    chunk.frames = filled;
    chunk.last = mFilled > 0 && filled == 0;
    mEnded = chunk.last;
    ++mFilled;
    mRing.HandToAudio();
  }

  // Waits for the audio thread to hand the next chunk back, pumping the instance about every 20 ms meanwhile.
  void WaitForRendered()
  {
    while (!mRing.WaitForOutput(mNextPump)) Pump();
    if (Clock::now() >= mNextPump) Pump();
  }

  void WriteRendered()
  {
    const ChunkRing::Chunk& chunk = mRing.At(mWritten++);
    mRendered += chunk.frames;
    const int64_t dropped = std::min(mDropLeft, chunk.frames);
    mDropLeft -= dropped;
    if (chunk.frames == dropped) return;
    for (size_t c = 0; c < mOutputPointers.size(); ++c) mOutputPointers[c] = chunk.output[c] + dropped;
    mSink.Write(mOutputPointers.data(), chunk.frames - dropped);
    mResult.framesWritten += chunk.frames - dropped;
  }

  void Pump()
  {
    mInstance.Pump();
    const int64_t hint = mSource.FrameHint();
    if (mOptions.progress && hint > 0) {
      // the silence that follows the input is rendered too; in double, as a hint may lie near the largest int64
      const double total = static_cast<double>(hint) + static_cast<double>(mSilence);
      mOptions.progress(std::min(1.0, static_cast<double>(mRendered) / total));
    }
    mNextPump = std::max(mNextPump + kPumpPeriod, Clock::now());
  }

  PluginInstance& mInstance;
  RenderSource& mSource;
  RenderSink& mSink;
  ChunkRing& mRing;
  const RenderOptions& mOptions;
  std::vector<const float*> mOutputPointers;
  StreamResult mResult;
  int64_t mFilled = 0;    // chunks handed to the audio thread
  int64_t mWritten = 0;   // chunks taken back
  int64_t mRendered = 0;  // frames in them
  bool mSourceEnded = false;
  bool mSilenceKnown = false;
  bool mEnded = false;
  int64_t mSilence = 0;  // after the input: the latency when it is compensated, once it is known
  int64_t mSilenceLeft = 0;
  int64_t mDropLeft = 0;
  Clock::time_point mNextPump = Clock::now() + kPumpPeriod;
};

// Ends the audio thread's job when the host side leaves early (an error of the source or the sink), so that
// nothing is left waiting for a chunk that never comes.
class StopOnEarlyExit {
public:
  StopOnEarlyExit(ChunkRing& ring, AudioThread& audio) : mRing(ring), mAudio(audio) {}
  ~StopOnEarlyExit()
  {
    if (mDone) return;
    mRing.Stop();
    while (!mAudio.WaitFor(kPumpPeriod)) {}
  }
  StopOnEarlyExit(const StopOnEarlyExit&) = delete;
  StopOnEarlyExit& operator=(const StopOnEarlyExit&) = delete;

  void Done() { mDone = true; }

private:
  ChunkRing& mRing;
  AudioThread& mAudio;
  bool mDone = false;
};

}  // namespace

StreamResult RenderStream(PluginInstance& instance, RenderSource& source, RenderSink& sink,
                          const RenderOptions& options)
{
  if (options.blockSize < 1) throw HostError("the block size must be at least 1");
  if (source.NumChannels() != instance.NumInputChannels()) {
    throw HostError("the input has " + std::to_string(source.NumChannels()) + " channels, the setup " +
                    std::to_string(instance.NumInputChannels()));
  }
  const int64_t blocksPerChunk = (kMinChunkFrames + options.blockSize - 1) / options.blockSize;
  ChunkRing ring(instance.NumInputChannels(), instance.NumOutputChannels(), blocksPerChunk * options.blockSize);
  BlockPointers pointers{std::vector<const float*>(static_cast<size_t>(instance.NumInputChannels())),
                         std::vector<float*>(static_cast<size_t>(instance.NumOutputChannels()))};
  HostSide host(instance, source, sink, ring, options);
  // made here, so that handing it to the wrapper allocates nothing on the audio thread
  const std::function<void()> job = [&instance, &ring, &pointers, &options] {
    RenderChunks(instance, ring, pointers, options.blockSize);
  };

  AudioThread audio;
  audio.Start([&job, &options] {
    if (options.wrapAudioJob) {
      options.wrapAudioJob(job);
    } else {
      job();
    }
  });
  StopOnEarlyExit stopOnEarlyExit(ring, audio);
  const StreamResult result = host.Run();
  while (!audio.WaitFor(kPumpPeriod)) {}
  stopOnEarlyExit.Done();
  return result;
}

}  // namespace drixhost

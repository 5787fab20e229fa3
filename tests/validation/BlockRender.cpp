/*
 * Runs audio through a plugin instance in blocks and checks that each Process call keeps to the
 * buffer contract. Each channel sits in a GuardedBuffer, with 64 frames of guard NaNs on each
 * side. Before each call, Render copies a block into the input buffers and fills the out-of-place
 * outputs with a second NaN marker. After the call it counts markers left, guards changed and
 * input samples changed, and records the allocations, frees and locks seen during the call. Noise
 * and Silence build inputs, Summarise scans results, and FirstDifference compares bit for bit.
 */
#include "tests/validation/BlockRender.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <random>

namespace drixtest {

namespace {

// Frames of guard on each side of every channel buffer.
constexpr int32_t kGuardFrames = 64;
// Two quiet NaNs with payloads no computation produces: one marks an unwritten output, one a guard sample.
constexpr uint32_t kUnwrittenBits = 0x7FC0DEADu;
constexpr uint32_t kGuardBits = 0x7FC0BEEFu;

float FromBits(uint32_t bits) { return std::bit_cast<float>(bits); }
// NaNs never compare equal with ==, so markers are recognised by their exact bit pattern.
bool HasBits(float value, uint32_t bits) { return std::bit_cast<uint32_t>(value) == bits; }

// One channel's buffer of capacity frames with a guard zone on each side.
class GuardedBuffer {
public:
  // Storage is capacity plus 128 floats, all set to the guard pattern, including the part the
  // blocks later use.
  explicit GuardedBuffer(int32_t capacity)
    : mCapacity(capacity), mStorage(static_cast<size_t>(capacity + 2 * kGuardFrames), FromBits(kGuardBits))
  {
  }
  float* Data() { return mStorage.data() + kGuardFrames; }
  // guards after a block of frames: the zones before, and everything after the block
  int64_t GuardHits(int32_t frames) const
  {
    int64_t hits = 0;
    for (int32_t i = 0; i < kGuardFrames; ++i) hits += !HasBits(mStorage[static_cast<size_t>(i)], kGuardBits);
    // With capacity 512 and a 100-frame block, storage holds 640 floats; this checks indices 0..63
    // and 164..639.
    for (size_t i = static_cast<size_t>(kGuardFrames + frames); i < mStorage.size(); ++i) {
      hits += !HasBits(mStorage[i], kGuardBits);
    }
    return hits;
  }
  // Refills everything past the block and the leading zone with guards. Without it, a 511-frame
  // block followed by a 17-frame one would leave old samples at 17..510, which GuardHits would
  // count.
  void ResetTail(int32_t frames)
  {
    std::fill(mStorage.begin() + kGuardFrames + frames, mStorage.end(), FromBits(kGuardBits));
    std::fill(mStorage.begin(), mStorage.begin() + kGuardFrames, FromBits(kGuardBits));
  }
  int32_t Capacity() const { return mCapacity; }

private:
  int32_t mCapacity;
  std::vector<float> mStorage;
};

}  // namespace

RenderReport Render(drixhost::PluginInstance& instance, const Planar& input, const RenderOptions& options)
{
  const int channels = instance.NumInputChannels();
  const int64_t frames = input.empty() ? 0 : static_cast<int64_t>(input[0].size());
  // The largest table entry, but at least 1. For example, {511, 17, 512, 1} gives 512.
  const int32_t capacity =
      std::max<int32_t>(1, *std::max_element(options.blockSizes.begin(), options.blockSizes.end()));

  std::vector<GuardedBuffer> inputs, outputs;
  for (int c = 0; c < channels; ++c) inputs.emplace_back(capacity);
  for (int c = 0; c < instance.NumOutputChannels(); ++c) outputs.emplace_back(capacity);
  std::vector<const float*> inputPointers(inputs.size());
  std::vector<float*> outputPointers(outputs.size());

  RenderReport report;
  report.output.assign(outputs.size(), std::vector<float>(static_cast<size_t>(frames)));
  // Only a size hint: blocks shorter than capacity or of zero length make more entries.
  report.blockFrames.reserve(frames / std::max(1, capacity) + 16);
  report.realtimePerBlock.reserve(report.blockFrames.capacity());

  int64_t position = 0;
  size_t nextSize = 0;
  int zeroBlocksInARow = 0;
  // An empty input still makes one call, with zero frames. The zero-length block check relies on
  // this.
  while (position < frames || (frames == 0 && report.blockFrames.empty())) {
    // The table is reused in turn, and the last block is clipped to what remains. For example,
    // 12000 frames in blocks of 512 gives 23 full blocks and a last block of 224.
    const int32_t block = static_cast<int32_t>(
        std::min<int64_t>(options.blockSizes[nextSize++ % options.blockSizes.size()], frames - position));
    // a table of only zero-length blocks would never finish
    zeroBlocksInARow = block == 0 ? zeroBlocksInARow + 1 : 0;
    // Gives up after 1001 zero-length blocks in a row.
    if (zeroBlocksInARow > 1000) break;
    if (options.beforeBlock) options.beforeBlock(position, block);

    for (int c = 0; c < channels; ++c) {
      inputs[c].ResetTail(block);
      // Assumes input has at least the instance's input channel count, each channel at least
      // frames long.
      std::copy_n(input[c].begin() + position, block, inputs[c].Data());
      inputPointers[c] = inputs[c].Data();
    }
    for (size_t c = 0; c < outputs.size(); ++c) {
      if (options.inPlace && c < inputs.size()) {
        // In place, an output shares its input's buffer, so no unwritten marker is put there.
        // Outputs beyond the inputs still get their own buffer.
        outputPointers[c] = inputs[c].Data();
      } else {
        outputs[c].ResetTail(block);
        std::fill_n(outputs[c].Data(), block, FromBits(kUnwrittenBits));
        outputPointers[c] = outputs[c].Data();
      }
    }

    // The counts are read just around Process, so only work done inside the callback is charged to
    // the block.
    const RealtimeCounts before = CountsOnThisThread();
    {
      AudioCallScope scope;
      instance.Process(inputPointers.data(), outputPointers.data(), block);
    }
    const RealtimeCounts after = CountsOnThisThread();
    report.realtimePerBlock.push_back(
        {after.allocations - before.allocations, after.frees - before.frees, after.locks - before.locks});
    report.blockFrames.push_back(block);

    for (size_t c = 0; c < outputs.size(); ++c) {
      const float* written = outputPointers[c];
      for (int32_t i = 0; i < block; ++i) report.unwrittenSamples += HasBits(written[i], kUnwrittenBits);
      std::copy_n(written, block, report.output[c].begin() + position);
      // Guards of aliased outputs are counted once, through their input buffer below.
      if (!(options.inPlace && c < inputs.size())) report.guardHits += outputs[c].GuardHits(block);
    }
    for (int c = 0; c < channels; ++c) {
      report.guardHits += inputs[c].GuardHits(block);
      // In place, the input buffer now holds output, so changes there are expected and are not
      // counted.
      if (options.inPlace && static_cast<size_t>(c) < outputs.size()) continue;
      for (int32_t i = 0; i < block; ++i) {
        report.inputChanges += std::bit_cast<uint32_t>(inputs[c].Data()[i]) !=
                               std::bit_cast<uint32_t>(input[c][static_cast<size_t>(position + i)]);
      }
    }
    position += block;
  }
  return report;
}

// Seeded mt19937, so the same seed gives the same samples.
Planar Noise(int channels, int64_t frames, uint32_t seed, float peak)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-peak, peak);
  Planar audio(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
  for (auto& channel : audio) {
    for (auto& sample : channel) sample = uniform(random);
  }
  return audio;
}

Planar Silence(int channels, int64_t frames)
{
  return Planar(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames), 0.0f));
}

SignalSummary Summarise(const std::vector<float>& channel, int64_t from)
{
  SignalSummary summary;
  // A negative from starts at 0; a from past the end scans nothing.
  for (size_t i = static_cast<size_t>(std::max<int64_t>(0, from)); i < channel.size(); ++i) {
    const float sample = channel[i];
    if (!std::isfinite(sample)) {
      ++summary.nonFinite;
      continue;
    }
    // Subnormals also count towards the peak; only non-finite samples are left out of it.
    if (std::fpclassify(sample) == FP_SUBNORMAL) ++summary.subnormal;
    summary.peak = std::max(summary.peak, static_cast<double>(std::fabs(sample)));
  }
  return summary;
}

SignalSummary Summarise(const Planar& audio, int64_t from)
{
  SignalSummary total;
  for (const auto& channel : audio) {
    const SignalSummary one = Summarise(channel, from);
    total.nonFinite += one.nonFinite;
    total.subnormal += one.subnormal;
    total.peak = std::max(total.peak, one.peak);
  }
  return total;
}

int64_t FirstDifference(const Planar& a, const Planar& b)
{
  // A shape mismatch reports frame 0, so it never passes as identical.
  if (a.size() != b.size()) return 0;
  int64_t first = -1;
  for (size_t c = 0; c < a.size(); ++c) {
    if (a[c].size() != b[c].size()) return 0;
    for (size_t i = 0; i < a[c].size(); ++i) {
      if (std::bit_cast<uint32_t>(a[c][i]) != std::bit_cast<uint32_t>(b[c][i])) {
        // Takes the earliest frame over all channels. For example, a difference at 700 on channel
        // 0 and at 300 on channel 1 gives 300.
        if (first < 0 || static_cast<int64_t>(i) < first) first = static_cast<int64_t>(i);
        break;
      }
    }
  }
  return first;
}

bool BitIdentical(const Planar& a, const Planar& b) { return FirstDifference(a, b) < 0; }

}  // namespace drixtest

#pragma once
// Single-precision samples (full scale -1 .. 1) to PCM of 16, 24 or 32 bits, as the left-aligned 32-bit integers
// libsndfile writes from. 16 and 24 bits get TPDF dither: the sum of two uniform values, two steps wide from peak
// to peak, added before rounding, so the error is noise of a fixed level instead of distortion that follows the
// signal. Its generator starts from a fixed seed, so the same samples give the same file every time. 32 bits are
// rounded plainly: their step lies far below single precision's resolution near full scale.

#include <cmath>
#include <cstdint>

namespace drixhost {

class PcmQuantizer {
public:
  explicit PcmQuantizer(int32_t bits);  // 16, 24 or 32

  // host thread. A sample beyond full scale is clipped to the largest code and counted; NaN becomes 0.
  int32_t Quantize(float sample)
  {
    if (sample != sample) return 0;
    double scaled = static_cast<double>(sample) * mScale;
    if (mDithered) scaled += NextUniform() + NextUniform() - 1.0;
    double code = std::floor(scaled + 0.5);
    if (code > mLargest) {
      code = mLargest;
      ++mClipped;
    } else if (code < -mScale) {
      code = -mScale;
      ++mClipped;
    }
    return static_cast<int32_t>(static_cast<int64_t>(code) * mShiftFactor);
  }

  // the samples clipped so far
  int64_t Clipped() const { return mClipped; }

private:
  // uniform in [0, 1) from 53 bits of a splitmix64 step
  double NextUniform()
  {
    mState += 0x9E3779B97F4A7C15ull;
    uint64_t z = mState;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }

  double mScale;         // 2^(bits - 1): full scale in steps
  double mLargest;       // the largest code, one step below full scale
  int64_t mShiftFactor;  // 2^(32 - bits): left-aligns the code
  bool mDithered;
  uint64_t mState;
  int64_t mClipped = 0;
};

}  // namespace drixhost

#pragma once
// Single-precision samples (full scale -1 .. 1) to PCM of 16, 24 or 32 bits, as the left-aligned 32-bit integers
// libsndfile writes from. 16 and 24 bits get TPDF dither: the sum of two uniform values, two steps wide from peak
// to peak, added before rounding, so the error is noise of a fixed level instead of distortion that follows the
// signal. Its generator starts from a fixed seed, so the same samples give the same file every time. 32 bits are
// rounded plainly: their step lies far below single precision's resolution near full scale.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace drixhost {

class PcmQuantizer {
public:
  explicit PcmQuantizer(int32_t bits);  // 16, 24 or 32

  // host thread. A code beyond the range is clipped to its nearest end; NaN becomes 0. Only a sample that lies
  // beyond full scale before the dither is counted: the dither may push one near full scale past the largest
  // code, and clipping it there is part of the dither's noise, not an overload.
  int32_t Quantize(float sample)
  {
    if (sample != sample) return 0;
    const double scaled = static_cast<double>(sample) * mScale;
    const double undithered = std::floor(scaled + 0.5);
    mClipped += undithered > mLargest || undithered < -mScale;
    double code = undithered;
    if (mDithered) {
      const double dither = NextUniform() + NextUniform() - 1.0;
      code = std::floor((scaled + dither) + 0.5);
    }
    code = std::clamp(code, -mScale, mLargest);
    return static_cast<int32_t>(static_cast<int64_t>(code) * mShiftFactor);
  }

  // the samples beyond full scale so far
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

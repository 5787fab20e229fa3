#include "host/io/PcmQuantizer.h"

namespace drixhost {

namespace {

// Any fixed value would do; this one is the render's identity across runs, not a secret.
constexpr uint64_t kDitherSeed = 0x4452495844495448ull;  // "DRIXDITH"

}  // namespace

PcmQuantizer::PcmQuantizer(int32_t bits)
  : mScale(static_cast<double>(int64_t{1} << (bits - 1))), mLargest(mScale - 1.0),
    mShiftFactor(int64_t{1} << (32 - bits)), mDithered(bits < 32), mState(kDitherSeed)
{
}

}  // namespace drixhost

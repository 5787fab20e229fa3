// Every half-band kernel this processor can run gives, for every call side by side, the bits of the filter's own
// sum: y = 0, y += tap(i) * (first(i) + second(i)) in ascending tap order, then y += 0.5 * centre.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "dsp/HalfBandKernel.h"

namespace {

using drix::HalfBandKernelKind;

template <int kOddTaps>
double LiteralOutput(const double (&taps)[kOddTaps], const std::vector<double>& pairs, int firstLag, int secondLag,
                     const std::vector<double>& centres, int centreLag, int m)
{
  double y = 0.0;
  for (int i = 0; i < kOddTaps; ++i) y += taps[i] * (pairs[m - firstLag - i] + pairs[m - secondLag + i]);
  return y + 0.5 * centres[m - centreLag];
}

struct KernelCase {
  const char* name;
  HalfBandKernelKind kind;
};

class EveryKernel : public ::testing::TestWithParam<KernelCase> {};

template <int kOddTaps>
void ExpectLiteralBits(HalfBandKernelKind kind, int firstLag, int secondLag, int centreLag)
{
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  double taps[kOddTaps];
  for (double& t : taps) t = value(random) * 0.3;
  // history before the calls, the calls, and the padding the kernels may read or write beyond the last call
  constexpr int kFirst = 2 * kOddTaps + 1;
  constexpr int kPadded = kFirst + 32 + 32;
  std::vector<double> pairs(kPadded), centres(kPadded);
  for (int k = 0; k < kPadded; ++k) {
    pairs[k] = value(random);
    centres[k] = value(random);
  }
  for (int count : {1, 5, 16, 17, 31, 32}) {
    std::vector<double> out(32 + 32, 0.0);
    drix::HalfBandOutputsWith(kind, taps, pairs.data(), firstLag, secondLag, centres.data(), centreLag, kFirst, count,
                              out.data());
    for (int k = 0; k < count; ++k) {
      const double expected = LiteralOutput(taps, pairs, firstLag, secondLag, centres, centreLag, kFirst + k);
      ASSERT_EQ(std::bit_cast<uint64_t>(out[k]), std::bit_cast<uint64_t>(expected))
          << kOddTaps << " taps, " << count << " calls, call " << k;
    }
  }
}

TEST_P(EveryKernel, GivesTheFiltersOwnSumBitForBit)
{
  const HalfBandKernelKind kind = GetParam().kind;
  if (!drix::HalfBandKernelAvailable(kind)) GTEST_SKIP() << GetParam().name << " is not available on this processor";
  // the lags the interpolating filter, the decimating filter and the equaliser's decimator use
  ExpectLiteralBits<32>(kind, 1, 64, 32);
  ExpectLiteralBits<32>(kind, 0, 63, 32);
  ExpectLiteralBits<16>(kind, 1, 32, 16);
}

INSTANTIATE_TEST_SUITE_P(Kernels, EveryKernel,
                         ::testing::Values(KernelCase{"Baseline", HalfBandKernelKind::kBaseline},
                                           KernelCase{"Avx2", HalfBandKernelKind::kAvx2},
                                           KernelCase{"Avx512", HalfBandKernelKind::kAvx512}),
                         [](const ::testing::TestParamInfo<KernelCase>& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Runs the half-band output sums at the widest vector width the CPU supports. The CPU's features
 * are read once while the library initialises. The widest available kind is fixed in two function
 * pointers, one for the 32-tap FIR form and one for the 16-tap decimator form, and HalfBandOutputs
 * calls through them. HalfBandOutputsWith instead runs a kind the caller names, and
 * HalfBandKernelAvailable tells whether that kind can run here. Every kind instantiates
 * HalfBandOutputsInline, with Double4 or Double8 lanes, under a different target attribute.
 */
#include "dsp/HalfBandKernel.h"

namespace drix {

namespace {

// The template argument is the count of odd taps: 32 for the FIR and 16 for the decimator.
template <int kOddTaps>
using Kernel = void (*)(const double (&)[kOddTaps], const double*, int, int, const double*, int, int, int, double*);

// The target attribute lets this function alone use AVX2 instructions, so it may only be called
// where the CPU reports AVX2.
template <int kOddTaps>
__attribute__((target("avx2"))) void Avx2Outputs(const double (&taps)[kOddTaps], const double* pairs, int firstLag,
                                                 int secondLag, const double* centres, int centreLag, int first,
                                                 int count, double* out)
{
  HalfBandOutputsInline<Double4>(taps, pairs, firstLag, secondLag, centres, centreLag, first, count, out);
}

template <int kOddTaps>
__attribute__((target("avx512f"))) void Avx512Outputs(const double (&taps)[kOddTaps], const double* pairs, int firstLag,
                                                      int secondLag, const double* centres, int centreLag, int first,
                                                      int count, double* out)
{
  HalfBandOutputsInline<Double8>(taps, pairs, firstLag, secondLag, centres, centreLag, first, count, out);
}

// These are the same Double4 lanes as the AVX2 form, but compiled for the default instruction set,
// so they run on any CPU.
template <int kOddTaps>
void BaselineOutputs(const double (&taps)[kOddTaps], const double* pairs, int firstLag, int secondLag,
                     const double* centres, int centreLag, int first, int count, double* out)
{
  HalfBandOutputsInline<Double4>(taps, pairs, firstLag, secondLag, centres, centreLag, first, count, out);
}

bool HasAvx2()
{
  // The CPU model must be initialised before __builtin_cpu_supports is queried, since this runs
  // during static initialisation.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

bool HasAvx512()
{
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f");
}

// Chosen once, while the library initialises (not by an ifunc resolver, which would run before the sanitizer
// runtimes are up).
const bool kAvx2 = HasAvx2();
// Both flags are defined before kWidest in this file, so they are initialised before it reads
// them.
const bool kAvx512 = HasAvx512();

template <int kOddTaps>
Kernel<kOddTaps> KernelOf(HalfBandKernelKind kind)
{
  switch (kind) {
    case HalfBandKernelKind::kAvx512: return Avx512Outputs<kOddTaps>;
    case HalfBandKernelKind::kAvx2: return Avx2Outputs<kOddTaps>;
    // The baseline kind, and any value outside the enum, leave the switch and get the baseline
    // kernel.
    case HalfBandKernelKind::kBaseline: break;
  }
  return BaselineOutputs<kOddTaps>;
}

// Preference order: AVX-512, then AVX2, then baseline.
const HalfBandKernelKind kWidest = kAvx512 ? HalfBandKernelKind::kAvx512
                                   : kAvx2 ? HalfBandKernelKind::kAvx2
                                           : HalfBandKernelKind::kBaseline;
const Kernel<32> kFirKernel = KernelOf<32>(kWidest);
const Kernel<16> kDecimatorKernel = KernelOf<16>(kWidest);

}  // namespace

bool HalfBandKernelAvailable(HalfBandKernelKind kind)
{
  switch (kind) {
    case HalfBandKernelKind::kAvx512: return kAvx512;
    case HalfBandKernelKind::kAvx2: return kAvx2;
    case HalfBandKernelKind::kBaseline: break;
  }
  // The baseline kind needs no CPU feature, so it is always available.
  return true;
}

void HalfBandOutputsWith(HalfBandKernelKind kind, const double (&taps)[32], const double* pairs, int firstLag,
                         int secondLag, const double* centres, int centreLag, int first, int count, double* out)
{
  // The kind is not checked here; a caller asking for an AVX kind must first have confirmed it
  // with HalfBandKernelAvailable.
  KernelOf<32>(kind)(taps, pairs, firstLag, secondLag, centres, centreLag, first, count, out);
}

void HalfBandOutputsWith(HalfBandKernelKind kind, const double (&taps)[16], const double* pairs, int firstLag,
                         int secondLag, const double* centres, int centreLag, int first, int count, double* out)
{
  // The array size picks the overload: the 16-tap form serves the decimator.
  KernelOf<16>(kind)(taps, pairs, firstLag, secondLag, centres, centreLag, first, count, out);
}

void HalfBandOutputs(const double (&taps)[32], const double* pairs, int firstLag, int secondLag, const double* centres,
                     int centreLag, int first, int count, double* out)
{
  // kFirKernel is the pointer chosen at initialisation, so no feature test runs per call.
  kFirKernel(taps, pairs, firstLag, secondLag, centres, centreLag, first, count, out);
}

void HalfBandOutputs(const double (&taps)[16], const double* pairs, int firstLag, int secondLag, const double* centres,
                     int centreLag, int first, int count, double* out)
{
  kDecimatorKernel(taps, pairs, firstLag, secondLag, centres, centreLag, first, count, out);
}

}  // namespace drix

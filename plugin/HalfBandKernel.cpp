/*
 * Picks, once while the library initialises, between an AVX2 build and a baseline build of the
 * shared inline kernel for each of the two tap counts (32 and 16). Both public HalfBandOutputs
 * overloads call through the chosen function pointer. Both builds inline the same body, so only
 * the instruction set differs. The pointers are set during dynamic initialisation, so no other
 * static initialiser may call the overloads before this file's initialisers have run.
 */
#include "plugin/HalfBandKernel.h"

namespace drix {

namespace {

template <int kOddTaps>
using Kernel = void (*)(const double (&)[kOddTaps], const double*, int, int, const double*, int, int, int, double*);

// The target attribute lets the inlined body use AVX2 instructions in this function only.
// BaselineOutputs below compiles the same body for the default target.
template <int kOddTaps>
__attribute__((target("avx2"))) void Avx2Outputs(const double (&taps)[kOddTaps], const double* pairs, int firstLag,
                                                 int secondLag, const double* centres, int centreLag, int first,
                                                 int count, double* out)
{
  HalfBandOutputsInline(taps, pairs, firstLag, secondLag, centres, centreLag, first, count, out);
}

template <int kOddTaps>
void BaselineOutputs(const double (&taps)[kOddTaps], const double* pairs, int firstLag, int secondLag,
                     const double* centres, int centreLag, int first, int count, double* out)
{
  HalfBandOutputsInline(taps, pairs, firstLag, secondLag, centres, centreLag, first, count, out);
}

bool HasAvx2()
{
  // Fills the processor-feature data that __builtin_cpu_supports reads; this matters because the
  // call runs during static initialisation.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

// Chosen once, while the library initialises (not by an ifunc resolver, which would run before the sanitizer
// runtimes are up).
const bool kAvx2 = HasAvx2();
// kAvx2 is defined above these pointers in the same file, so it is initialised before either of
// them.
const Kernel<32> kFirKernel = kAvx2 ? Avx2Outputs<32> : BaselineOutputs<32>;
const Kernel<16> kDecimatorKernel = kAvx2 ? Avx2Outputs<16> : BaselineOutputs<16>;

}  // namespace

void HalfBandOutputs(const double (&taps)[32], const double* pairs, int firstLag, int secondLag, const double* centres,
                     int centreLag, int first, int count, double* out)
{
  kFirKernel(taps, pairs, firstLag, secondLag, centres, centreLag, first, count, out);
}

void HalfBandOutputs(const double (&taps)[16], const double* pairs, int firstLag, int secondLag, const double* centres,
                     int centreLag, int first, int count, double* out)
{
  kDecimatorKernel(taps, pairs, firstLag, secondLag, centres, centreLag, first, count, out);
}

}  // namespace drix

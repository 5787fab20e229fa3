/*
 * clear zeroes the delay line; antiDenormal keeps its sign.
 */
#include "dsp/HalfBandFir.h"

void HalfBandFir::clear() { line.clear(); }

#include "dsp/HalfBandFir.h"

#include <algorithm>
#include <iterator>

void HalfBandFir::clear() { std::fill(std::begin(ring), std::end(ring), 0.0); }

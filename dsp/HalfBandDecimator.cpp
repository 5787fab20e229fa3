#include "dsp/HalfBandDecimator.h"

#include <algorithm>
#include <iterator>

void HalfBandDecimator::clear() { std::fill(std::begin(ring), std::end(ring), 0.0); }

/*
 * Clearing the decimator zeroes its history ring and nothing else.
 */
#include "dsp/HalfBandDecimator.h"

void HalfBandDecimator::clear() { line.clear(); }

#include "dsp/compressor.h"

#include <cmath>

namespace {
constexpr double kDbPerNeper = 8.685889638065037;  // 20 / ln 10
constexpr double kNeperPerDb = 0.1151292546497;    // ln 10 / 20 to 13 digits, used as written
}  // namespace

compressor::compressor() { setup(0, 5.0, 50.0, 0.0, 44100.0); }

double compressor::process(double x)
{
  envFollower::process(x);
  computeGainDb();
  return x * std::exp(gainDb * kNeperPerDb);
}

double compressor::computeGainDb()
{
  slope = (limitFlag != 0) ? 1.0 : 1.0 - 1.0 / ratio;
  const double envDb = std::log(std::fabs(env)) * kDbPerNeper;
  double gain;
  if (kneeWidth > 0.0 && kneeLow < envDb && envDb < kneeHigh) {
    // quadratic knee: -slope (envDb - kneeLow)^2 / (2 kneeWidth), which meets
    // the hard curve at both edges
    const double s = ((envDb - kneeLow) / kneeWidth) * 0.5 * slope;
    gain = (kneeLow - envDb) * s;
  } else {
    const double g = (threshold - envDb) * slope;
    gain = (g < 0.0) ? g : 0.0;  // also 0 for NaN (an envelope of 0 or NaN)
  }
  gainDb = gain;
  return gain;
}

void compressor::setRatio(double newRatio)
{
  if (newRatio != ratio) {
    ratio = newRatio;
    updateKnee();
  }
}

void compressor::setThreshold(double thresholdDb)
{
  if (thresholdDb != threshold) {
    threshold = thresholdDb;
    updateKnee();
  }
}

void compressor::setKnee(double newKneeFactor)
{
  if (newKneeFactor != kneeFactor) {
    kneeFactor = newKneeFactor;
    updateKnee();
  }
}

void compressor::setLimit(int flag)
{
  limitFlag = flag;
  slope = (flag != 0) ? 1.0 : 1.0 - 1.0 / ratio;
}

// A negative threshold gives a width of kneeFactor * |threshold|; a threshold
// or factor of 0 gives -0, no knee.
void compressor::updateKnee()
{
  kneeWidth = -(threshold * kneeFactor);
  const double h = kneeWidth * 0.5;
  kneeLow = threshold - h;
  kneeHigh = threshold + h;
}

/*
 * Per-sample compression and the gain computer's reset; the envelope step must precede the gain.
 */
#include "dsp/compressor.h"

compressor::compressor() { setup(0, 5.0, 50.0, 0.0, 44100.0); }

double compressor::process(double x)
{
  envFollower::process(x);
  computeGainDb();
  return x * linearGain(gainDb);
}

void compressor::restartGainComputer(double newRatio, double thresholdDb, double newKneeFactor)
{
  gainDb = 0.0;
  ratio = newRatio;
  threshold = thresholdDb;
  kneeFactor = newKneeFactor;
  updateKnee();
  // This comes after the ratio is set, so the slope uses the new ratio.
  setLimit(0);
}

#pragma once
// The parameter slots of DRIX. Slot 7 is the gain-reduction needle's: never declared, no host parameter.

enum ParamIndex {
  kInput = 0,
  kOutput,
  kCompression,
  kLowGain,
  kMidGain,
  kMidFrequency,
  kHighGain,
  kMeter,
  kEqualizerIn,
  kCompressorIn,
  kOversampling,
  kNumParams
};

// drix-demo-signal OUT.wav [SECONDS]: a stereo drum-and-bass-like test signal at 48 kHz (kick, snare, hi-hats
// and a bass line at 172 beats per minute), the same on every run, written as 32-bit float WAV.

#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>

#include "host/cli/CommandLine.h"
#include "host/io/AudioFile.h"
#include "host/protocol/HostError.h"

namespace {

constexpr int kSampleRate = 48000;
constexpr double kPi = 3.14159265358979323846;
constexpr double kBeatsPerMinute = 172.0;

// A small linear congruential generator: the same noise on every run and platform.
class Noise {
public:
  double Next()
  {
    mState = mState * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(mState >> 11) / 4503599627370496.0 - 1.0;  // 2^52: -1 .. 1
  }

private:
  uint64_t mState = 0x5eed;
};

drixhost::AudioFile MakeSignal(double seconds)
{
  const int frames = static_cast<int>(seconds * kSampleRate);
  drixhost::AudioFile file;
  file.sampleRate = kSampleRate;
  file.channels.assign(2, std::vector<float>(static_cast<size_t>(frames), 0.0f));

  const double beat = 60.0 / kBeatsPerMinute;  // seconds per beat
  const double step = beat / 4.0;              // sixteenth notes
  // two bars of sixteenths: kick, snare and bass patterns of the classic two-step break
  const char* kick = "x.........x.....x.........x.....";
  const char* snare = "....x.......x.......x.......x...";
  const double bassNotes[] = {41.2, 41.2, 49.0, 36.7};  // E1, E1, G1, D1, one per bar half

  Noise noise;
  double hatState = 0.0;
  double bassPhase = 0.0;
  double bassLow = 0.0;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const int sixteenth = static_cast<int>(t / step);
    const double sinceStep = t - sixteenth * step;

    double left = 0.0;
    double right = 0.0;
    // kick: a sine whose frequency falls from 150 Hz to 45 Hz, f(a) = 45 + 105 e^(-30 a); its phase is the
    // integral 2 pi (45 a + 105 (1 - e^(-30 a)) / 30)
    for (int back = 0; back < 4; ++back) {
      const int s = sixteenth - back;
      if (s < 0 || kick[s % 32] != 'x') continue;
      const double age = t - s * step;
      const double phase = 2.0 * kPi * (45.0 * age + 105.0 * (1.0 - std::exp(-age * 30.0)) / 30.0);
      const double kickSample = 0.8 * std::sin(phase) * std::exp(-age * 12.0);
      left += kickSample;
      right += kickSample;
    }
    // snare: a noise burst with a 190 Hz body, a little right of centre
    const double white = noise.Next();
    for (int back = 0; back < 3; ++back) {
      const int s = sixteenth - back;
      if (s < 0 || snare[s % 32] != 'x') continue;
      const double age = t - s * step;
      const double body = std::sin(2.0 * kPi * 190.0 * age) * std::exp(-age * 35.0);
      const double snareSample = 0.45 * (0.7 * white * std::exp(-age * 18.0) + 0.5 * body);
      left += 0.8 * snareSample;
      right += snareSample;
    }
    // hi-hats on every eighth: noise through a one-pole high-pass (y = x - lowpass(x)), a little left
    hatState += 0.35 * (white - hatState);
    if (sixteenth % 2 == 0) {
      const double hat = 0.18 * (white - hatState) * std::exp(-sinceStep * 60.0);
      left += hat;
      right += 0.6 * hat;
    }
    // bass: a sawtooth an octave above the note, through a one-pole low-pass, centred
    const double note = bassNotes[(sixteenth / 16) % 4] * 2.0;
    bassPhase += note / kSampleRate;
    bassPhase -= std::floor(bassPhase);
    const double saw = 2.0 * bassPhase - 1.0;
    bassLow += 0.04 * (saw - bassLow);
    left += 0.35 * bassLow;
    right += 0.35 * bassLow;

    file.channels[0][static_cast<size_t>(i)] = static_cast<float>(0.7 * left);
    file.channels[1][static_cast<size_t>(i)] = static_cast<float>(0.7 * right);
  }
  return file;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: drix-demo-signal OUT.wav [SECONDS]\n";
    return 2;
  }
  double seconds = 6.0;
  if (argc == 3 && (!drixhost::ParseNumber(argv[2], &seconds) || seconds <= 0.0 || seconds > 600.0)) {
    std::cerr << "drix-demo-signal: error: the length must be a number of seconds from 0 to 600, not \"" << argv[2]
              << "\"\n";
    return 2;
  }
  try {
    drixhost::WriteFloatWav(argv[1], MakeSignal(seconds));
  } catch (const std::exception& error) {
    std::cerr << "drix-demo-signal: error: " << error.what() << "\n";
    return 2;
  }
  std::cout << "wrote " << argv[1] << ": " << seconds << " s of stereo drum-and-bass test signal at 48 kHz\n";
  return 0;
}

/*
 * Tests Biquad, which holds its settings (type, Fc as a fraction of the sample rate, Q, and gain
 * in dB), the coefficients a0, a1, a2, b1 and b2, and the state z1 and z2. configure designs the
 * coefficients, reconfigure redesigns only when a setting has changed, and step runs one sample in
 * double precision and returns a float. The tests evaluate the designed transfer function on the
 * unit circle to check magnitudes. They also cover coefficients at two host rates, cut mirroring
 * boost, flatness at zero gain, how the state is kept, and the type constants.
 */
#include "dsp/Biquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// Magnitude in dB of the designed transfer function at `hz` for a section
// running at `rate`.
double responseDb(const Biquad& s, double hz, double rate)
{
  const std::complex<double> zi = std::polar(1.0, -2.0 * kPi * hz / rate);  // z^-1
  const std::complex<double> num = s.a0 + s.a1 * zi + s.a2 * zi * zi;
  const std::complex<double> den = 1.0 + s.b1 * zi + s.b2 * zi * zi;
  return 20.0 * std::log10(std::abs(num / den));
}

// Fc is passed as a fraction of the sample rate, for example 1000.0 / 96000.0.
Biquad designed(int type, double Fc, double Q, double gainDb)
{
  Biquad s;
  s.configure(type, Fc, Q, gainDb);
  return s;
}

// The default section passes its input through. Step still rounds the result to float and leaves
// the state at zero. The inputs include one below float's normal range, one near float's maximum,
// and a negative zero.
TEST(Biquad, DefaultSectionIsIdentityApartFromSinglePrecision)
{
  Biquad s;
  EXPECT_EQ(s.type, 0);
  EXPECT_EQ(s.Fc, 0.5);
  EXPECT_EQ(s.Q, 0.707);
  for (double x : {0.1, -1.0 / 3.0, 1e-40, 12345.6789, -0.0, 3e38}) {
    EXPECT_EQ(s.step(x), static_cast<float>(x)) << x;
    EXPECT_EQ(s.z1, 0.0);
    EXPECT_EQ(s.z2, 0.0);
  }
}

struct CoefCase {
  double rate;
  double a0, b1, b2;
};

class DcBlockerDesign : public testing::TestWithParam<CoefCase> {};

// A band pass with a Q of 0.001 centred at 500 Hz serves as the DC blocker. Its a1 is exactly 0
// and its a2 is exactly -a0.
TEST_P(DcBlockerDesign, CoefficientsAtHostRates)
{
  const CoefCase c = GetParam();
  const Biquad s = designed(kBandPass, 500.0 / c.rate, 0.001, 0.0);
  EXPECT_NEAR(s.a0, c.a0, 1e-11);
  EXPECT_EQ(s.a1, 0.0);
  EXPECT_EQ(s.a2, -s.a0);
  // The numerator sums to exactly zero, which puts a zero of the response at DC rather than only a
  // small gain there.
  EXPECT_EQ(s.a0 + s.a1 + s.a2, 0.0);
  EXPECT_NEAR(s.b1, c.b1, 1e-12);
  EXPECT_NEAR(s.b2, c.b2, 1e-11);
}

INSTANTIATE_TEST_SUITE_P(Rates, DcBlockerDesign,
                         testing::Values(CoefCase{44100.0, 0.972669265876, -0.0545228277238, -0.945338531752},
                                         CoefCase{48000.0, 0.970327787110, -0.0592173648100, -0.940655574219}));

struct ResponseCase {
  const char* name;
  int type;
  double rate;  // the rate the section runs at
  double fcHz, Q, gainDb;
  double hz, expectedDb, toleranceDb;
  // Makes gtest print the case name instead of the raw bytes of the struct.
  friend void PrintTo(const ResponseCase& c, std::ostream* os) { *os << c.name; }
};

class DesignResponse : public testing::TestWithParam<ResponseCase> {};

TEST_P(DesignResponse, MagnitudeAtFrequency)
{
  const ResponseCase c = GetParam();
  const Biquad s = designed(c.type, c.fcHz / c.rate, c.Q, c.gainDb);
  EXPECT_NEAR(responseDb(s, c.hz, c.rate), c.expectedDb, c.toleranceDb);
}

// The equaliser runs at twice 48 kHz.
constexpr double k2x = 96000.0;

// The DC blocker is flat at its 500 Hz centre and loses a little toward 5 Hz and toward 20 kHz.
// The peak reaches exactly its gain at the centre and is symmetric an octave either side. Each
// shelf reaches its full gain at its own end, 0 dB at the other, and overshoots a little near the
// corner. With Q = 1/sqrt(2) the low and high pass lie at the half-power point, -3.0103 dB, at the
// corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignResponse,
    testing::Values(ResponseCase{"DcBlocker5Hz", kBandPass, 44100, 500, 0.001, 0, 5, -0.043, 0.0005},
                    ResponseCase{"DcBlocker10Hz", kBandPass, 44100, 500, 0.001, 0, 10, -0.011, 0.0005},
                    ResponseCase{"DcBlocker20Hz", kBandPass, 44100, 500, 0.001, 0, 20, -0.003, 0.0005},
                    ResponseCase{"DcBlocker500Hz", kBandPass, 44100, 500, 0.001, 0, 500, 0.0, 1e-9},
                    ResponseCase{"DcBlocker20kHz", kBandPass, 44100, 500, 0.001, 0, 20000, -0.155, 0.0005},
                    ResponseCase{"PeakBoostCentre", kPeak, k2x, 1000, 0.707, 12, 1000, 12.0, 1e-9},
                    ResponseCase{"PeakBoostOctaveBelow", kPeak, k2x, 1000, 0.707, 12, 500, 9.02, 0.005},
                    ResponseCase{"PeakBoostOctaveAbove", kPeak, k2x, 1000, 0.707, 12, 2000, 9.02, 0.005},
                    ResponseCase{"PeakBoost100Hz", kPeak, k2x, 1000, 0.707, 12, 100, 1.13, 0.005},
                    ResponseCase{"PeakCutCentre", kPeak, k2x, 1000, 0.707, -12, 1000, -12.0, 1e-9},
                    ResponseCase{"PeakCutOctaveBelow", kPeak, k2x, 1000, 0.707, -12, 500, -9.02, 0.005},
                    ResponseCase{"PeakCutOctaveAbove", kPeak, k2x, 1000, 0.707, -12, 2000, -9.02, 0.005},
                    ResponseCase{"PeakCut100Hz", kPeak, k2x, 1000, 0.707, -12, 100, -1.13, 0.005},
                    ResponseCase{"LowShelfDc", kLowShelf, k2x, 50, 0.305, 15, 0, 15.0, 1e-9},
                    ResponseCase{"LowShelfOvershoot", kLowShelf, k2x, 50, 0.305, 15, 28, 15.45, 0.005},
                    ResponseCase{"LowShelfCorner", kLowShelf, k2x, 50, 0.305, 15, 50, 15.26, 0.005},
                    ResponseCase{"LowShelf500Hz", kLowShelf, k2x, 50, 0.305, 15, 500, 5.96, 0.005},
                    ResponseCase{"LowShelfNyquist", kLowShelf, k2x, 50, 0.305, 15, 48000, 0.0, 1e-9},
                    ResponseCase{"HighShelfDc", kHighShelf, k2x, 10000, 0.305, 15, 0, 0.0, 1e-9},
                    // 5.7448 dB, evaluated independently from the designed coefficients
                    ResponseCase{"HighShelf1kHz", kHighShelf, k2x, 10000, 0.305, 15, 1000, 5.745, 0.005},
                    ResponseCase{"HighShelfCorner", kHighShelf, k2x, 10000, 0.305, 15, 10000, 15.26, 0.005},
                    ResponseCase{"HighShelfOvershoot", kHighShelf, k2x, 10000, 0.305, 15, 16500, 15.45, 0.005},
                    ResponseCase{"HighShelfNyquist", kHighShelf, k2x, 10000, 0.305, 15, 48000, 15.0, 1e-9},
                    ResponseCase{"LowPassCorner", kLowPass, 48000, 1000, 0.7071067811865476, 0, 1000, -3.0103, 0.0001},
                    ResponseCase{"LowPassDc", kLowPass, 48000, 1000, 0.707, 0, 0, 0.0, 1e-9},
                    ResponseCase{"HighPassCorner", kHighPass, 48000, 1000, 0.7071067811865476, 0, 1000, -3.0103,
                                 0.0001},
                    ResponseCase{"HighPassNyquist", kHighPass, 48000, 1000, 0.707, 0, 24000, 0.0, 1e-9},
                    ResponseCase{"NotchDc", kNotch, 48000, 1000, 0.707, 0, 0, 0.0, 1e-9},
                    ResponseCase{"NotchNyquist", kNotch, 48000, 1000, 0.707, 0, 24000, 0.0, 1e-9}),
    [](const testing::TestParamInfo<ResponseCase>& info) { return std::string(info.param.name); });

// The notch puts a zero on the unit circle at 1 kHz. Rounding leaves only a tiny magnitude there,
// so anything below -120 dB passes.
TEST(Biquad, NotchRemovesItsCentreFrequency)
{
  const Biquad s = designed(kNotch, 1000.0 / 48000.0, 0.707, 0.0);
  EXPECT_LT(responseDb(s, 1000.0, 48000.0), -120.0);
}

// The low shelf's maximum lies near 28 Hz and the high shelf's near 16.5 kHz.
TEST(Biquad, ShelfOvershootPeaksWhereExpected)
{
  const Biquad low = designed(kLowShelf, 50.0 / k2x, 0.305, 15.0);
  const Biquad high = designed(kHighShelf, 10000.0 / k2x, 0.305, 15.0);
  double lowMaxHz = 0, lowMax = -1e9, highMaxHz = 0, highMax = -1e9;
  // Scans in 0.5 Hz steps up to just below 48 kHz, the Nyquist frequency at 96 kHz, keeping the
  // largest gain of each shelf and where it occurs.
  for (double hz = 1.0; hz < 48000.0; hz += 0.5) {
    const double l = responseDb(low, hz, k2x), h = responseDb(high, hz, k2x);
    if (l > lowMax) {
      lowMax = l;
      lowMaxHz = hz;
    }
    if (h > highMax) {
      highMax = h;
      highMaxHz = hz;
    }
  }
  EXPECT_NEAR(lowMaxHz, 28.0, 2.0);
  EXPECT_NEAR(lowMax, 15.45, 0.005);
  EXPECT_NEAR(highMaxHz, 16500.0, 500.0);
  EXPECT_NEAR(highMax, 15.45, 0.005);
}

struct MirrorCase {
  const char* name;
  int type;
  double Fc, Q, gainDb;
};

class CutMirrorsBoost : public testing::TestWithParam<MirrorCase> {};

// With a rate of 1.0, f is already the fraction of the rate, from 0 up to Nyquist at 0.5. The
// cut's dB response must equal the negated boost's, which means its magnitude is the reciprocal of
// the boost's at every frequency.
TEST_P(CutMirrorsBoost, ResponseInDbIsNegated)
{
  const MirrorCase c = GetParam();
  const Biquad boost = designed(c.type, c.Fc, c.Q, c.gainDb);
  const Biquad cut = designed(c.type, c.Fc, c.Q, -c.gainDb);
  for (double f = 0.0; f <= 0.5; f += 0.005)
    EXPECT_NEAR(responseDb(cut, f, 1.0), -responseDb(boost, f, 1.0), 1e-9) << f;
}

INSTANTIATE_TEST_SUITE_P(Types, CutMirrorsBoost,
                         testing::Values(MirrorCase{"Peak", kPeak, 1000.0 / k2x, 0.707, 12.0},
                                         MirrorCase{"LowShelf", kLowShelf, 50.0 / k2x, 0.305, 15.0},
                                         MirrorCase{"HighShelf", kHighShelf, 10000.0 / k2x, 0.305, 15.0}),
                         [](const testing::TestParamInfo<MirrorCase>& info) { return std::string(info.param.name); });

class ZeroGainIsFlat : public testing::TestWithParam<int> {};

// Both zeros are tried, because reconfigure treats -0.0 as a different setting. The numerator must
// equal the denominator exactly, and a0 must lie within about one ulp of 1.
TEST_P(ZeroGainIsFlat, NumeratorEqualsDenominator)
{
  for (double gain : {0.0, -0.0}) {
    const Biquad s = designed(GetParam(), 1234.0 / k2x, 0.305, gain);
    EXPECT_EQ(s.a1, s.b1);
    EXPECT_EQ(s.a2, s.b2);
    EXPECT_NEAR(s.a0, 1.0, 2.3e-16);
    // passes a signal unchanged apart from rounding
    Biquad run = s;
    for (int i = 0; i < 2000; ++i) {
      const float x = static_cast<float>(std::sin(i * 0.37));
      // 2000 samples of a sine stay within float rounding of the input, so no error builds up
      // through the state.
      EXPECT_NEAR(run.step(x), x, 1e-6);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Types, ZeroGainIsFlat, testing::Values(kPeak, kLowShelf, kHighShelf));

TEST(Biquad, BandPassSettlesAConstantToZero)
{
  Biquad s = designed(kBandPass, 500.0 / 44100.0, 0.001, 0.0);
  // the low corner lies near Fc * Q = 0.5 Hz: a time constant of about 0.3 s
  float y = 1.0f;
  // 30 * 44100 samples are 30 s, about 100 of the stated time constants, enough to bring a
  // constant input below 1e-12.
  for (int i = 0; i < 30 * 44100; ++i) y = s.step(1.0f);
  EXPECT_LT(std::fabs(y), 1e-12);
}

// configure changes only the coefficients, so the next step combines the new a0 with the old z1: y
// = 0.25 * a0 + z1, computed in double and then rounded to float.
TEST(Biquad, ConfigureKeepsStateAndActsFromTheNextStep)
{
  Biquad s = designed(kPeak, 1000.0 / k2x, 0.707, 12.0);
  for (int i = 0; i < 10; ++i) s.step(static_cast<float>(0.5 * std::sin(i * 0.1)));
  const double z1 = s.z1, z2 = s.z2;

  s.configure(kLowShelf, 50.0 / k2x, 0.305, -6.0);
  EXPECT_EQ(s.z1, z1);
  EXPECT_EQ(s.z2, z2);

  const double expected = static_cast<double>(0.25f) * s.a0 + z1;
  EXPECT_EQ(s.step(0.25f), static_cast<float>(expected));
}

// reconfigure designs exactly as configure does whenever a setting differs by
// a bit (the sign of a zero gain included), and otherwise leaves the section
// as it is: the design it would make is the one in place.
TEST(Biquad, ReconfigureRedesignsOnlyForDifferentSettings)
{
  struct Case {
    const char* name;
    int type;
    double Fc, Q, gainDb;
  };
  const Case cases[] = {
      {"same", kPeak, 0.01, 0.707, 0.0},    {"negative zero gain", kPeak, 0.01, 0.707, -0.0},
      {"gain", kPeak, 0.01, 0.707, 3.0},    {"frequency", kPeak, 0.02, 0.707, 0.0},
      {"quality", kPeak, 0.01, 0.305, 0.0}, {"type", kLowShelf, 0.01, 0.707, 0.0},
  };
  for (const Case& c : cases) {
    Biquad section;
    section.configure(kPeak, 0.01, 0.707, 0.0);
    // This a0 survives only if reconfigure leaves the design as it is.
    section.a0 = 7.0;  // a mark that only a redesign removes
    section.z1 = 0.25;
    section.reconfigure(c.type, c.Fc, c.Q, c.gainDb);
    Biquad expected;
    expected.configure(c.type, c.Fc, c.Q, c.gainDb);
    // Only the unchanged settings skip the redesign, so only there does the mark remain. The
    // negative-zero case redesigns, and peakGainDb keeps its sign.
    if (std::string(c.name) == "same") expected.a0 = 7.0;
    EXPECT_EQ(section.a0, expected.a0) << c.name;
    EXPECT_EQ(section.b2, expected.b2) << c.name;
    EXPECT_EQ(section.type, c.type) << c.name;
    EXPECT_EQ(std::signbit(section.peakGainDb), std::signbit(c.gainDb)) << c.name;
    // Whether or not it redesigns, reconfigure leaves the state alone.
    EXPECT_EQ(section.z1, 0.25) << c.name << ": the state carries over";
  }
}

TEST(Biquad, UnknownTypeStoresSettingsButKeepsTheDesign)
{
  // The type values 7, -1 and 1000 fall outside the known types. The settings are stored, but each
  // coefficient keeps its earlier value.
  for (int bad : {7, -1, 1000}) {
    Biquad s = designed(kPeak, 1000.0 / k2x, 0.707, 12.0);
    const Biquad before = s;
    s.configure(bad, 0.1, 2.0, -3.0);
    EXPECT_EQ(s.type, bad);
    EXPECT_EQ(s.Fc, 0.1);
    EXPECT_EQ(s.Q, 2.0);
    EXPECT_EQ(s.peakGainDb, -3.0);
    EXPECT_EQ(s.a0, before.a0);
    EXPECT_EQ(s.a1, before.a1);
    EXPECT_EQ(s.a2, before.a2);
    EXPECT_EQ(s.b1, before.b1);
    EXPECT_EQ(s.b2, before.b2);
  }
}

TEST(Biquad, TypeConstantsMatchTheirValues)
{
  // The class constants run from 0 to 6 in this order, and the namespace-level kBandPass equals
  // the class's.
  const int values[] = {Biquad::kLowPass, Biquad::kHighPass, Biquad::kBandPass, Biquad::kNotch,
                        Biquad::kPeak,    Biquad::kLowShelf, Biquad::kHighShelf};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(values[i], i);
  EXPECT_EQ(Biquad::kBandPass, kBandPass);
}

// The step runs in double and rounds only at its ends: a long run against a
// double-precision transcription of the transposed form shows no drift.
TEST(Biquad, StepMatchesTransposedDirectFormII)
{
  Biquad s = designed(kHighShelf, 10000.0 / k2x, 0.305, 9.0);
  // The reference state is kept in double, like the section's own, so the two should agree at
  // every sample.
  double z1 = 0, z2 = 0;
  for (int i = 0; i < 5000; ++i) {
    // A slow sine mixed with a fast cosine exercises the section across its range. The input is
    // rounded to float first, as step receives it.
    const float xf = static_cast<float>(std::sin(i * 0.05) + 0.3 * std::cos(i * 1.7));
    const double x = xf;
    const double out = x * s.a0 + z1;
    z1 = (x * s.a1 + z2) - out * s.b1;
    z2 = x * s.a2 - out * s.b2;
    // ASSERT stops at the first sample that differs, so that sample's index is the one reported.
    ASSERT_EQ(s.step(xf), static_cast<float>(out)) << i;
  }
}

}  // namespace

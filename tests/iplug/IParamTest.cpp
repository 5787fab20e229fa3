/*
 * Checks the parameter type: declaring it as a double or an integer, constraining values on Set,
 * converting to and from the normalised 0 to 1 range, and producing display text. A Declaration
 * bundles what Declare passes to InitInt or InitDouble, so the parameterised ConstrainTest and the
 * plain tests share three fixtures. The fixtures are a gain, a frequency whose default sits below
 * its range, and an on/off switch. Each test builds a fresh IParam, so no state carries between
 * cases; only the locale test touches process-wide state, and it sets the C locale again before
 * asserting.
 */
#include "platform/iplug/IParam.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using iplug::IParam;

namespace {

// One parameter declaration; step only reaches InitDouble, because Declare calls InitInt without
// it.
struct Declaration {
  const char* name;
  bool isInteger;
  double defaultValue, minValue, maxValue, step;
  const char* label;
};

void Declare(IParam& p, const Declaration& d)
{
  // Integer declarations truncate default, min and max through static_cast, so a default of 0.7
  // would become 0; the switch uses whole numbers so nothing is lost.
  if (d.isInteger)
    p.InitInt(d.name, static_cast<int>(d.defaultValue), static_cast<int>(d.minValue), static_cast<int>(d.maxValue),
              d.label);
  else
    p.InitDouble(d.name, d.defaultValue, d.minValue, d.maxValue, d.step, d.label);
}

const Declaration kGain{"Input", false, 0.0, -24.0, 24.0, 0.1, "dB"};
// The default 0.0 lies below the 0.15 minimum, which the tests use to show that the declared
// default is kept while the stored value is constrained.
const Declaration kFrequency{"Mid Frequency", false, 0.0, 0.15, 7.0, 0.01, "kHz"};
const Declaration kSwitch{"Equalizer Bypass", true, 1.0, 0.0, 1.0, 1.0, ""};

// One row: a declaration, the value passed to Set, and the exact value expected back from Value.
struct ConstrainCase {
  const Declaration* declaration;
  double in;
  double stored;
};

class ConstrainTest : public ::testing::TestWithParam<ConstrainCase> {};

TEST_P(ConstrainTest, StoresTheConstrainedValue)
{
  const ConstrainCase& c = GetParam();
  IParam p;
  Declare(p, *c.declaration);
  p.Set(c.in);
  EXPECT_EQ(p.Value(), c.stored) << "in " << c.in;
  // For an integer declaration a zero result must be positive zero; -0.4 rounds to a negative zero
  // unless the setter drops the sign.
  EXPECT_FALSE(std::signbit(p.Value()) && p.Value() == 0.0 && c.declaration->isInteger) << "a switch holds +0";
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Rows cover rounding on the switch (0.5 up to 1, 0.4 and -0.4 down to 0, 7 clamped to 1),
// clamping the gain to plus or minus 24 including both infinities, and an unstepped double kept
// exactly. They also cover NaN replaced by the default and then constrained, so the frequency's
// default 0 comes back as 0.15.
INSTANTIATE_TEST_SUITE_P(Declarations, ConstrainTest,
                         ::testing::Values(ConstrainCase{&kSwitch, 0.5, 1.0},  // halves away from zero
                                           ConstrainCase{&kSwitch, 0.4, 0.0}, ConstrainCase{&kSwitch, -0.4, 0.0},
                                           ConstrainCase{&kSwitch, 0.7, 1.0}, ConstrainCase{&kSwitch, 7.0, 1.0},
                                           ConstrainCase{&kSwitch, kNaN, 1.0},  // the default
                                           ConstrainCase{&kGain, 40.0, 24.0}, ConstrainCase{&kGain, -99.0, -24.0},
                                           ConstrainCase{&kGain, 0.123, 0.123},  // not stepped: kept as is
                                           ConstrainCase{&kGain, kInf, 24.0}, ConstrainCase{&kGain, -kInf, -24.0},
                                           ConstrainCase{&kGain, kNaN, 0.0}, ConstrainCase{&kFrequency, -1.0, 0.15},
                                           ConstrainCase{&kFrequency, 0.0, 0.15},
                                           ConstrainCase{&kFrequency, kNaN, 0.15}));  // default 0, constrained

TEST(IParam, DeclarationKeepsDefaultsAndDerivesTheRest)
{
  IParam p;
  Declare(p, kFrequency);
  EXPECT_EQ(p.Type(), IParam::kTypeDouble);
  EXPECT_STREQ(p.GetName(), "Mid Frequency");
  EXPECT_STREQ(p.GetLabel(), "kHz");
  EXPECT_EQ(p.GetDefault(), 0.0);  // as declared, below the range
  EXPECT_EQ(p.Value(), 0.15);      // the default, constrained
  // The normalised default is worked out from the raw default 0.0 against the range 0.15 to 7; it
  // lies below the range, so it clamps to 0.
  EXPECT_EQ(p.GetDefaultNormalized(), 0.0);
  // A step of 0.01 gives two decimals, as the mapping in DecimalsFollowTheStep expects.
  EXPECT_EQ(p.GetDisplayPrecision(), 2);
  EXPECT_FALSE(p.GetStepped());
  EXPECT_TRUE(p.GetCanAutomate());
}

TEST(IParam, IntegerDeclarationIsSteppedAndKeepsAnEarlierKind)
{
  IParam p;
  Declare(p, kSwitch);
  EXPECT_EQ(p.Type(), IParam::kTypeInt);
  EXPECT_TRUE(p.GetStepped());
  EXPECT_EQ(p.GetStep(), 1.0);
  EXPECT_EQ(p.Value(), 1.0);
  // A second Init of the other kind must leave Type unchanged; only the kind is asserted here, not
  // the range or step.
  p.InitDouble("Again", 0.0, 0.0, 1.0, 0.5);
  EXPECT_EQ(p.Type(), IParam::kTypeInt) << "a parameter keeps the kind it already had";
}

// A default-constructed parameter reports range 0 to 1, step 1 and no decimals, yet Set does not
// step it: 0.7 stays 0.7 and only clamping applies, so 5 becomes 1.
TEST(IParam, UndeclaredParameterHasTheFrameworkDefaults)
{
  IParam p;
  EXPECT_EQ(p.Type(), IParam::kTypeNone);
  EXPECT_EQ(p.GetMin(), 0.0);
  EXPECT_EQ(p.GetMax(), 1.0);
  EXPECT_EQ(p.GetStep(), 1.0);
  EXPECT_EQ(p.Value(), 0.0);
  EXPECT_EQ(p.GetDisplayPrecision(), 0);
  EXPECT_EQ(p.GetDisplay(true), "0");
  p.Set(0.7);
  EXPECT_EQ(p.Value(), 0.7) << "not stepped";
  p.Set(5.0);
  EXPECT_EQ(p.Value(), 1.0);
}

TEST(IParam, MaximumIsAtLeastOneStepAboveTheMinimum)
{
  IParam p;
  // Max 1.0 lies below min 2.0, so the maximum is raised to min plus one step: 2.0 + 0.5 = 2.5.
  p.InitDouble("Narrow", 0.0, 2.0, 1.0, 0.5);
  EXPECT_EQ(p.GetMax(), 2.5);
}

TEST(IParam, FieldsKeepAtMost31Characters)
{
  IParam p;
  const std::string longName(40, 'x');
  // The group is the eighth argument; the integer before it is passed as 0.
  p.InitDouble(longName.c_str(), 0.0, 0.0, 1.0, 0.1, longName.c_str(), 0, longName.c_str());
  EXPECT_EQ(std::string(p.GetName()), std::string(31, 'x'));
  EXPECT_EQ(std::string(p.GetLabel()), std::string(31, 'x'));
  EXPECT_EQ(std::string(p.GetGroup()), std::string(31, 'x'));
}

TEST(IParam, DecimalsFollowTheStep)
{
  const struct {
    double step;
    int decimals;
  } cases[] = {{1.0, 0}, {0.1, 1}, {0.01, 2}, {0.001, 3}, {0.5, 1}, {2.5, 1}, {0.25, 2}, {1e-9, 6}, {10.0, 0}};
  for (const auto& c : cases) {
    IParam p;
    p.InitDouble("p", 0.0, 0.0, 100.0, c.step);
    EXPECT_EQ(p.GetDisplayPrecision(), c.decimals) << "step " << c.step;
  }
}

TEST(IParam, NormalisesBothWays)
{
  IParam gain;
  Declare(gain, kGain);
  // The gain spans -24 to 24, so normalised n maps to -24 + 48n: 0.75 gives 12 and 0.25 gives -12.
  // Inputs outside the range clamp in both directions, and NaN yields the default 0.
  EXPECT_EQ(gain.ToNormalized(0.0), 0.5);
  EXPECT_EQ(gain.ToNormalized(-24.0), 0.0);
  EXPECT_EQ(gain.ToNormalized(99.0), 1.0);
  EXPECT_EQ(gain.FromNormalized(0.75), 12.0);
  EXPECT_EQ(gain.FromNormalized(1.5), 24.0);
  EXPECT_EQ(gain.FromNormalized(kNaN), 0.0);
  gain.SetNormalized(0.25);
  EXPECT_EQ(gain.Value(), -12.0);
  EXPECT_EQ(gain.GetNormalized(), 0.25);

  IParam sw;
  Declare(sw, kSwitch);
  // For the 0/1 switch, normalised 0.5 rounds up to 1 and 0.49 rounds down to 0.
  sw.SetNormalized(0.5);
  EXPECT_EQ(sw.Value(), 1.0);
  sw.SetNormalized(0.49);
  EXPECT_EQ(sw.Value(), 0.0);
}

TEST(IParam, EditorValueText)
{
  IParam gain, frequency, sw;
  Declare(gain, kGain);
  Declare(frequency, kFrequency);
  Declare(sw, kSwitch);
  const struct {
    const IParam* p;
    double value;
    bool withLabel;
    const char* text;
  } cases[] = {
      {&gain, 0.0, true, "0.0 dB"},     {&gain, -0.0, true, "0.0 dB"},  // positive zero
      {&gain, 6.0, true, "6.0 dB"},     {&gain, -12.34, false, "-12.3"},
      {&gain, 0.05, false, "0.1"},      {&frequency, 0.15, true, "0.15 kHz"},
      {&frequency, 7.0, false, "7.00"}, {&sw, 1.0, true, "1"},  // empty label: no blank
      {&sw, 0.6, false, "1"},           {&sw, -0.0, false, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.p->GetDisplay(c.value, c.withLabel), c.text) << c.value;
}

TEST(IParam, ValueTextIgnoresTheProcessLocale)
{
  // Locale names are spelled differently on different systems, so several spellings of two
  // decimal-comma locales are tried in turn.
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"};
  const char* found = nullptr;
  for (const char* name : names)
    if (std::setlocale(LC_ALL, name)) {
      found = name;
      break;
    }
  // With no such locale the test is skipped rather than passed.
  if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
  IParam frequency;
  Declare(frequency, kFrequency);
  const std::string text = frequency.GetDisplay(true);
  // The C locale is set again before asserting, so later tests run under C whatever this assertion
  // reports.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(text, "0.15 kHz") << found;
}

}  // namespace

/*
 * Tests the AAX parameter pieces through the values they return. Linear and binary tapers convert
 * between the host's normalised 0..1 value and a real value. Number and binary display delegates
 * turn a value into text and back. AAX_CParameter joins one taper with one display, so host values
 * are clamped, converted and shown through them. When an automatable parameter has an automation
 * delegate, a set becomes touch, set and release requests to the host and is not stored. The
 * parameter manager finds parameters by identifier and by index.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "host/protocol/HostAutomationDelegate.h"
#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CLinearTaperDelegate.h"
#include "platform/aax/AAX_CNumberDisplayDelegate.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_CParameterManager.h"
#include "platform/aax/AAX_CUnitDisplayDelegateDecorator.h"

namespace {

// Used to check that every conversion sends NaN to the low end (normalised 0, or the range
// minimum) and does not pass it on.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// On 0..1 this gives (1 - 0) * kJustBelowHalf + 0, still below 0.5, so the nearest step must be 0.
// This shows the rounding decides exactly at the half.
constexpr double kJustBelowHalf = 0.49999999999999994;  // the largest double below 0.5

// One row of an integer taper check: the range, the host's normalised input and the integer it
// must give. A row may list the minimum above the maximum.
struct IntTaperCase {
  int minimum, maximum;
  double normalized;
  int expected;
};

// value = (maximum - minimum) * normalised + minimum to the nearest whole number, kept within the range
constexpr IntTaperCase kIntTaperCases[] = {
    {0, 1, 0.0, 0},    {0, 1, 0.49, 0}, {0, 1, 0.5, 1},      {0, 1, 1.0, 1},      {0, 1, -1.0, 0},
    {0, 1, 2.0, 1},    {0, 1, kNaN, 0}, {0, 100, 0.123, 12}, {0, 100, 0.125, 13}, {-5, 5, 0.5, 0},
    {-5, 5, 0.26, -2}, {7, 7, 0.5, 7},  {1, 0, 0.75, 1},
};

// Worked rows: 0..100 at 0.125 is 12.5 and gives 13, and -5..5 at 0.26 is -2.4 and gives -2.
// Inputs of -1, 2 and NaN end at the range's ends. The reversed pair 1..0 at 0.75 gives 1, so the
// expected values treat it as the range 0..1.
TEST(AAX_CLinearTaperDelegate, IntegerTaperRoundsToTheNearestStep)
{
  for (const auto& c : kIntTaperCases) {
    // The second template argument sets the steps per unit (the tenths taper further down uses
    // 10), so 1 rounds to whole numbers. The range changes per row, so each row builds its own
    // taper.
    const AAX_CLinearTaperDelegate<int, 1> taper(c.minimum, c.maximum);
    // The range and the input are streamed so that a failure names its row.
    EXPECT_EQ(taper.NormalizedToReal(c.normalized), c.expected)
        << c.minimum << ".." << c.maximum << " at " << c.normalized;
  }
}

// The nearest step is taken as the framework's stepped parameters take it: one ulp below a half is below it,
// and a half goes away from zero (10 x 0.45 - 5 is exactly -0.5).
constexpr IntTaperCase kHalfwayCases[] = {
    {0, 1, kJustBelowHalf, 0},
    {0, 1, 0.5, 1},
    {-5, 5, 0.45, -1},
    {-5, 5, 0.55, 1},
};

// Halves are checked on both sides of zero: 0.5 on 0..1 goes up to 1, and -0.5 on -5..5 goes down
// to -1. Rounding half to even would give 0 both times.
TEST(AAX_CLinearTaperDelegate, IntegerTaperRoundsHalvesAwayFromZero)
{
  for (const auto& c : kHalfwayCases) {
    const AAX_CLinearTaperDelegate<int, 1> taper(c.minimum, c.maximum);
    EXPECT_EQ(taper.NormalizedToReal(c.normalized), c.expected)
        << c.minimum << ".." << c.maximum << " at " << c.normalized;
  }
}

// A real taper row: the range, a real value and the normalised value it must map to.
struct RealToNormalizedCase {
  double minimum, maximum, value, expected;
};

// Worked rows: on -24..24, a value of 6 gives (6 + 24) / 48 = 0.625. The values 99, -99 and NaN
// clamp to 1, 0 and 0. The empty range 3..3 gives 0 and does not divide by zero. The reversed
// 24..-24 maps 12 to 0.75, as the ordered range would.
constexpr RealToNormalizedCase kRealToNormalizedCases[] = {
    {-24, 24, 0, 0.5},  {-24, 24, 6, 0.625}, {-24, 24, -24, 0}, {-24, 24, 99, 1}, {-24, 24, -99, 0},
    {-24, 24, kNaN, 0}, {0.15, 7, 0.15, 0},  {0.15, 7, 7, 1},   {3, 3, 3, 0},     {24, -24, 12, 0.75},
};

TEST(AAX_CLinearTaperDelegate, RealToNormalizedIsTheStraightLineClamped)
{
  for (const auto& c : kRealToNormalizedCases) {
    const AAX_CLinearTaperDelegate<double> taper(c.minimum, c.maximum);
    // EXPECT_DOUBLE_EQ allows a few ulps, since the result comes from a division that need not be
    // exact.
    EXPECT_DOUBLE_EQ(taper.RealToNormalized(c.value), c.expected) << c.minimum << ".." << c.maximum << " " << c.value;
  }
}

// With no steps argument the result is not snapped, so the ends, the middle and the three-quarter
// point come out exactly.
TEST(AAX_CLinearTaperDelegate, RealTaperWithoutPrecisionIsExactAtTheEnds)
{
  const AAX_CLinearTaperDelegate<double> taper(-24.0, 24.0);
  EXPECT_EQ(taper.NormalizedToReal(0.0), -24.0);
  EXPECT_EQ(taper.NormalizedToReal(0.5), 0.0);
  EXPECT_EQ(taper.NormalizedToReal(1.0), 24.0);
  EXPECT_EQ(taper.NormalizedToReal(0.75), 12.0);
  // Constraining NaN gives the minimum, the same low end that a NaN normalised input reaches.
  EXPECT_EQ(taper.ConstrainRealValue(kNaN), -24.0);
  const AAX_CLinearTaperDelegate<double, 10> tenths(0.0, 1.0);
  // With 10 steps per unit, 0.333 on 0..1 snaps to the nearest tenth, 0.3. The double comparison
  // allows for 3/10 not being exact in binary.
  EXPECT_DOUBLE_EQ(tenths.NormalizedToReal(0.333), 0.3);
}

// The binary taper switches at 0.5 inclusive and reads NaN as false. Going the other way, the two
// states map exactly to 1 and 0.
TEST(AAX_CBinaryTaperDelegate, TwoStates)
{
  const AAX_CBinaryTaperDelegate<bool> taper;
  EXPECT_FALSE(taper.NormalizedToReal(0.0));
  EXPECT_FALSE(taper.NormalizedToReal(0.49));
  EXPECT_TRUE(taper.NormalizedToReal(0.5));
  EXPECT_TRUE(taper.NormalizedToReal(1.0));
  EXPECT_FALSE(taper.NormalizedToReal(kNaN));
  EXPECT_EQ(taper.RealToNormalized(true), 1.0);
  EXPECT_EQ(taper.RealToNormalized(false), 0.0);
}

// A display row. A maxNumChars of 0 leaves the text at full length, as the full-length rows show.
struct TextCase {
  double value;
  int32_t maxNumChars;
  const char* expected;
};

// The host's text of a real parameter: two decimals and the unit with no blank.
constexpr TextCase kDecibelTexts[] = {
    {0.0, 0, "0.00dB"},   {-0.0, 0, "0.00dB"},     {6.0, 0, "6.00dB"},     {-24.0, 0, "-24.00dB"},
    {0.126, 0, "0.13dB"}, {12.3456, 0, "12.35dB"}, {12.3456, 6, "12.3dB"}, {12.3456, 4, "12dB"},
    {12.3456, 2, "12"},   {-24.0, 3, "-24"},       {kNaN, 0, "nandB"},
};

TEST(AAX_CNumberDisplayDelegate, DecibelTextsWithTheUnitDecorator)
{
  // The template arguments <double, 2, 0> give two decimals and no blank before the unit. Compare
  // the <int, 0, 1> display below, which gives "8 smp".
  const AAX_CUnitDisplayDelegateDecorator<double> display(AAX_CNumberDisplayDelegate<double, 2, 0>(), "dB");
  for (const auto& c : kDecibelTexts) {
    std::string text;
    // ASSERT stops the test at the first value that cannot be turned into text, so no later row is
    // compared after that failure.
    ASSERT_TRUE(display.ValueToString(c.value, c.maxNumChars, &text));
    // Rows with a limit show its effect: 12.3456 in 6 characters drops a decimal ("12.3dB"), in 4
    // drops all decimals ("12dB"), and in 2 drops the unit ("12"). Negative zero prints without a
    // sign.
    EXPECT_EQ(text, c.expected) << c.value << " in " << c.maxNumChars;
  }
}

TEST(AAX_CNumberDisplayDelegate, IntegerTextsAndSpacing)
{
  // An empty unit leaves the number alone.
  const AAX_CUnitDisplayDelegateDecorator<int> plain(AAX_CNumberDisplayDelegate<int, 0, 0>(), "");
  const AAX_CUnitDisplayDelegateDecorator<int> spaced(AAX_CNumberDisplayDelegate<int, 0, 1>(), "smp");
  std::string text;
  // The overload with no length has no limit. The same string is reused, and "0" after "1" shows
  // that each call replaces the text and does not append to it.
  plain.ValueToString(1, &text);
  EXPECT_EQ(text, "1");
  plain.ValueToString(0, &text);
  EXPECT_EQ(text, "0");
  plain.ValueToString(-7, &text);
  EXPECT_EQ(text, "-7");
  spaced.ValueToString(8, &text);
  EXPECT_EQ(text, "8 smp");
}

// Switches the C and C++ global locales to a German one, whose decimal separator is a comma. It
// checks that the output still uses a point and that "2.5dB" still parses. Machines without such a
// locale skip the test.
TEST(AAX_CNumberDisplayDelegate, TextIgnoresTheProcessLocale)
{
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // setlocale returns a pointer that the next setlocale call may overwrite, so the previous name
  // is copied into a string first.
  const std::string saved = previous ? previous : "C";
  // Systems spell the UTF-8 suffix in different ways, so both names are tried.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8")) {
    GTEST_SKIP() << "no German locale on this machine";
  }
  std::locale::global(std::locale(""));
  const AAX_CUnitDisplayDelegateDecorator<double> display(AAX_CNumberDisplayDelegate<double, 2, 0>(), "dB");
  std::string text;
  display.ValueToString(1234.5, &text);
  double parsed = 0.0;
  const bool read = display.StringToValue("2.5dB", &parsed);
  // Both global locales are restored before any check, so the tests that follow run under the
  // saved settings.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(text, "1234.50dB");
  EXPECT_TRUE(read);
  EXPECT_EQ(parsed, 2.5);
}

struct ParseCase {
  const char* text;
  bool ok;
  double value;
};

// Accepted: a bare number, a number with the unit with or without a blank, surrounding blanks, a
// plus sign and an exponent. Refused: no digits, a comma decimal, empty text, the unit alone, nan,
// inf, two numbers, two signs, and a value beyond the double range.
constexpr ParseCase kParseCases[] = {
    {"6", true, 6},    {"6.00dB", true, 6}, {"-3.5 dB", true, -3.5}, {" +2.5 ", true, 2.5}, {"1e1dB", true, 10},
    {"abc", false, 0}, {"1,5", false, 0},   {"", false, 0},          {"dB", false, 0},      {"nan", false, 0},
    {"inf", false, 0}, {"6 6", false, 0},   {"+-1", false, 0},       {"1e999", false, 0},
};

TEST(AAX_CNumberDisplayDelegate, ReadsTextsBack)
{
  const AAX_CUnitDisplayDelegateDecorator<double> display(AAX_CNumberDisplayDelegate<double, 2, 0>(), "dB");
  for (const auto& c : kParseCases) {
    // The preset -1 would show up if a reported success left the value unwritten.
    double value = -1.0;
    EXPECT_EQ(display.StringToValue(c.text, &value), c.ok) << c.text;
    // The output is checked only on success. The refused rows say nothing about what the value
    // holds.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  const AAX_CNumberDisplayDelegate<int, 0, 0> integers;
  int number = 0;
  // The integer display rounds a decimal text to the nearest whole number (2.6 gives 3). It
  // refuses 1e30, which lies beyond the int range.
  EXPECT_TRUE(integers.StringToValue("2.6", &number));
  EXPECT_EQ(number, 3);
  EXPECT_FALSE(integers.StringToValue("1e30", &number));
}

TEST(AAX_CBinaryDisplayDelegate, StateTexts)
{
  // The first text names false and the second names true.
  const AAX_CBinaryDisplayDelegate<bool> display("off", "on");
  std::string text;
  display.ValueToString(true, &text);
  EXPECT_EQ(text, "on");
  // A limit of 2 cuts "off" to "of".
  display.ValueToString(false, 2, &text);
  EXPECT_EQ(text, "of");
  bool value = false;
  EXPECT_TRUE(display.StringToValue("on", &value));
  EXPECT_TRUE(value);
  // Parsing accepts "0" as well as the state texts, and refuses unknown words.
  EXPECT_TRUE(display.StringToValue("0", &value));
  EXPECT_FALSE(value);
  EXPECT_FALSE(display.StringToValue("maybe", &value));
}

// Builds a -24..24 dB parameter with a two-decimal "dB" display. The id lets tests tell parameters
// apart in automation requests. The automatable flag decides whether a set goes to the host.
AAX_CParameter<double> MakeDecibels(const char* id, double defaultValue, bool automatable = true)
{
  return AAX_CParameter<double>(
      id, "Input", defaultValue, AAX_CLinearTaperDelegate<double>(-24.0, 24.0),
      AAX_CUnitDisplayDelegateDecorator<double>(AAX_CNumberDisplayDelegate<double, 2, 0>(), "dB"), automatable);
}

TEST(AAX_CParameter, StartsAtTheConstrainedDefault)
{
  // A default of 99 is constrained to the maximum 24, which is normalised 1.
  const auto parameter = MakeDecibels("1", 99.0);
  EXPECT_EQ(parameter.GetValue(), 24.0);
  EXPECT_EQ(parameter.GetDefaultNormalizedValue(), 1.0);
  EXPECT_EQ(parameter.GetType(), AAX_eParameterType_Continuous);
  EXPECT_EQ(parameter.GetNumberOfSteps(), 128u);
  std::string text;
  parameter.GetValueString(0, &text);
  EXPECT_EQ(text, "24.00dB");
}

// Host updates are clamped before conversion: 0.625 gives 6 dB, 7.0 clamps to 1 (24 dB), and NaN
// falls to 0 (-24 dB). Parsing "-12dB" gives (-12 + 24) / 48 = 0.25, with no "0.00" decimals
// needed in the input.
TEST(AAX_CParameter, HostValuesAreClampedAndConverted)
{
  auto parameter = MakeDecibels("1", 0.0);
  parameter.UpdateNormalizedValue(0.625);
  EXPECT_EQ(parameter.GetValue(), 6.0);
  parameter.UpdateNormalizedValue(7.0);
  EXPECT_EQ(parameter.GetValue(), 24.0);
  parameter.UpdateNormalizedValue(kNaN);
  EXPECT_EQ(parameter.GetValue(), -24.0);
  EXPECT_EQ(parameter.RealValueFromNormalized(0.25), -12.0);
  EXPECT_EQ(parameter.NormalizedFromRealValue(12.0), 0.75);
  EXPECT_EQ(parameter.NormalizedFromRealValue(1e300), 1.0);
  std::string text;
  parameter.GetStringFromNormalized(0.5, 0, &text);
  EXPECT_EQ(text, "0.00dB");
  double normalized = 0.0;
  EXPECT_TRUE(parameter.GetNormalizedFromString("-12dB", &normalized));
  EXPECT_EQ(normalized, 0.25);
}

// The inputs lie far outside int, so the parameter has to clamp them before any conversion to an
// integer. 1e30 and -1e30 land on the ends, NaN lands on 0, and 0.5 rounds up to the step 1.
TEST(AAX_CParameter, IntegerConversionsStayDefinedOutsideTheRange)
{
  AAX_CParameter<int> parameter("9", "Equalizer Bypass", 1, AAX_CLinearTaperDelegate<int, 1>(0, 1),
                                AAX_CNumberDisplayDelegate<int, 0, 0>(), true);
  EXPECT_EQ(parameter.NormalizedFromRealValue(1e30), 1.0);
  EXPECT_EQ(parameter.NormalizedFromRealValue(-1e30), 0.0);
  EXPECT_EQ(parameter.NormalizedFromRealValue(kNaN), 0.0);
  EXPECT_EQ(parameter.NormalizedFromRealValue(0.5), 1.0);
}

// A real value offered to an integer parameter, and the normalised value of the step it must land
// on.
struct IntegerRealCase {
  int minimum, maximum;
  double value;
  double expectedNormalized;
};

// A real value given to an integer parameter takes the nearest step in the same way.
constexpr IntegerRealCase kIntegerRealCases[] = {
    {0, 1, kJustBelowHalf, 0.0}, {0, 1, 0.5, 1.0},  {-5, 5, -kJustBelowHalf, 0.5},
    {-5, 5, -0.5, 0.4},          {-5, 5, 0.5, 0.6}, {-5, 5, -2.5, 0.2},
};

TEST(AAX_CParameter, IntegerValuesTakeTheNearestStepHalvesAwayFromZero)
{
  for (const auto& c : kIntegerRealCases) {
    const AAX_CParameter<int> parameter("11", "Oversampling", 0, AAX_CLinearTaperDelegate<int, 1>(c.minimum, c.maximum),
                                        AAX_CNumberDisplayDelegate<int, 0, 0>(), true);
    // DOUBLE_EQ is used because tenths such as 0.4 are not exact in binary.
    EXPECT_DOUBLE_EQ(parameter.NormalizedFromRealValue(c.value), c.expectedNormalized)
        << c.minimum << ".." << c.maximum << " at " << c.value;
  }
  // the host's normalised value one ulp below a half stays on the lower step too
  AAX_CParameter<int> toggle("11", "Oversampling", 0, AAX_CLinearTaperDelegate<int, 1>(0, 1),
                             AAX_CNumberDisplayDelegate<int, 0, 0>(), true);
  toggle.UpdateNormalizedValue(kJustBelowHalf);
  EXPECT_EQ(toggle.GetValue(), 0);
  EXPECT_EQ(toggle.RealValueFromNormalized(kJustBelowHalf), 0.0);
}

// Without a delegate, or for a non-automatable parameter, a set stores the value at once.
// Otherwise it only queues a request and the stored value waits for the host.
TEST(AAX_CParameter, TheSetPathGoesToTheHostWhenThereIsOne)
{
  drixhost::HostAutomationDelegate automation;
  auto parameter = MakeDecibels("1", 0.0);
  parameter.SetNormalizedValue(0.75);  // no delegate: stored at once
  EXPECT_EQ(parameter.GetValue(), 12.0);

  // From here on, sets on this parameter become requests.
  parameter.SetAutomationDelegate(&automation);
  parameter.Touch();
  // The 1.5 is clamped to 1.0 before it goes into the request.
  parameter.SetNormalizedValue(1.5);
  parameter.Release();
  EXPECT_EQ(parameter.GetValue(), 12.0);  // unchanged until the host applies it
  // The requests come back in call order. The empty result after the later set shows that taking
  // them also empties the queue.
  const auto requests = automation.TakeRequests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].kind, drixhost::AutomationRequest::Kind::Touch);
  EXPECT_EQ(requests[1].kind, drixhost::AutomationRequest::Kind::SetValue);
  EXPECT_EQ(requests[1].parameterID, "1");
  // The request carries the clamped value, not the 1.5 that was passed.
  EXPECT_EQ(requests[1].normalizedValue, 1.0);
  EXPECT_EQ(requests[2].kind, drixhost::AutomationRequest::Kind::Release);

  auto fixed = MakeDecibels("2", 0.0, false);  // not automatable: stored at once
  fixed.SetAutomationDelegate(&automation);
  fixed.SetNormalizedValue(1.0);
  EXPECT_EQ(fixed.GetValue(), 24.0);
  EXPECT_TRUE(automation.TakeRequests().empty());
}

// Identifiers must be unique: a second "3" is refused and a null parameter is refused. Indices
// follow insertion order. An unknown id, a null id, an index past the end or a negative index each
// give null. Removing "1" moves "3" down to index 0, and removing "1" again reports an invalid id.
TEST(AAX_CParameterManager, LooksParametersUpByIdentifier)
{
  AAX_CParameterManager manager;
  EXPECT_EQ(manager.AddParameter(new AAX_CParameter<double>("1", "A", 0.0, AAX_CLinearTaperDelegate<double>(0, 1),
                                                            AAX_CNumberDisplayDelegate<double>(), true)),
            AAX_SUCCESS);
  EXPECT_EQ(manager.AddParameter(new AAX_CParameter<double>("3", "B", 0.0, AAX_CLinearTaperDelegate<double>(0, 1),
                                                            AAX_CNumberDisplayDelegate<double>(), true)),
            AAX_SUCCESS);
  EXPECT_EQ(manager.AddParameter(new AAX_CParameter<double>("3", "C", 0.0, AAX_CLinearTaperDelegate<double>(0, 1),
                                                            AAX_CNumberDisplayDelegate<double>(), true)),
            AAX_ERROR_DUPLICATE_ID);
  EXPECT_EQ(manager.AddParameter(std::unique_ptr<AAX_IParameter>()), AAX_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(manager.NumParameters(), 2);
  EXPECT_EQ(manager.GetParameterIndex("3"), 1);
  EXPECT_STREQ(manager.GetParameterByID("3")->Name(), "B");
  EXPECT_EQ(manager.GetParameterByID("8"), nullptr);
  EXPECT_EQ(manager.GetParameterByID(nullptr), nullptr);
  EXPECT_EQ(manager.GetParameter(2), nullptr);
  EXPECT_EQ(manager.GetParameter(-1), nullptr);
  EXPECT_EQ(manager.RemoveParameterByID("1"), AAX_SUCCESS);
  EXPECT_EQ(manager.GetParameterIndex("3"), 0);
  EXPECT_EQ(manager.RemoveParameterByID("1"), AAX_ERROR_INVALID_PARAMETER_ID);
}

}  // namespace

/*
 * Checks ParseCommandLine on argument lists given without the program name. It covers each
 * sub-command and the render defaults, options placed anywhere, the numbers accepted as --set
 * values, which mistakes raise a UsageError rather than a plain HostError, and the accepted range
 * of block sizes. Each case checks either the fields of the returned Arguments or the type of the
 * exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/HostError.h"

namespace {

using drixhost::Arguments;
using drixhost::Command;
using drixhost::HostError;
using drixhost::ParseCommandLine;
using drixhost::UsageError;
using Args = std::vector<std::string>;

TEST(CommandLine, ReadsEachSubCommand)
{
  EXPECT_EQ(ParseCommandLine({"describe"}).command, Command::Describe);
  EXPECT_EQ(ParseCommandLine({"params"}).command, Command::Params);
  EXPECT_EQ(ParseCommandLine({"--help"}).command, Command::Help);
  // A help flag after a sub-command still gives Help, even though render lacks its output here.
  EXPECT_EQ(ParseCommandLine({"render", "x", "-h"}).command, Command::Help);

  const Arguments render = ParseCommandLine({"render", "in.wav", "out.wav"});
  EXPECT_EQ(render.command, Command::Render);
  EXPECT_EQ(render.input, "in.wav");
  EXPECT_EQ(render.output, "out.wav");
  // These are the defaults when no option is given.
  EXPECT_EQ(render.blockSize, 512);
  EXPECT_TRUE(render.compensate);
  EXPECT_TRUE(render.settings.empty());
  EXPECT_TRUE(render.pluginPath.empty());
}

TEST(CommandLine, OptionsMayComeAnywhere)
{
  // Options come before, between and after the positional arguments, in both the "--set X" and
  // "--set=X" forms. A setting's name may contain a space, and "--set=Compression=10" splits at
  // the '=' after the name.
  const Arguments parsed =
      ParseCommandLine({"--plugin", "/m/drix.so", "render", "--block", "7", "in.wav", "--set", "Mid Frequency=2.5",
                        "out.wav", "--set=Compression=10", "--no-compensate", "--set", "Input=-6"});
  EXPECT_EQ(parsed.pluginPath, "/m/drix.so");
  EXPECT_EQ(parsed.input, "in.wav");
  EXPECT_EQ(parsed.output, "out.wav");
  EXPECT_EQ(parsed.blockSize, 7);
  EXPECT_FALSE(parsed.compensate);
  ASSERT_EQ(parsed.settings.size(), 3u);
  EXPECT_EQ(parsed.settings[0].name, "Mid Frequency");
  EXPECT_EQ(parsed.settings[0].value, 2.5);
  EXPECT_EQ(parsed.settings[1].name, "Compression");
  EXPECT_EQ(parsed.settings[1].value, 10.0);
  // Settings keep the order in which they were given.
  EXPECT_EQ(parsed.settings[2].value, -6.0);
  EXPECT_EQ(ParseCommandLine({"params", "--plugin=/x.so"}).pluginPath, "/x.so");
}

struct ValueCase {
  const char* text;
  bool ok;
  double value;
};

// Surrounding spaces and a sign or exponent are accepted. A decimal comma, words, an empty value,
// nan, inf, an out-of-range exponent, hex, a unit suffix and a doubled sign are refused.
constexpr ValueCase kValueCases[] = {
    {"10", true, 10},    {"-0.5", true, -0.5}, {"+1e1", true, 10}, {" 2.5 ", true, 2.5}, {"1", true, 1},
    {"2,5", false, 0},   {"loud", false, 0},   {"", false, 0},     {"nan", false, 0},    {"inf", false, 0},
    {"1e400", false, 0}, {"0x10", false, 0},   {"5dB", false, 0},  {"--1", false, 0},
};

TEST(CommandLine, ValuesAreNumbersInTheClassicNotation)
{
  for (const auto& c : kValueCases) {
    // Each value is tested inside a Gain= setting, the only place where values are parsed.
    const Args arguments{"render", "a", "b", "--set", std::string("Gain=") + c.text};
    if (c.ok) {
      EXPECT_EQ(ParseCommandLine(arguments).settings.at(0).value, c.value) << c.text;
    } else {
      EXPECT_THROW(ParseCommandLine(arguments), HostError) << c.text;
    }
  }
}

// Not understood: UsageError (the usage line follows). Understood but wrong: HostError alone.
struct RefusedCase {
  Args arguments;
  // True when the case must raise a UsageError, false for a plain HostError.
  bool usage;
};

// Wrong structure, unknown options and options used with the wrong sub-command are usage errors;
// malformed --set or --block values are plain errors.
const RefusedCase kRefused[] = {
    {{}, true},
    {{"bogus"}, true},
    {{"describe", "--frobnicate"}, true},
    {{"-x", "describe"}, true},
    {{"describe", "extra"}, true},
    {{"render", "a.wav"}, true},
    {{"render", "a", "b", "c"}, true},
    {{"describe", "--set", "Gain=1"}, true},
    {{"params", "--block", "7"}, true},
    {{"describe", "--no-compensate"}, true},
    {{"render", "a", "b", "--block"}, true},
    {{"render", "a", "b", "--no-compensate=1"}, true},
    {{"describe", "--plugin", ""}, true},
    {{"render", "a", "b", "--set", "Gain"}, false},
    {{"render", "a", "b", "--set", "=5"}, false},
    {{"render", "a", "b", "--set", "Gain="}, false},
    {{"render", "a", "b", "--block", "0"}, false},
    {{"render", "a", "b", "--block", "-3"}, false},
    {{"render", "a", "b", "--block", "abc"}, false},
    {{"render", "a", "b", "--block", "1.5"}, false},
    {{"render", "a", "b", "--block", "99999999999"}, false},
};

TEST(CommandLine, RefusesWhatItCannotUse)
{
  for (const auto& c : kRefused) {
    std::string text;
    // The brackets make empty arguments visible, as in [describe][--plugin][].
    for (const auto& a : c.arguments) text += "[" + a + "]";
    try {
      ParseCommandLine(c.arguments);
      ADD_FAILURE() << "accepted " << text;
    } catch (const UsageError&) {
      EXPECT_TRUE(c.usage) << text << " gave a usage error";
    } catch (const HostError&) {
      EXPECT_FALSE(c.usage) << text << " gave a plain error";
    }
  }
}

TEST(CommandLine, BlockSizesFromOneUp)
{
  EXPECT_EQ(ParseCommandLine({"render", "a", "b", "--block", "1"}).blockSize, 1);
  // The largest int is accepted; 99999999999 in kRefused is one that does not fit.
  EXPECT_EQ(ParseCommandLine({"render", "a", "b", "--block", "2147483647"}).blockSize, 2147483647);
}

}  // namespace

/*
 * Tests drix-host's command line parsing and help text. ParseCommandLine is fed argument lists,
 * and either its Arguments result is checked for command, operands, options and settings, or its
 * exception is checked for kind and message. Most cases come from tables that are looped over, and
 * each failure prints its arguments. The help tests read WriteHelp's pages back: they compare the
 * options each page lists with the option table's Serves, and parse every example line through
 * ParseCommandLine, so help text and parser must stay in step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/CommandHelp.h"
#include "host/cli/CommandLine.h"
#include "host/cli/CommandTable.h"
#include "host/protocol/HostError.h"

namespace {

using drixhost::Arguments;
using drixhost::Command;
using drixhost::HostError;
using drixhost::ParameterSetting;
using drixhost::ParseCommandLine;
using drixhost::UsageError;
using Args = std::vector<std::string>;

TEST(CommandLine, ReadsEachSubCommand)
{
  EXPECT_EQ(ParseCommandLine({"describe"}).command, Command::Describe);
  EXPECT_EQ(ParseCommandLine({"params"}).command, Command::Params);
  // -h after a sub-command yields Help even with an operand before it.
  EXPECT_EQ(ParseCommandLine({"--help"}).command, Command::Help);
  EXPECT_EQ(ParseCommandLine({"render", "x", "-h"}).command, Command::Help);

  // The defaults when no option is given: 512-frame blocks, compensation on, no settings and no
  // plugin path.
  const Arguments render = ParseCommandLine({"render", "in.wav", "out.wav"});
  EXPECT_EQ(render.command, Command::Render);
  EXPECT_EQ(render.input, "in.wav");
  EXPECT_EQ(render.output, "out.wav");
  EXPECT_EQ(render.blockSize, 512);
  EXPECT_TRUE(render.compensate);
  EXPECT_TRUE(render.settings.empty());
  EXPECT_TRUE(render.pluginPath.empty());
}

TEST(CommandLine, OptionsMayComeAnywhere)
{
  // Mixes a global --plugin placed before the sub-command, options between and after the operands,
  // both "--opt value" and "--opt=value", and three --set settings, which keep the order they were
  // given in.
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
  EXPECT_EQ(parsed.settings[2].value, -6.0);
  EXPECT_EQ(ParseCommandLine({"params", "--plugin=/x.so"}).pluginPath, "/x.so");
}

struct ValueCase {
  const char* text;
  bool ok;
  double value;
};

// Accepted are decimal and exponent forms with an optional sign and blanks around them; refused
// are a comma as decimal point, words, an empty text, nan, inf, hex, a trailing unit, a doubled
// sign, and 1e400, which overflows a double.
constexpr ValueCase kValueCases[] = {
    {"10", true, 10},    {"-0.5", true, -0.5}, {"+1e1", true, 10}, {" 2.5 ", true, 2.5}, {"1", true, 1},
    {"2,5", false, 0},   {"loud", false, 0},   {"", false, 0},     {"nan", false, 0},    {"inf", false, 0},
    {"1e400", false, 0}, {"0x10", false, 0},   {"5dB", false, 0},  {"--1", false, 0},
};

TEST(CommandLine, ValuesAreNumbersInTheClassicNotation)
{
  for (const auto& c : kValueCases) {
    // Each text goes through a render's --set, whose other arguments are valid, so only the value
    // can be at fault.
    const Args arguments{"render", "a", "b", "--set", std::string("Gain=") + c.text};
    if (c.ok) {
      // Compared exactly; every accepted value here is exactly representable as a double.
      EXPECT_EQ(ParseCommandLine(arguments).settings.at(0).value, c.value) << c.text;
    } else {
      EXPECT_THROW(ParseCommandLine(arguments), HostError) << c.text;
    }
  }
}

// Not understood: UsageError (the usage line follows). Understood but wrong: HostError alone.
struct RefusedCase {
  Args arguments;
  bool usage;
};

// From the table: unknown commands or options, options that the command does not take, a wrong
// operand count, an option without its value, a value given to a switch, an empty --plugin or
// --save-state, --version with anything but --plugin, and help with an unknown or second topic are
// usage errors. Values the parser reads but cannot accept, such as --block outside 1..65536,
// --bits other than 16, 24 or 32, --bits with --float, and editor's --scale without --snapshot or
// out of range, are plain errors.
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
    {{"render", "a", "b", "--block", "65537"}, false},
    {{"render", "a", "b", "--bits", "20"}, false},
    {{"render", "a", "b", "--bits", "16.0"}, false},
    {{"render", "a", "b", "--bits", ""}, false},
    {{"render", "a", "b", "--bits", "24", "--float"}, false},
    {{"render", "a", "b", "--float", "--bits=32"}, false},
    {{"render", "a", "b", "--bits"}, true},
    {{"render", "a", "b", "--float=1"}, true},
    {{"editor", "--bits", "16"}, true},
    {{"describe", "--quiet"}, true},
    {{"editor", "--quiet"}, true},
    {{"render", "a", "b", "--scale", "2"}, true},
    {{"render", "a", "b", "--save-state="}, true},
    {{"editor", "--scale", "2"}, false},
    {{"editor", "--display-scale", "2"}, false},
    {{"editor", "--scale", "5", "--snapshot", "x.png"}, false},
    {{"editor", "--snapshot", "x.png", "--play", "in.wav"}, false},
    {{"editor", "--snapshot", "x.png", "--scale", "big"}, false},
    {{"--version", "describe"}, true},
    {{"params", "--version"}, true},
    {{"--version", "extra"}, true},
    {{"--version", "--set", "Gain=1"}, true},
    {{"help", "bogus"}, true},
    {{"help", "render", "editor"}, true},
    {{"render", "a", "b", "--set", "Gain=onn"}, false},
    {{"render", "a", "b", "--set", "Gain=o n"}, false},
    {{"render", "a", "b", "--set", " =1"}, false},
    {{"render", "--frobnicate=1", "--help"}, true},
};

TEST(CommandLine, RefusesWhatItCannotUse)
{
  for (const auto& c : kRefused) {
    std::string text;
    for (const auto& a : c.arguments) text += "[" + a + "]";
    try {
      ParseCommandLine(c.arguments);
      // Reached only when parsing succeeded, which no case here may do.
      ADD_FAILURE() << "accepted " << text;
    } catch (const UsageError&) {
      EXPECT_TRUE(c.usage) << text << " gave a usage error";
    } catch (const HostError&) {
      EXPECT_FALSE(c.usage) << text << " gave a plain error";
    }
  }
}

// The one line says what is wrong: a number out of every range is still a number, and a second state file would
// silently replace the first.
TEST(CommandLine, RefusalsNameWhatIsWrong)
{
  const struct {
    Args arguments;
    const char* message;
  } cases[] = {
      {{"render", "a", "b", "--set", "Gain=1e400"}, "the value \"1e400\" is too large a number for drix-host to use"},
      {{"editor", "--set", "Gain= -1.5E+999 "}, "is too large a number"},
      {{"render", "a", "b", "--set", "Gain=+1234567890e300"}, "is too large a number"},
      {{"render", "a", "b", "--set", "Gain=1e-400"}, "the value \"1e-400\" is too close to 0 for drix-host to use"},
      {{"render", "a", "b", "--set", "Gain=-0.000001e-320"}, "is too close to 0"},
      {{"render", "a", "b", "--set", "Gain=1000e-330"}, "is too close to 0"},
      {{"render", "a", "b", "--set", "Gain=+-1e400"}, "is not a number"},
      {{"render", "a", "b", "--set", "Gain=1e400x"}, "is not a number"},
      {{"render", "a", "b", "--set", "Gain=inf"}, "is not a number"},
      {{"render", "a", "b", "--block", "1e400"}, "--block must be at most 65536 frames, not 1e400"},
      {{"render", "a", "b", "--block", "-1e400"}, "--block must be at least 1 frame, not -1e400"},
      {{"render", "a", "b", "--block", "1e-400"}, "--block must be at least 1 frame, not 1e-400"},
      {{"editor", "--snapshot", "x.png", "--scale", "1e400"}, "--scale must lie between 0.25 and 4, not 1e400"},
      {{"editor", "--snapshot", "x.png", "--display-scale", "1e-999"}, "--display-scale must lie between 0.25 and 4"},
      {{"render", "a", "b", "--load-state", "one.state", "--load-state=two.state"},
       "--load-state is given twice (one.state, then two.state)"},
      {{"editor", "--load-state", "s", "--load-state", "s"}, "--load-state is given twice"},
      {{"render", "a", "b", "--save-state", "one.state", "--save-state", "two.state"},
       "--save-state is given twice (one.state, then two.state)"},
      {{"render", "a", "out.wav", "--bits", "24", "--float"}, "exclude each other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    try {
      ParseCommandLine(c.arguments);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
      ADD_FAILURE() << "a usage error: " << error.what();
    } catch (const HostError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      // The message must be a single line.
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
    }
  }
  // each once, and both together, are what a render takes
  const Arguments both = ParseCommandLine({"render", "a", "b", "--load-state", "in.state", "--save-state", "in.state"});
  EXPECT_EQ(both.loadState, "in.state");
  EXPECT_EQ(both.saveState, "in.state");
}

// Larger blocks would only grow the instance's buffers (2147483647 frames asked for gigabytes).
TEST(CommandLine, BlockSizesFromOneTo65536)
{
  // Both bounds are inclusive.
  EXPECT_EQ(ParseCommandLine({"render", "a", "b", "--block", "1"}).blockSize, 1);
  EXPECT_EQ(ParseCommandLine({"render", "a", "b", "--block", "65536"}).blockSize, 65536);
  for (const char* refused : {"65537", "2147483647", "1e9"}) {
    EXPECT_THROW(ParseCommandLine({"render", "a", "b", "--block", refused}), HostError) << refused;
  }
}

struct SwitchWordCase {
  const char* text;
  double value;
};

// Matching ignores case and surrounding blanks, while valueText keeps the text exactly as given,
// blanks included.
constexpr SwitchWordCase kSwitchWords[] = {
    {"on", 1}, {"off", 0}, {"ON", 1}, {"Off", 0}, {" oN ", 1}, {"OFF\t", 0},
};

TEST(CommandLine, SwitchesTakeOnAndOffInAnyCase)
{
  for (const auto& c : kSwitchWords) {
    const ParameterSetting setting =
        ParseCommandLine({"render", "a", "b", "--set", std::string("Oversampling=") + c.text}).settings.at(0);
    EXPECT_TRUE(setting.switchWord) << c.text;
    EXPECT_EQ(setting.value, c.value) << c.text;
    EXPECT_EQ(setting.valueText, c.text);
  }
  // a number is no switch word, whatever it is
  EXPECT_FALSE(ParseCommandLine({"render", "a", "b", "--set", "Oversampling=1"}).settings.at(0).switchWord);
}

TEST(CommandLine, SettingNamesKeepTheirCaseWithoutTheBlanksAroundThem)
{
  // The name is trimmed at both ends; its inner blank and its case stay.
  const Arguments parsed = ParseCommandLine({"editor", "--set", " mid FREQUENCY =2.5"});
  EXPECT_EQ(parsed.settings.at(0).name, "mid FREQUENCY");
  EXPECT_EQ(parsed.settings.at(0).value, 2.5);
}

TEST(CommandLine, ReadsTheOutputOptions)
{
  const struct {
    Args options;
    int32_t bits;
    bool floatSamples;
    bool quiet;
  } cases[] = {
      {{}, 0, false, false},
      {{"--bits", "16"}, 16, false, false},
      {{"--bits=24", "--quiet"}, 24, false, true},
      {{"--bits", "32"}, 32, false, false},
      {{"--float"}, 0, true, false},
      {{"--quiet", "--float"}, 0, true, true},
  };
  for (const auto& c : cases) {
    Args arguments{"render", "in.wav", "out.flac"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Arguments parsed = ParseCommandLine(arguments);
    EXPECT_EQ(parsed.bits, c.bits);
    EXPECT_EQ(parsed.floatSamples, c.floatSamples);
    EXPECT_EQ(parsed.quiet, c.quiet);
  }
}

// A scale given is told from none, even where it is the default: it then wins over a loaded state's.
TEST(CommandLine, KnowsWhetherAScaleWasGiven)
{
  const struct {
    Args options;
    std::optional<double> scale;
  } cases[] = {
      {{}, std::nullopt},
      {{"--scale", "1"}, 1.0},
      {{"--scale=2.5", "--display-scale", "1"}, 2.5},
      {{"--display-scale", "2"}, std::nullopt},
  };
  for (const auto& c : cases) {
    Args arguments{"editor", "--snapshot", "x.png"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(ParseCommandLine(arguments).scale, c.scale) << ::testing::PrintToString(c.options);
  }
}

TEST(CommandLine, StandardStreamsAndOperandsThatLookLikeOptions)
{
  // A lone "-" is an operand, not an option.
  const Arguments streams = ParseCommandLine({"render", "-", "-", "--quiet"});
  EXPECT_EQ(streams.input, "-");
  EXPECT_EQ(streams.output, "-");
  // After "--" every word is an operand, even "-h", while the --block before it still counts.
  const Arguments ended = ParseCommandLine({"render", "--block", "64", "--", "--in.wav", "-h"});
  EXPECT_EQ(ended.input, "--in.wav");
  EXPECT_EQ(ended.output, "-h");
  EXPECT_EQ(ended.blockSize, 64);
}

TEST(CommandLine, HelpNamesTheCommandItIsAskedAbout)
{
  const struct {
    Args arguments;
    Command topic;
  } cases[] = {
      {{"--help"}, Command::Help},
      {{"-h"}, Command::Help},
      {{"help"}, Command::Help},
      {{"render", "--help"}, Command::Render},
      {{"render", "in.wav", "-h"}, Command::Render},
      {{"--help", "editor"}, Command::Editor},
      {{"--plugin", "x.so", "state", "--help"}, Command::State},
      {{"help", "params"}, Command::Params},
      {{"help", "--plugin", "x.so", "describe"}, Command::Describe},
      {{"--help", "in.wav"}, Command::Help},
  };
  for (const auto& c : cases) {
    std::string text;
    for (const auto& a : c.arguments) text += "[" + a + "]";
    const Arguments parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.command, Command::Help) << text;
    EXPECT_EQ(parsed.helpTopic, c.topic) << text;
  }
}

TEST(CommandLine, VersionTakesOnlyAModule)
{
  EXPECT_EQ(ParseCommandLine({"--version"}).command, Command::Version);
  // --plugin is the one option --version accepts.
  const Arguments parsed = ParseCommandLine({"--version", "--plugin", "/m/drix.so"});
  EXPECT_EQ(parsed.command, Command::Version);
  EXPECT_EQ(parsed.pluginPath, "/m/drix.so");
}

std::string HelpFor(Command topic)
{
  std::ostringstream out;
  drixhost::WriteHelp(topic, out);
  return out.str();
}

// The options a help page describes: the leading words of its lines that begin with "  -" ("  -h, --help").
std::vector<std::string> DescribedOptions(const std::string& page)
{
  std::vector<std::string> names;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    // A starts-with test. From "  -h, --help  Show this" the loop takes "-h" and "--help" and
    // stops at "Show", the first word not starting with '-'.
    if (line.rfind("  -", 0) != 0) continue;
    std::istringstream words(line);
    for (std::string word; words >> word && word[0] == '-';) {
      if (word.back() == ',') word.pop_back();
      names.push_back(word);
    }
  }
  return names;
}

TEST(CommandHelp, EachCommandsPageDescribesEveryOptionItTakes)
{
  const std::string overview = HelpFor(Command::Help);
  // The overview page must start with the usage line and a line end.
  EXPECT_EQ(overview.rfind(drixhost::UsageLine() + "\n", 0), 0u);
  EXPECT_EQ(DescribedOptions(overview), (std::vector<std::string>{"-h", "--help", "--version", "--plugin"}));
  for (const auto& sub : drixhost::SubCommands()) {
    // Each sub-command must be named at the start of an indented overview line.
    EXPECT_NE(overview.find(std::string("\n  ") + sub.name), std::string::npos) << sub.name;
    if (sub.command == Command::Help) continue;  // help's page is the overview
    const std::string page = HelpFor(sub.command);
    EXPECT_EQ(page.rfind(std::string("usage: drix-host ") + sub.name, 0), 0u) << page;
    EXPECT_NE(page.find("\nExamples:\n  drix-host "), std::string::npos) << page;
    const std::vector<std::string> described = DescribedOptions(page);
    for (const auto& option : drixhost::Options()) {
      const bool listed = std::find(described.begin(), described.end(), option.name) != described.end();
      // Checked both ways: a page lists an option exactly when that option serves its command.
      EXPECT_EQ(listed, option.Serves(sub.command)) << sub.name << " " << option.name;
    }
  }
}

// The words of a shell command line, with double quotes; stops at a pipe or a redirection.
Args ShellWords(const std::string& line)
{
  // Quotes toggle quoting and are dropped, and "|" and ">" become words of their own: 'drix-host
  // render "a b.wav" - > out.wav' gives drix-host, render, a b.wav, -, >, out.wav. Because a quote
  // marks a word as begun, "" yields an empty word.
  Args words;
  std::string word;
  bool quoted = false, inWord = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '|' || c == '>')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      if (c != ' ') words.push_back(std::string(1, c));
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// Every example the help shows is a command line drix-host takes; on a command's page, for that command.
TEST(CommandHelp, EveryExampleParses)
{
  std::vector<Command> topics{Command::Help};
  for (const auto& sub : drixhost::SubCommands()) topics.push_back(sub.command);
  for (const Command topic : topics) {
    const std::string page = HelpFor(topic);
    const size_t examplesAt = page.find("\nExamples:\n");
    ASSERT_NE(examplesAt, std::string::npos) << page;
    // 11 is the length of "\nExamples:\n". Every line after it is read as an example, so the
    // examples must end the page.
    std::istringstream lines(page.substr(examplesAt + 11));
    for (std::string line; std::getline(lines, line);) {
      const Args words = ShellWords(line);
      // Words before drix-host, such as a command piped into it, are skipped, and the words from
      // the first | or > on are dropped.
      const auto start = std::find(words.begin(), words.end(), "drix-host");
      ASSERT_NE(start, words.end()) << line;
      const auto end = std::find_if(start, words.end(), [](const std::string& w) { return w == "|" || w == ">"; });
      const Arguments parsed = ParseCommandLine(Args(start + 1, end));
      // The overview's examples may use any command.
      if (topic != Command::Help) {
        EXPECT_EQ(parsed.command, topic) << line;
      }
    }
  }
}

}  // namespace

/*
 * Parses drix-host's arguments in two passes driven by the kSubCommands and kOptions tables. The
 * first pass stops at once on -h or --help. Otherwise it gathers each option with its value, taken
 * inline after "--name=" or from the next argument, treats the first bare word as the sub-command
 * and the later ones as operands. The second pass checks the operand count, then applies the
 * options in the order given, rejecting any option whose serves predicate refuses the chosen
 * sub-command. Because this check waits until the whole line is read, options may come before the
 * sub-command.
 */
#include "host/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "host/HostError.h"

namespace drixhost {

namespace {

struct SubCommand {
  const char* name;
  Command command;
  // The count is checked after parsing, so render always has operands[0] and operands[1].
  int operands;  // exactly this many
};

constexpr SubCommand kSubCommands[] = {
    {"describe", Command::Describe, 0}, {"params", Command::Params, 0}, {"render", Command::Render, 2},
    {"editor", Command::Editor, 0},     {"state", Command::State, 1},
};

enum class Option { Plugin, Set, Block, NoCompensate, Snapshot, Scale, DisplayScale, Play, LoadState, SaveState };

struct OptionSpec {
  const char* name;
  Option option;
  bool takesValue;
  // Called only after the whole line is read, with the sub-command that was finally chosen.
  bool (*serves)(Command);
};

bool AnyCommand(Command) { return true; }
bool RenderOnly(Command command) { return command == Command::Render; }
bool RenderOrEditor(Command command) { return command == Command::Render || command == Command::Editor; }
bool EditorOnly(Command command) { return command == Command::Editor; }

constexpr OptionSpec kOptions[] = {
    {"--plugin", Option::Plugin, true, AnyCommand},
    {"--set", Option::Set, true, RenderOrEditor},
    {"--block", Option::Block, true, RenderOnly},
    {"--no-compensate", Option::NoCompensate, false, RenderOnly},
    {"--snapshot", Option::Snapshot, true, EditorOnly},
    {"--scale", Option::Scale, true, EditorOnly},
    {"--display-scale", Option::DisplayScale, true, EditorOnly},
    {"--play", Option::Play, true, EditorOnly},
    {"--load-state", Option::LoadState, true, RenderOrEditor},
    {"--save-state", Option::SaveState, true, RenderOnly},
};

// The match must be exact: "--plug" is unknown, and no prefixes are accepted.
const OptionSpec* FindOption(const std::string& name)
{
  for (const auto& spec : kOptions) {
    if (name == spec.name) return &spec;
  }
  return nullptr;
}

ParameterSetting ParseSetting(const std::string& text)
{
  // The text is split at the first '=', so "Gain=3=4" gives the name "Gain" and the value text
  // "3=4", which then fails as a number. "=3" is refused because its name would be empty.
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) throw HostError("--set expects NAME=VALUE, not \"" + text + "\"");
  ParameterSetting setting;
  setting.name = text.substr(0, equals);
  setting.valueText = text.substr(equals + 1);
  if (!ParseNumber(setting.valueText, &setting.value)) {
    throw HostError("the value \"" + setting.valueText + "\" for " + setting.name + " is not a number");
  }
  return setting;
}

// from_chars must use up the whole text and skips no blanks, so "512" passes while "512k" and "
// 512" do not. Parsing into int64 gives "3000000000" the too-large message, but a number beyond
// int64 fails as "not a whole number".
int32_t ParseBlockSize(const std::string& text)
{
  int64_t value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto result = std::from_chars(first, last, value);
  if (result.ec != std::errc() || result.ptr != last) {
    throw HostError("the block size \"" + text + "\" is not a whole number");
  }
  if (value < 1) throw HostError("the block size must be at least 1, not " + text);
  if (value > INT32_MAX) throw HostError("the block size " + text + " is too large");
  return static_cast<int32_t>(value);
}

// A scale: a finite number from 0.25 to 4.
double ParseScale(const std::string& name, const std::string& text)
{
  double value = 0.0;
  if (!ParseNumber(text, &value)) throw HostError("the value \"" + text + "\" for " + name + " is not a number");
  // Both ends are included: 0.25 and 4 are accepted, 0.2 is not.
  if (value < 0.25 || value > 4.0) throw HostError(name + " must lie between 0.25 and 4, not " + text);
  return value;
}

}  // namespace

std::string UsageLine()
{
  return "usage: drix-host [--plugin MODULE] describe | params | render IN.wav OUT.wav [--set NAME=VALUE]... "
         "[--block N] [--no-compensate] [--load-state FILE] [--save-state FILE] | state FILE | "
         "editor [--snapshot OUT.png [--scale S] [--display-scale D]] [--play IN.wav] "
         "[--set NAME=VALUE]... [--load-state FILE]";
}

Arguments ParseCommandLine(const std::vector<std::string>& arguments)
{
  Arguments parsed;
  bool haveCommand = false;
  std::vector<std::string> operands;
  struct Given {
    const OptionSpec* spec;
    std::string value;
  };
  std::vector<Given> options;

  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Help wins only if nothing before it has thrown: "bogus -h" fails on the unknown sub-command
    // first.
    if (argument == "-h" || argument == "--help") {
      parsed.command = Command::Help;
      return parsed;
    }
    // A lone "-" is an operand, not an option.
    if (argument.size() > 1 && argument[0] == '-' && argument != "-") {
      std::string name = argument;
      std::string value;
      bool inlineValue = false;
      const size_t equals = argument.find('=');
      // Only the "--" forms can carry an inline value, and everything after the first '=' is kept,
      // so "--set=Gain=3" gives --set the value "Gain=3".
      if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
        name = argument.substr(0, equals);
        value = argument.substr(equals + 1);
        inlineValue = true;
      }
      const OptionSpec* spec = FindOption(name);
      if (!spec) throw UsageError("unknown option " + name);
      if (spec->takesValue && !inlineValue) {
        if (i + 1 >= arguments.size()) throw UsageError(name + " needs a value");
        // The next argument is taken as it stands, even if it starts with '-': "--plugin --block"
        // gives --plugin the value "--block".
        value = arguments[++i];
      } else if (!spec->takesValue && inlineValue) {
        throw UsageError(name + " takes no value");
      }
      options.push_back({spec, value});
      continue;
    }
    // Only the first bare word can be a sub-command; every later one becomes an operand.
    if (!haveCommand) {
      bool known = false;
      for (const auto& sub : kSubCommands) {
        if (argument == sub.name) {
          parsed.command = sub.command;
          known = true;
        }
      }
      if (!known) throw UsageError("unknown sub-command " + argument);
      haveCommand = true;
      continue;
    }
    operands.push_back(argument);
  }

  if (!haveCommand) throw UsageError("no sub-command given");
  for (const auto& sub : kSubCommands) {
    if (sub.command != parsed.command) continue;
    if (static_cast<int>(operands.size()) != sub.operands) {
      throw UsageError(std::string(sub.name) + " takes " + std::to_string(sub.operands) + " operands, not " +
                       std::to_string(operands.size()));
    }
  }
  if (parsed.command == Command::Render) {
    parsed.input = operands[0];
    parsed.output = operands[1];
  }
  if (parsed.command == Command::State) parsed.stateFile = operands[0];
  // Options are applied in the order given: --set values build up in order, and a repeated
  // single-value option ends with its last value.
  for (const auto& given : options) {
    if (!given.spec->serves(parsed.command)) throw UsageError(std::string(given.spec->name) + " does not apply here");
    switch (given.spec->option) {
      case Option::Plugin:
        // An empty value can still arrive as "--plugin=" or as an empty next argument.
        if (given.value.empty()) throw UsageError("--plugin needs a module path");
        parsed.pluginPath = given.value;
        break;
      case Option::Set: parsed.settings.push_back(ParseSetting(given.value)); break;
      case Option::Block: parsed.blockSize = ParseBlockSize(given.value); break;
      case Option::NoCompensate: parsed.compensate = false; break;
      case Option::LoadState:
        if (given.value.empty()) throw UsageError("--load-state needs a file name");
        parsed.loadState = given.value;
        break;
      case Option::SaveState:
        if (given.value.empty()) throw UsageError("--save-state needs a file name");
        parsed.saveState = given.value;
        break;
      case Option::Snapshot:
        if (given.value.empty()) throw UsageError("--snapshot needs a file name");
        parsed.snapshot = given.value;
        break;
      case Option::Scale: parsed.scale = ParseScale("--scale", given.value); break;
      case Option::DisplayScale: parsed.displayScale = ParseScale("--display-scale", given.value); break;
      case Option::Play:
        if (given.value.empty()) throw UsageError("--play needs a file name");
        parsed.play = given.value;
        break;
    }
  }
  return parsed;
}

}  // namespace drixhost

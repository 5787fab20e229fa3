#pragma once
// drix-host's sub-commands and options as two tables, read by the parser and by the help text alike: an entry
// added here is parsed and described at once.

#include <cstdint>
#include <span>
#include <string_view>

#include "host/cli/CommandLine.h"

namespace drixhost {

enum class Option {
  Help,
  Version,
  Plugin,
  Set,
  Block,
  NoCompensate,
  Bits,
  Float,
  Quiet,
  Snapshot,
  Scale,
  DisplayScale,
  Play,
  LoadState,
  SaveState,
};

constexpr uint32_t CommandBit(Command command) { return 1u << static_cast<uint32_t>(command); }

struct SubCommandSpec {
  const char* name;
  Command command;
  int minOperands;
  int maxOperands;
  const char* operands;  // as the usage shows them ("IN OUT")
  const char* summary;   // a few words for the overview
  const char* details;   // a paragraph
  const char* examples;  // command lines, one a line
};

struct OptionSpec {
  const char* name;
  Option option;
  const char* valueName;  // as the help shows it ("N"); nullptr: the option takes no value
  uint32_t commands;      // CommandBit of each command it serves
  const char* help;

  bool TakesValue() const { return valueName != nullptr; }
  bool Serves(Command command) const { return (commands & CommandBit(command)) != 0; }
};

std::span<const SubCommandSpec> SubCommands();
std::span<const OptionSpec> Options();

// nullptr when there is none of that name
const SubCommandSpec* FindSubCommand(std::string_view name);
const OptionSpec* FindOption(std::string_view name);

// The name error messages use for a command: the sub-command's, or "--version".
const char* CommandName(Command command);

}  // namespace drixhost

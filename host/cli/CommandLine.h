#pragma once
// drix-host's command line: a sub-command and its operands, and options that may come anywhere after the
// program name. Each option names the sub-commands it serves (see CommandTable.h), so a new sub-command or
// option is one more entry in the tables, and its help comes with it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/aax/AAX_ParseNumber.h"

namespace drixhost {

// Help and Version come from --help and --version as well as from the sub-command "help".
enum class Command { Help, Version, Describe, Params, Render, Editor, State };

struct ParameterSetting {
  std::string name;         // as given ("mid frequency"); matched to the host's names in any case
  std::string valueText;    // as given
  double value = 0.0;       // parsed in the classic notation, in the parameter's own unit; on is 1, off is 0
  bool switchWord = false;  // the value was "on" or "off", which only a switch takes
};

struct Arguments {
  Command command = Command::Help;
  Command helpTopic = Command::Help;       // help: the command to describe; Help: drix-host as a whole
  std::string pluginPath;                  // empty: the module beside the executable
  std::string input;                       // render; "-": standard input
  std::string output;                      // render; "-": standard output
  std::vector<ParameterSetting> settings;  // render, editor, in the order given
  int32_t blockSize = 512;                 // render, 1 .. kMaxBlockSize
  bool compensate = true;                  // render
  int32_t bits = 0;                        // 0: the container's default
  bool floatSamples = false;
  bool quiet = false;           // render: no parameter listing, no progress bar
  std::string snapshot;         // editor: the PNG to write; empty: a real window
  std::optional<double> scale;  // editor --snapshot: the editor's draw scale; none: a loaded state's, else 1
  double displayScale = 1.0;    // editor --snapshot: the display's scale
  std::string play;             // editor (window): the audio file looped through the instance
  std::string loadState;        // render, editor: a state file applied before the --set values
  std::string saveState;        // render: where the instance's state goes after rendering
  std::string stateFile;        // state: the file to show
};

// The largest --block: larger blocks only grow the instance's buffers.
constexpr int32_t kMaxBlockSize = 65536;

// Throws UsageError for an unknown sub-command or option, an option that does not serve the sub-command, a missing
// or extra operand; HostError, naming the option, for a value that is not what its option needs (--set without
// NAME=VALUE, a value that is not a number, a block size outside 1 .. kMaxBlockSize, a bit depth other than 16, 24
// or 32) or options that exclude each other.
Arguments ParseCommandLine(const std::vector<std::string>& arguments);

// ASCII letters compare without their case; every other byte as it is.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// The whole text as one finite number in the classic notation ("2.5", "-3", "+1e-2", blanks around allowed).
using AAX::ParseNumber;

}  // namespace drixhost

#pragma once
// drix-host's command line: a sub-command and its operands, and options that may come anywhere after the
// program name. Each option names the sub-commands it serves, so a new sub-command (state, editor) or option
// (--load-state, --save-state) is one more entry in the tables.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/aax/AAX_ParseNumber.h"

namespace drixhost {

enum class Command { Help, Describe, Params, Render, Editor, State };

struct ParameterSetting {
  std::string name;       // the parameter's name as the host shows it ("Mid Frequency")
  std::string valueText;  // as given
  double value = 0.0;     // parsed in the classic notation, in the parameter's own unit
};

struct Arguments {
  Command command = Command::Help;
  std::string pluginPath;                  // empty: the module beside the executable
  std::string input;                       // render
  std::string output;                      // render
  std::vector<ParameterSetting> settings;  // render, in the order given
  int32_t blockSize = 512;                 // render, >= 1
  bool compensate = true;                  // render
  std::string snapshot;                    // editor: the PNG to write; empty: a real window
  double scale = 1.0;                      // editor --snapshot: the editor's draw scale
  double displayScale = 1.0;               // editor --snapshot: the display's scale
  std::string play;                        // editor (window): the WAV looped through the instance
  std::string loadState;                   // render, editor: a state file applied before the --set values
  std::string saveState;                   // render: where the instance's state goes after rendering
  std::string stateFile;                   // state: the file to show
};

// Throws UsageError for an unknown sub-command or option, a missing or extra operand; HostError for a value that
// is not what its option needs (--set without NAME=VALUE, a value that is not a number, a block size below 1).
Arguments ParseCommandLine(const std::vector<std::string>& arguments);

// "usage: drix-host ..." (one line)
std::string UsageLine();

// The whole text as one finite number in the classic notation ("2.5", "-3", "+1e-2", blanks around allowed).
using AAX::ParseNumber;

}  // namespace drixhost

#pragma once
// drix-host's sub-commands, written against streams so that tests can run them in-process as well as through
// the executable.

#include <ostream>
#include <string>
#include <vector>

#include "host/cli/CommandLine.h"
#include "host/protocol/HostServices.h"
#include "host/protocol/PluginInstance.h"
#include "host/protocol/RegistrationRecord.h"

namespace drixhost {

// Parses the arguments (without the program name) and runs the sub-command. Errors print one line,
// "drix-host: error: ...", to err and give status 2; a command line that is not understood prints the reason and
// the usage line and gives 2. Returns the exit status.
int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal);

// describe's text: one item a line, setups and their items indented.
void WriteDescription(const RegistrationRecord& record, const std::vector<AssertionReport>& assertions,
                      const std::vector<TraceReport>& traces, std::ostream& out);
// params' text: a header line, then one tab-separated line per host parameter.
void WriteParameterList(const std::vector<ParameterInfo>& parameters, std::ostream& out);

// A property value as describe shows it: codes as hex with their characters, stem formats as hex, the rest in
// decimal.
std::string FormatProperty(int32_t id, AAX_CPropertyValue value);
// The shortest text that reads back as value, in the classic notation.
std::string FormatNumber(double value);

// The module a command loads: --plugin's, else drix.so beside drix-host.
std::string ModulePath(const Arguments& arguments);

}  // namespace drixhost

#pragma once
// drix-host's help, written from the command and option tables: the overview, and one page per command with its
// options and examples.

#include <ostream>
#include <string>

#include "host/cli/CommandLine.h"

namespace drixhost {

// topic Help: the overview of every command; any other: that command's page. Each begins with a "usage:" line.
void WriteHelp(Command topic, std::ostream& out);

// "usage: drix-host ..." (one line), shown after a command line that is not understood
std::string UsageLine();

}  // namespace drixhost

// drix-host: the stand-in host. See Commands.h.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/cli/Commands.h"
#include "host/io/StandardStreams.h"

int main(int argc, char** argv)
{
  drixhost::HoldClosedStandardStreams();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return drixhost::RunCommandLine(arguments, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}

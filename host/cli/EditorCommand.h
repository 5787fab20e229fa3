#pragma once
// drix-host editor: the instance's editor drawn offscreen into a PNG file (--snapshot), or shown in a real X11
// window as the child of a host top-level window, with every parameter change it makes printed as NAME=VALUE.

#include <ostream>

#include "host/cli/CommandLine.h"

namespace drixhost {

// host thread. Throws HostError for what cannot be served (no display, no editor, an unwritable snapshot);
// returns the exit status.
int RunEditor(const Arguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace drixhost

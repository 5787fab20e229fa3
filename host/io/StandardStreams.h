#pragma once
// Standard input, output and error keep their numbers when the caller closed them (`<&-`, `>&-`): else the first
// file drix-host opens takes such a number, and the lines meant for standard error, or a state meant for standard
// output, land in the middle of a render's output.

namespace drixhost {

// main, before any file is opened. A closed one is opened on /dev/null the other way round (standard input for
// writing only, the others for reading only), so that using it fails as using a closed one does.
void HoldClosedStandardStreams();

// Whether descriptor fd (0, 1 or 2) was closed as drix-host started.
bool ClosedAtStart(int fd);

}  // namespace drixhost

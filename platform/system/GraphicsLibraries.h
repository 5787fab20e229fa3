#pragma once

#include <string>

#include "platform/system/SharedLibrary.h"

// The libraries the editors draw and open windows with. Programs and modules that link platform/system call them
// through the definitions in CairoOnDemand.cpp, X11OnDemand.cpp and FreeTypeOnDemand.cpp, so they are opened when
// an editor first draws, not when the program starts.
namespace drix {

SharedLibrary& CairoLibrary();
SharedLibrary& X11Library();
SharedLibrary& FreeTypeLibrary();

// Opens all three; false, with the first failure's reason in *error, when one cannot be opened.
bool LoadGraphicsLibraries(std::string* error);

}  // namespace drix

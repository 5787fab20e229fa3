/*
 * Each graphics library lives in one function-local static SharedLibrary, made on first call;
 * LoadGraphicsLibraries opens them in order and stops at the first failure.
 */
#include "platform/system/GraphicsLibraries.h"

namespace drix {

SharedLibrary& CairoLibrary()
{
  static SharedLibrary library("libcairo.so.2");
  return library;
}

SharedLibrary& X11Library()
{
  static SharedLibrary library("libX11.so.6");
  return library;
}

SharedLibrary& FreeTypeLibrary()
{
  static SharedLibrary library("libfreetype.so.6");
  return library;
}

bool LoadGraphicsLibraries(std::string* error)
{
  // After a failure the later libraries go untried, so *error names only the first one that
  // failed.
  for (SharedLibrary* library : {&CairoLibrary(), &X11Library(), &FreeTypeLibrary()}) {
    if (!library->Load()) {
      if (error) *error = library->Error();
      return false;
    }
  }
  return true;
}

}  // namespace drix

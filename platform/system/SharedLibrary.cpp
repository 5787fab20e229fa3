#include "platform/system/SharedLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace drix {

bool SharedLibrary::Load()
{
  std::call_once(mOpened, [this] {
    mHandle = dlopen(mFileName, RTLD_NOW | RTLD_LOCAL);
    if (!mHandle) {
      const char* reason = dlerror();
      mError = reason ? reason : std::string(mFileName) + ": cannot be opened";
    }
  });
  return mHandle != nullptr;
}

void* SharedLibrary::Function(const char* name)
{
  if (!Load()) throw std::runtime_error(mError);
  // a handle's lookup searches the library and its own dependencies only, never a definition of the same name in
  // the program that is asking
  void* function = dlsym(mHandle, name);
  if (!function) throw std::runtime_error(std::string(mFileName) + " has no function " + name);
  return function;
}

}  // namespace drix

#pragma once

#include <mutex>
#include <string>

namespace drix {

// A system library opened the first time one of its functions is needed, so that a program or module that only
// sometimes uses it (an editor's graphics libraries, in a process that only renders audio) does not pay for loading
// it and everything it depends on. Opened once, by its stable file name, and never closed: the graphics libraries
// are not safe to unload.
class SharedLibrary {
public:
  explicit SharedLibrary(const char* fileName) : mFileName(fileName) {}
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library if it is not yet open; false, with Error() saying why, when it cannot be opened. Any thread.
  bool Load();
  const std::string& Error() const { return mError; }

  // The address of the named function, opening the library first. Throws std::runtime_error naming the library
  // and the function when either is missing, so that the caller's first call fails instead of the whole program
  // failing to start. Any thread.
  void* Function(const char* name);

private:
  const char* mFileName;
  std::once_flag mOpened;
  void* mHandle = nullptr;
  std::string mError;
};

}  // namespace drix

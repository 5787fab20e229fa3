#pragma once
// System calls of this test program watched and disturbed. The program's open, unlink, rename and umask are replaced
// by ones that behave as ever, with two additions: a signal raised at one chosen call of the code under test, just
// before or just after the real call, as a signal that arrives at that very moment would be (armed, it fires once;
// meant for a forked child, which the signal's handler then ends); and a count of umask calls.

#include <functional>
#include <string>

namespace drixtest {

enum class HookedCall { Open, Unlink, Rename };
enum class Moment { Before, After };

// The next such call on a path that contains pathPart (for rename, its first path) raises signal at moment;
// first runs beforehand with the path, as another process might act just then.
void RaiseAtNextCall(HookedCall call, const std::string& pathPart, Moment moment, int signal,
                     std::function<void(const char* path)> first = nullptr);

// umask calls so far: each one sets the process's mask, even one made only to read it
int UmaskCalls();

}  // namespace drixtest

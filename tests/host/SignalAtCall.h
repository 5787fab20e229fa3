#pragma once
// Fault injection in this test program: a signal raised at one chosen system call of the code under test, just
// before or just after the real call, as a signal that arrives at that very moment would be. The program's open,
// unlink and rename are replaced by ones that behave as ever until armed; an armed one fires once. Meant for a
// forked child, which the signal's handler then ends.

#include <functional>
#include <string>

namespace drixtest {

enum class HookedCall { Open, Unlink, Rename };
enum class Moment { Before, After };

// The next such call on a path that contains pathPart (for rename, its first path) raises signal at moment;
// first runs beforehand with the path, as another process might act just then.
void RaiseAtNextCall(HookedCall call, const std::string& pathPart, Moment moment, int signal,
                     std::function<void(const char* path)> first = nullptr);

}  // namespace drixtest

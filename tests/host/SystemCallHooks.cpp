/*
 * Defines open, unlink, rename and umask with C linkage so that they stand in for the C library's
 * in this program; each forwards to the next definition, found by dlsym with RTLD_NEXT.
 * RaiseAtNextCall fills the one shared Armed record. The next hooked call of the matching kind
 * whose path contains pathPart disarms that record, runs the optional first callback, and raises
 * the signal before or after the real call, keeping the real call's errno. umask only counts its
 * calls before forwarding.
 */
#include "tests/host/SystemCallHooks.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace drixtest {

namespace {

using OpenCall = int (*)(const char*, int, ...);
using UnlinkCall = int (*)(const char*);
using RenameCall = int (*)(const char*, const char*);
using UmaskCall = mode_t (*)(mode_t);

struct RealCalls {
  // RTLD_NEXT skips this program's own definitions, so the pointers reach the C library's calls
  // rather than these replacements, which would recurse.
  OpenCall open = reinterpret_cast<OpenCall>(dlsym(RTLD_NEXT, "open"));
  UnlinkCall unlink = reinterpret_cast<UnlinkCall>(dlsym(RTLD_NEXT, "unlink"));
  RenameCall rename = reinterpret_cast<RenameCall>(dlsym(RTLD_NEXT, "rename"));
  UmaskCall umask = reinterpret_cast<UmaskCall>(dlsym(RTLD_NEXT, "umask"));
};

// looked up before main, so that a signal handler's own unlink finds it ready
const RealCalls& Real()
{
  static const RealCalls calls;
  return calls;
}
// Nothing reads this reference; its initialiser exists to call Real during static initialisation.
[[maybe_unused]] const RealCalls& gResolvedEarly = Real();

struct Armed {
  // RaiseAtNextCall sets armed last and Fires clears it first, so the other fields are complete
  // whenever armed reads 1.
  volatile sig_atomic_t armed = 0;
  HookedCall call = HookedCall::Open;
  std::string pathPart;
  Moment moment = Moment::Before;
  int signal = 0;
  std::function<void(const char*)> first;
};
Armed gArmed;
int gUmaskCalls = 0;

// true once for the armed call: disarmed at once, so that the handler's own calls pass through
bool Fires(HookedCall call, const char* path)
{
  // A plain substring match: a pathPart of "state" matches "/tmp/x/in.state.tmp". A null path
  // never fires.
  if (!gArmed.armed || gArmed.call != call || !path || !std::strstr(path, gArmed.pathPart.c_str())) return false;
  gArmed.armed = 0;
  // first runs ahead of the real call even for Moment::After, so what it does to the file is what
  // the real call then meets.
  if (gArmed.first) gArmed.first(path);
  return true;
}

template <typename Call>
auto Around(bool fires, Call call)
{
  // raise delivers the signal before it returns, so with Before the real call is reached only if
  // the handler returns.
  if (fires && gArmed.moment == Moment::Before) raise(gArmed.signal);
  const auto result = call();
  // The handler's own calls may change errno, so the real call's value is saved here and restored
  // after the After signal.
  const int error = errno;
  if (fires && gArmed.moment == Moment::After) raise(gArmed.signal);
  errno = error;
  return result;
}

}  // namespace

void RaiseAtNextCall(HookedCall call, const std::string& pathPart, Moment moment, int signal,
                     std::function<void(const char* path)> first)
{
  gArmed.call = call;
  gArmed.pathPart = pathPart;
  gArmed.moment = moment;
  gArmed.signal = signal;
  gArmed.first = std::move(first);
  gArmed.armed = 1;
}

int UmaskCalls() { return gUmaskCalls; }

}  // namespace drixtest

using drixtest::HookedCall;

extern "C" int open(const char* path, int flags, ...)
{
  mode_t mode = 0;
  // Reading a variadic argument that was not passed is undefined, so the mode is fetched only when
  // O_CREAT or O_TMPFILE calls for one; O_TMPFILE is tested as a whole because its value includes
  // the O_DIRECTORY bit.
  if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  return drixtest::Around(drixtest::Fires(HookedCall::Open, path),
                          [&] { return drixtest::Real().open(path, flags, mode); });
}

extern "C" int unlink(const char* path) noexcept
{
  return drixtest::Around(drixtest::Fires(HookedCall::Unlink, path), [&] { return drixtest::Real().unlink(path); });
}

extern "C" int rename(const char* from, const char* to) noexcept
{
  // Only the source path is matched against pathPart.
  return drixtest::Around(drixtest::Fires(HookedCall::Rename, from),
                          [&] { return drixtest::Real().rename(from, to); });
}

extern "C" mode_t umask(mode_t mask) noexcept
{
  ++drixtest::gUmaskCalls;
  return drixtest::Real().umask(mask);
}

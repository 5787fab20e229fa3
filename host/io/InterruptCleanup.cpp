#include "host/io/InterruptCleanup.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>

#include "host/io/SignalBlock.h"
#include "host/io/SignalHandlers.h"
#include "host/protocol/HostError.h"

namespace drixhost {

namespace {

// A render writes at most the audio and a state file; the rest is headroom.
constexpr int kSlots = 8;
// a whole path, and the words a fate puts around it
constexpr size_t kPathTextCapacity = PATH_MAX + 64;
// the host's signals, and a broken pipe: a reader that went away ends the process as SIGPIPE always does, silently,
// only with the temporaries removed first
constexpr int kCleanupSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int kFileSizeSignal[] = {SIGXFSZ};

// A text the handler may read, NUL-terminated; one longer than the capacity is cut short.
struct Text {
  std::atomic<bool> ready{false};  // readable by the handler only while set
  char bytes[kPathTextCapacity] = {};
  size_t length = 0;

  void Set(const std::string& text)
  {
    ready.store(false, std::memory_order_release);
    const size_t count = std::min(text.size(), sizeof bytes - 1);
    std::memcpy(bytes, text.data(), count);
    bytes[count] = '\0';
    length = count;
    ready.store(true, std::memory_order_release);
  }
  void Clear() { ready.store(false, std::memory_order_release); }
};

struct Slot {
  std::atomic<bool> inUse{false};
  Text temporary;  // the path an interrupt removes
  Text fate;
  Text fateOnceRenamed;
  bool temporaryMissing = false;  // the handler's own finding: there was no temporary left to remove
};

Slot gSlots[kSlots];
int gRegistrations = 0;  // host thread only
std::optional<SignalHandlers> gHandlers;
std::optional<SignalHandlers> gFileSizeIgnored;
// decided when the handlers go in: a progress bar may then be on the terminal, so the line starts afresh
bool gStartOnNewLine = false;
std::atomic_flag gHandling = ATOMIC_FLAG_INIT;

static_assert(std::atomic<bool>::is_always_lock_free, "the handler reads the slots' flags");

void WriteAll(const char* text, size_t length)
{
  while (length > 0) {
    const ssize_t n = write(STDERR_FILENO, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

// as if it had never been handled
[[noreturn]] void EndBy(int signal)
{
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigaction(signal, &standard, nullptr);
  raise(signal);
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, signal);
  pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
  _exit(128 + signal);  // not reached
}

void OnSignal(int signal)
{
  // a second signal, perhaps on another thread, waits for the first one's _exit
  if (gHandling.test_and_set()) {
    for (;;) pause();
  }
  for (Slot& slot : gSlots) {
    // a temporary that is no longer there to remove has been renamed into place
    if (slot.temporary.ready.load(std::memory_order_acquire))
      slot.temporaryMissing = unlink(slot.temporary.bytes) != 0 && errno == ENOENT;
  }
  if (signal == SIGPIPE) EndBy(signal);
  if (gStartOnNewLine) WriteAll("\n", 1);
  static constexpr char kStart[] = "drix-host: interrupted";
  WriteAll(kStart, sizeof kStart - 1);
  for (Slot& slot : gSlots) {
    const bool once = slot.temporaryMissing && slot.fateOnceRenamed.ready.load(std::memory_order_acquire);
    const Text& fate = once ? slot.fateOnceRenamed : slot.fate;
    if (!fate.ready.load(std::memory_order_acquire)) continue;
    WriteAll("; ", 2);
    WriteAll(fate.bytes, fate.length);
  }
  WriteAll("\n", 1);
  _exit(128 + signal);
}

void InstallHandlers()
{
  gStartOnNewLine = isatty(STDERR_FILENO) != 0;
  gHandlers.emplace(kCleanupSignals, OnSignal);
  gFileSizeIgnored.emplace(kFileSizeSignal, SIG_IGN);
}

void RestoreHandlers()
{
  gFileSizeIgnored.reset();
  gHandlers.reset();
}

}  // namespace

InterruptCleanup::InterruptCleanup(const std::string& fate) : mSlot(-1)
{
  for (int i = 0; i < kSlots && mSlot < 0; ++i) {
    bool expected = false;
    if (gSlots[i].inUse.compare_exchange_strong(expected, true)) mSlot = i;
  }
  if (mSlot < 0) throw HostError("too many output files at once");
  SetFate(fate);
  if (gRegistrations++ == 0) InstallHandlers();
}

InterruptCleanup::~InterruptCleanup()
{
  Slot& slot = gSlots[mSlot];
  slot.temporary.Clear();
  slot.fate.Clear();
  slot.fateOnceRenamed.Clear();
  slot.inUse.store(false);
  if (--gRegistrations == 0) RestoreHandlers();
}

// held back while a text is rewritten, as the handler would leave out one that is not ready
void InterruptCleanup::SetFate(const std::string& fate)
{
  const SignalBlock held;
  gSlots[mSlot].fate.Set(fate);
}

void InterruptCleanup::SetFateOnceRenamed(const std::string& fate)
{
  const SignalBlock held;
  gSlots[mSlot].fateOnceRenamed.Set(fate);
}

void InterruptCleanup::SetTemporary(const std::string& path)
{
  Text& temporary = gSlots[mSlot].temporary;
  // a path cut short would remove another file
  if (path.size() >= PATH_MAX) {
    temporary.Clear();
    throw HostError("the path " + path + " is too long");
  }
  temporary.Set(path);
}

void InterruptCleanup::ForgetTemporary() { gSlots[mSlot].temporary.Clear(); }

}  // namespace drixhost

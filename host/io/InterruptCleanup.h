#pragma once
// While an output is being written, SIGINT, SIGQUIT, SIGTERM or SIGHUP removes its temporary file, says in one line
// what became of each output and ends the process with 128 + the signal's number. A broken pipe (SIGPIPE) removes
// the temporaries too and then ends the process as it always would, silently. Any of these that was ignored when
// the first output began stays ignored. SIGXFSZ is ignored meanwhile, so that a write past the file-size
// limit fails as any failed write does. The threads drix-host starts hold these signals back, but the handler may
// still come at any moment of the host thread's work, so it touches only fixed-size slots filled beforehand, and
// calls only unlink, write and _exit. Where an interrupt must not come between two steps, hold it back around them
// with a SignalBlock.

#include <string>

namespace drixhost {

class InterruptCleanup {
public:
  // host thread. fate ends "drix-host: interrupted; " for this output, e.g. "out.wav was left as it was". The
  // first registration installs the handlers, the last one's end puts back those that were there before. Throws
  // HostError when every slot is taken.
  explicit InterruptCleanup(const std::string& fate);
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

  // host thread
  void SetFate(const std::string& fate);
  // host thread; the file that an interrupt removes, named before it is created so that no moment is left in
  // which it exists unknown to the handler. Throws HostError for a path that is too long.
  void SetTemporary(const std::string& path);
  // host thread; what to say instead when the temporary is already gone as the interrupt comes, because it was
  // renamed into place: the handler tells the two apart by whether it could remove the temporary, so the line is
  // true even in the moment between the rename and the next call here
  void SetFateOnceRenamed(const std::string& fate);
  // host thread; the temporary was renamed into place or is about to be removed, so an interrupt must leave it
  // alone
  void ForgetTemporary();

private:
  int mSlot;
};

}  // namespace drixhost

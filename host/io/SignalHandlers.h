#pragma once
// One handler put in for a few signals, and taken out again. A signal that is ignored when the handler would go in
// stays ignored: a parent that ignores it (nohup, a shell's background job) means the process to live through it.
// At the end each signal gets back what it had before, whatever that was.

#include <signal.h>

#include <span>
#include <vector>

namespace drixhost {

class SignalHandlers {
public:
  // host thread. handler may be SIG_IGN. While it runs, the other signals listed are held back.
  SignalHandlers(std::span<const int> signals, void (*handler)(int));
  ~SignalHandlers();
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

private:
  struct Replaced {
    int signal;
    struct sigaction previous;
  };
  std::vector<Replaced> mReplaced;
};

}  // namespace drixhost

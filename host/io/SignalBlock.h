#pragma once
// Holds back signals on the calling thread for its scope, so that none comes between two steps that belong
// together; one that comes meanwhile is handled as the scope ends. A thread started inside the scope keeps them
// held back for its whole life.

#include <signal.h>

#include <span>

namespace drixhost {

// Those that drix-host handles, on the host thread only: Ctrl-C, Ctrl-\, a terminate and a hang-up.
inline constexpr int kHostSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

class SignalBlock {
public:
  explicit SignalBlock(std::span<const int> signals = kHostSignals);
  ~SignalBlock();
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

private:
  sigset_t mPrevious;
};

}  // namespace drixhost

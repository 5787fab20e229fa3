#include "host/io/SignalHandlers.h"

namespace drixhost {

SignalHandlers::SignalHandlers(std::span<const int> signals, void (*handler)(int))
{
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;  // as signal() gives: a handler that returns leaves reads and writes to go on
  sigemptyset(&action.sa_mask);
  for (const int signal : signals) sigaddset(&action.sa_mask, signal);
  mReplaced.reserve(signals.size());
  for (const int signal : signals) {
    // asked first, so that no moment is left in which an ignored signal would reach the handler
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) != 0) continue;
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
    if (sigaction(signal, &action, &previous) == 0) mReplaced.push_back({signal, previous});
  }
}

SignalHandlers::~SignalHandlers()
{
  for (auto replaced = mReplaced.rbegin(); replaced != mReplaced.rend(); ++replaced)
    sigaction(replaced->signal, &replaced->previous, nullptr);
}

}  // namespace drixhost

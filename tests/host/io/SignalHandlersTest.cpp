// What a signal's disposition is while drix-host's handler is in, and once it is out again, for each thing a
// parent or an earlier handler may have left there.
#include "host/io/SignalHandlers.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace {

using drixhost::SignalHandlers;

void Ours(int) {}
void Earlier(int) {}

using Handler = void (*)(int);

Handler Disposition(int signal)
{
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

TEST(SignalHandlers, AnIgnoredSignalStaysIgnoredAndTheEarlierHandlerComesBack)
{
  const struct {
    const char* name;
    Handler before;
    Handler whileIn;
  } cases[] = {
      {"ignored, as under nohup", SIG_IGN, SIG_IGN},
      {"the default", SIG_DFL, Ours},
      {"an earlier handler", Earlier, Ours},
  };
  const int signals[] = {SIGUSR1, SIGUSR2};
  for (const auto& c : cases) {
    struct sigaction saved[2] {};
    for (int i = 0; i < 2; ++i) {
      struct sigaction before {};
      before.sa_handler = c.before;
      sigaction(signals[i], &before, &saved[i]);
    }
    {
      const SignalHandlers handlers(signals, Ours);
      for (const int signal : signals) EXPECT_EQ(Disposition(signal), c.whileIn) << c.name;
    }
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(Disposition(signals[i]), c.before) << c.name;
      sigaction(signals[i], &saved[i], nullptr);
    }
  }
}

}  // namespace

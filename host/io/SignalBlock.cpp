/*
 * Blocks the given signals on the calling thread for the object's lifetime, then restores the mask
 * that was held before.
 */
#include "host/io/SignalBlock.h"

#include <pthread.h>

namespace drixhost {

SignalBlock::SignalBlock(std::span<const int> signals)
{
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : signals) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &mPrevious);
}

SignalBlock::~SignalBlock() { pthread_sigmask(SIG_SETMASK, &mPrevious, nullptr); }

}  // namespace drixhost

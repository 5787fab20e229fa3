#pragma once
// The host's assertion and trace services: it records every report; with echo on it also prints each one.
// The module may report from any thread. A report from the host thread (the one that made the services) is
// recorded at once. A report from inside a render callback or from another thread goes into a queue of fixed
// records made at construction, without allocating, locking or writing anywhere; the host thread takes those in
// at its next call. Their texts are cut to the records' sizes, and a report that finds its queue full is dropped
// and counted.

#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "host/protocol/BoundedQueue.h"
#include "host/protocol/FixedText.h"
#include "host/protocol/HostUnknown.h"
#include "host/protocol/RenderCallScope.h"

namespace drixhost {

struct AssertionReport {
  std::string file;
  int32_t line = 0;
  std::string condition;
  int32_t flags = 0;
};

struct TraceReport {
  int32_t priority = 0;
  std::string message;
};

class HostServices : public HostUnknown<AAX_IHostServices> {
public:
  // the queued texts' sizes, their terminating zeros included
  static constexpr size_t kFileBytes = 256;
  static constexpr size_t kConditionBytes = 512;
  static constexpr size_t kMessageBytes = 1024;  // what the plug-in side formats a trace into
  // how many reports of each kind may wait in the queue for the host thread
  static constexpr size_t kQueuedAssertions = 64;
  static constexpr size_t kQueuedTraces = 128;

  HostServices();

  // any thread, the audio thread included; see above
  AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* condition, int32_t flags) override;
  AAX_Result Trace(int32_t priority, const char* message) override;

  // host thread; each takes in the queued reports first
  std::vector<AssertionReport> Assertions() const;
  std::vector<TraceReport> Traces() const;
  // the queued reports dropped since construction or the last Clear(), their queue full
  int64_t DroppedReports() const;
  void Clear();
  // prints every later report to stream ("trace: ...", "assertion: ..."), a queued one when it is taken in; null
  // stops it
  void EchoTo(std::ostream* stream);

private:
  struct QueuedAssertion {
    FixedText<kFileBytes> file;
    int32_t line = 0;
    FixedText<kConditionBytes> condition;
    int32_t flags = 0;
  };
  struct QueuedTrace {
    int32_t priority = 0;
    FixedText<kMessageBytes> message;
  };

  // the host thread outside a render callback records at once; every other caller queues
  bool RecordsAtOnce() const { return std::this_thread::get_id() == mHostThread && !RenderCallScope::Inside(); }
  // with mMutex held
  void RecordAssertion(AssertionReport report) const;
  void RecordTrace(TraceReport report) const;
  void TakeInQueued() const;

  const std::thread::id mHostThread;
  mutable BoundedQueue<QueuedAssertion, kQueuedAssertions> mQueuedAssertions;
  mutable BoundedQueue<QueuedTrace, kQueuedTraces> mQueuedTraces;
  mutable std::mutex mMutex;
  // taken in from the queues by const calls too
  mutable std::vector<AssertionReport> mAssertions;
  mutable std::vector<TraceReport> mTraces;
  int64_t mDroppedBeforeClear = 0;
  std::ostream* mEcho = nullptr;
};

}  // namespace drixhost

/*
 * Records assertion and trace reports. A report from the host thread outside a render callback is
 * recorded under the mutex after the queued reports are taken in. Any other report is copied into
 * the fixed queue of its kind. Every host-thread reader takes the queues in first, so the lists it
 * returns include the reports queued so far.
 */
#include "host/protocol/HostServices.h"

namespace drixhost {

HostServices::HostServices() : mHostThread(std::this_thread::get_id()) {}

AAX_Result HostServices::HandleAssertFailure(const char* file, int32_t line, const char* condition, int32_t flags)
{
  if (!RecordsAtOnce()) {
    // A full queue drops the report and counts it, yet the caller still gets AAX_SUCCESS. Null
    // texts become empty, and long ones are cut to fit.
    mQueuedAssertions.Push([&](QueuedAssertion& queued) {
      queued.file.Assign(file);
      queued.line = line;
      queued.condition.Assign(condition);
      queued.flags = flags;
    });
    return AAX_SUCCESS;
  }
  std::lock_guard<std::mutex> lock(mMutex);
  TakeInQueued();
  // A null file or condition becomes an empty string.
  RecordAssertion({file ? file : "", line, condition ? condition : "", flags});
  return AAX_SUCCESS;
}

AAX_Result HostServices::Trace(int32_t priority, const char* message)
{
  if (!RecordsAtOnce()) {
    mQueuedTraces.Push([&](QueuedTrace& queued) {
      queued.priority = priority;
      queued.message.Assign(message);
    });
    return AAX_SUCCESS;
  }
  std::lock_guard<std::mutex> lock(mMutex);
  TakeInQueued();
  RecordTrace({priority, message ? message : ""});
  return AAX_SUCCESS;
}

void HostServices::RecordAssertion(AssertionReport report) const
{
  // Echo happens as each report is recorded, so a queued report prints when the host thread takes
  // it in, not when it was made.
  if (mEcho)
    *mEcho << "drix-host: assertion: " << report.file << ":" << report.line << ": " << report.condition << "\n";
  mAssertions.push_back(std::move(report));
}

void HostServices::RecordTrace(TraceReport report) const
{
  if (mEcho) *mEcho << "drix-host: trace: " << report.message << "\n";
  mTraces.push_back(std::move(report));
}

void HostServices::TakeInQueued() const
{
  // Every queued assertion is taken before any queued trace, so the order between the two kinds is
  // not kept.
  while (mQueuedAssertions.Pop([this](const QueuedAssertion& queued) {
    RecordAssertion({queued.file.String(), queued.line, queued.condition.String(), queued.flags});
  })) {}
  while (mQueuedTraces.Pop([this](const QueuedTrace& queued) {
    RecordTrace({queued.priority, queued.message.String()});
  })) {}
}

std::vector<AssertionReport> HostServices::Assertions() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  TakeInQueued();
  return mAssertions;
}

std::vector<TraceReport> HostServices::Traces() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  TakeInQueued();
  return mTraces;
}

int64_t HostServices::DroppedReports() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  // Subtracting the total at the last Clear gives the drops since then: 7 at Clear and 9 now gives
  // 2.
  return mQueuedAssertions.Dropped() + mQueuedTraces.Dropped() - mDroppedBeforeClear;
}

void HostServices::Clear()
{
  std::lock_guard<std::mutex> lock(mMutex);
  TakeInQueued();
  mAssertions.clear();
  mTraces.clear();
  // The queues' drop counters only grow, so Clear remembers their total instead of resetting them.
  mDroppedBeforeClear = mQueuedAssertions.Dropped() + mQueuedTraces.Dropped();
}

void HostServices::EchoTo(std::ostream* stream)
{
  std::lock_guard<std::mutex> lock(mMutex);
  mEcho = stream;
}

}  // namespace drixhost

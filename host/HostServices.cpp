/*
 * Records the module's assertion failures and trace messages under one mutex, so reports from the
 * audio thread and reads from the host thread take turns. Assertions and Traces return copies made
 * under the lock. When EchoTo has set a stream, each report is also printed as it arrives.
 */
#include "host/HostServices.h"

namespace drixhost {

AAX_Result HostServices::HandleAssertFailure(const char* file, int32_t line, const char* condition, int32_t flags)
{
  // A null file or condition becomes an empty string, so neither the echo nor the stored report
  // reads through a null pointer.
  AssertionReport report{file ? file : "", line, condition ? condition : "", flags};
  std::lock_guard<std::mutex> lock(mMutex);
  // The echo is written while the lock is held, so lines reported from two threads are not mixed
  // together.
  if (mEcho) *mEcho << "drix-host: assertion: " << report.file << ":" << line << ": " << report.condition << "\n";
  mAssertions.push_back(std::move(report));
  return AAX_SUCCESS;
}

AAX_Result HostServices::Trace(int32_t priority, const char* message)
{
  TraceReport report{priority, message ? message : ""};
  std::lock_guard<std::mutex> lock(mMutex);
  if (mEcho) *mEcho << "drix-host: trace: " << report.message << "\n";
  mTraces.push_back(std::move(report));
  return AAX_SUCCESS;
}

std::vector<AssertionReport> HostServices::Assertions() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mAssertions;
}

std::vector<TraceReport> HostServices::Traces() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mTraces;
}

void HostServices::Clear()
{
  std::lock_guard<std::mutex> lock(mMutex);
  mAssertions.clear();
  mTraces.clear();
}

void HostServices::EchoTo(std::ostream* stream)
{
  std::lock_guard<std::mutex> lock(mMutex);
  mEcho = stream;
}

}  // namespace drixhost

#pragma once
// The host's assertion and trace services: it records every report; with echo on it also prints each one.

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "host/HostUnknown.h"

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
  // any thread (the module may report from its audio thread)
  AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* condition, int32_t flags) override;
  AAX_Result Trace(int32_t priority, const char* message) override;

  // host thread
  std::vector<AssertionReport> Assertions() const;
  std::vector<TraceReport> Traces() const;
  void Clear();
  // prints every later report to stream ("trace: ...", "assertion: ..."); null stops it
  void EchoTo(std::ostream* stream);

private:
  mutable std::mutex mMutex;
  std::vector<AssertionReport> mAssertions;
  std::vector<TraceReport> mTraces;
  std::ostream* mEcho = nullptr;
};

}  // namespace drixhost

#pragma once
// The host's automation delegate: it queues what the instance asks for (set requests, touch, release) until the
// host thread takes the queue and applies the set requests.

#include <mutex>
#include <string>
#include <vector>

#include "host/HostUnknown.h"

namespace drixhost {

struct AutomationRequest {
  enum class Kind { SetValue, Touch, Release };
  Kind kind = Kind::SetValue;
  std::string parameterID;
  double normalizedValue = 0.0;  // SetValue
};

class HostAutomationDelegate : public HostUnknown<AAX_IAutomationDelegate> {
public:
  // host or editor thread
  AAX_Result PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue) override;
  AAX_Result PostTouchRequest(AAX_CParamID parameterID) override;
  AAX_Result PostReleaseRequest(AAX_CParamID parameterID) override;

  // host thread: every request since the last call, in order
  std::vector<AutomationRequest> TakeRequests();

private:
  AAX_Result Post(AutomationRequest request);

  std::mutex mMutex;
  std::vector<AutomationRequest> mRequests;
};

}  // namespace drixhost

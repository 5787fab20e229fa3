#pragma once
// The host's automation delegate: it queues what the instance asks for (set requests, touch, release) until the
// host thread takes the queue and applies the set requests. A request from the host thread (the one that made
// the delegate; the editor runs there) is kept at once. A request from inside a render callback or from another
// thread goes into a queue of fixed records made at construction, without allocating or locking, and the host
// thread takes those in when it takes the requests. A request that finds that queue full, or whose identifier
// does not fit its record, is dropped, counted and refused with AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/protocol/BoundedQueue.h"
#include "host/protocol/FixedText.h"
#include "host/protocol/HostUnknown.h"
#include "host/protocol/RenderCallScope.h"

namespace drixhost {

struct AutomationRequest {
  enum class Kind { SetValue, Touch, Release };
  Kind kind = Kind::SetValue;
  std::string parameterID;
  double normalizedValue = 0.0;  // SetValue
};

class HostAutomationDelegate : public HostUnknown<AAX_IAutomationDelegate> {
public:
  // a queued request's identifier, its terminating zero included
  static constexpr size_t kParameterIDBytes = 64;
  // how many requests may wait in the queue for the host thread
  static constexpr size_t kQueuedRequests = 256;

  HostAutomationDelegate();

  // any thread, the audio thread included; see above
  AAX_Result PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue) override;
  AAX_Result PostTouchRequest(AAX_CParamID parameterID) override;
  AAX_Result PostReleaseRequest(AAX_CParamID parameterID) override;

  // host thread: every request since the last call, in order (another thread's in the order it made them, as
  // the host thread took them in)
  std::vector<AutomationRequest> TakeRequests();
  // any thread: the queued requests dropped so far
  int64_t DroppedRequests() const { return mQueued.Dropped() + mTooLong.load(std::memory_order_relaxed); }

private:
  struct QueuedRequest {
    AutomationRequest::Kind kind = AutomationRequest::Kind::SetValue;
    FixedText<kParameterIDBytes> parameterID;
    double normalizedValue = 0.0;
  };

  AAX_Result Post(AutomationRequest::Kind kind, AAX_CParamID parameterID, double normalizedValue);
  // with mMutex held
  void TakeInQueued();

  const std::thread::id mHostThread;
  BoundedQueue<QueuedRequest, kQueuedRequests> mQueued;
  std::atomic<int64_t> mTooLong{0};
  std::mutex mMutex;
  std::vector<AutomationRequest> mRequests;
};

}  // namespace drixhost

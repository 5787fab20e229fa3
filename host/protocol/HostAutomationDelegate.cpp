/*
 * Routes the instance's automation requests. A call from the host thread outside a render callback
 * appends to the request list under the mutex at once. Any other call copies the request into the
 * fixed queue for later. Queued requests are moved into the list before a direct request is added
 * and before the list is handed out, so queued requests that finished earlier come ahead of a
 * later direct one.
 */
#include "host/protocol/HostAutomationDelegate.h"

#include <cmath>
#include <cstring>

namespace drixhost {

// The constructing thread becomes the host thread that Post compares against.
HostAutomationDelegate::HostAutomationDelegate() : mHostThread(std::this_thread::get_id()) {}

AAX_Result HostAutomationDelegate::Post(AutomationRequest::Kind kind, AAX_CParamID parameterID, double normalizedValue)
{
  // The render scope check also sends the host thread's own calls made from a render callback to
  // the queue, where nothing allocates or locks.
  if (std::this_thread::get_id() != mHostThread || RenderCallScope::Inside()) {
    // a cut identifier could name another parameter ("10" cut to "1"): such a request is dropped whole
    if (strnlen(parameterID, kParameterIDBytes) >= kParameterIDBytes) {
      mTooLong.fetch_add(1, std::memory_order_relaxed);
      return AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW;
    }
    // Push calls the writer only after claiming a slot. A full queue returns false and counts the
    // drop itself, so mTooLong counts only identifiers that do not fit.
    const bool queued = mQueued.Push([&](QueuedRequest& request) {
      request.kind = kind;
      request.parameterID.Assign(parameterID);
      request.normalizedValue = normalizedValue;
    });
    return queued ? AAX_SUCCESS : AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW;
  }
  std::lock_guard<std::mutex> lock(mMutex);
  // Taking in the queued requests first keeps them ahead of this one in the list.
  TakeInQueued();
  mRequests.push_back({kind, parameterID, normalizedValue});
  return AAX_SUCCESS;
}

AAX_Result HostAutomationDelegate::PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue)
{
  if (!parameterID) return AAX_ERROR_NULL_ARGUMENT;
  if (!std::isfinite(normalizedValue)) return AAX_ERROR_INVALID_ARGUMENT;
  return Post(AutomationRequest::Kind::SetValue, parameterID, normalizedValue);
}

AAX_Result HostAutomationDelegate::PostTouchRequest(AAX_CParamID parameterID)
{
  if (!parameterID) return AAX_ERROR_NULL_ARGUMENT;
  return Post(AutomationRequest::Kind::Touch, parameterID, 0.0);
}

AAX_Result HostAutomationDelegate::PostReleaseRequest(AAX_CParamID parameterID)
{
  if (!parameterID) return AAX_ERROR_NULL_ARGUMENT;
  return Post(AutomationRequest::Kind::Release, parameterID, 0.0);
}

void HostAutomationDelegate::TakeInQueued()
{
  // Pops until the oldest slot is empty or still being written; a request still being written
  // waits for the next call.
  while (mQueued.Pop([this](const QueuedRequest& queued) {
    mRequests.push_back({queued.kind, queued.parameterID.String(), queued.normalizedValue});
  })) {}
}

std::vector<AutomationRequest> HostAutomationDelegate::TakeRequests()
{
  std::lock_guard<std::mutex> lock(mMutex);
  TakeInQueued();
  std::vector<AutomationRequest> taken;
  // Swapping hands out every request and leaves mRequests empty for the next round.
  taken.swap(mRequests);
  return taken;
}

}  // namespace drixhost

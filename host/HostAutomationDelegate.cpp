/*
 * Collects automation requests that may be posted from any thread and hands them over as one
 * batch. Each Post call checks its arguments, then appends to a vector under the mutex.
 * TakeRequests swaps that vector out under the same mutex, so every request is handed over exactly
 * once, in the order it was posted.
 */
#include "host/HostAutomationDelegate.h"

#include <cmath>

namespace drixhost {

AAX_Result HostAutomationDelegate::Post(AutomationRequest request)
{
  std::lock_guard<std::mutex> lock(mMutex);
  mRequests.push_back(std::move(request));
  return AAX_SUCCESS;
}

AAX_Result HostAutomationDelegate::PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue)
{
  if (!parameterID) return AAX_ERROR_NULL_ARGUMENT;
  // NaN and infinite values are refused before anything is queued; the value's range is not
  // checked here.
  if (!std::isfinite(normalizedValue)) return AAX_ERROR_INVALID_ARGUMENT;
  return Post({AutomationRequest::Kind::SetValue, parameterID, normalizedValue});
}

AAX_Result HostAutomationDelegate::PostTouchRequest(AAX_CParamID parameterID)
{
  if (!parameterID) return AAX_ERROR_NULL_ARGUMENT;
  return Post({AutomationRequest::Kind::Touch, parameterID, 0.0});
}

AAX_Result HostAutomationDelegate::PostReleaseRequest(AAX_CParamID parameterID)
{
  if (!parameterID) return AAX_ERROR_NULL_ARGUMENT;
  return Post({AutomationRequest::Kind::Release, parameterID, 0.0});
}

std::vector<AutomationRequest> HostAutomationDelegate::TakeRequests()
{
  std::lock_guard<std::mutex> lock(mMutex);
  std::vector<AutomationRequest> taken;
  // After the swap the member is empty, so posts that arrive later go into the next batch.
  taken.swap(mRequests);
  return taken;
}

}  // namespace drixhost

/*
 * Answers the instance's queries with the sample rate and stem formats fixed at construction. The
 * reported latency is kept in one atomic that any thread may set or read.
 */
#include "host/protocol/HostController.h"

namespace drixhost {

AAX_Result HostController::GetSampleRate(float* sampleRate)
{
  if (!sampleRate) return AAX_ERROR_NULL_ARGUMENT;
  *sampleRate = mSampleRate;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetInputStemFormat(int32_t* stemFormat)
{
  if (!stemFormat) return AAX_ERROR_NULL_ARGUMENT;
  *stemFormat = mInputStemFormat;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetOutputStemFormat(int32_t* stemFormat)
{
  if (!stemFormat) return AAX_ERROR_NULL_ARGUMENT;
  *stemFormat = mOutputStemFormat;
  return AAX_SUCCESS;
}

AAX_Result HostController::SetSignalLatency(int32_t samples)
{
  // Reports from 0 to 1048576 samples are stored; a negative or larger report is refused and the
  // previous latency stays.
  if (samples < 0 || samples > kMaxLatency) return AAX_ERROR_INVALID_ARGUMENT;
  mLatency.store(samples, std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAX_Result HostController::GetSignalLatency(int32_t* samples)
{
  if (!samples) return AAX_ERROR_NULL_ARGUMENT;
  *samples = Latency();
  return AAX_SUCCESS;
}

}  // namespace drixhost

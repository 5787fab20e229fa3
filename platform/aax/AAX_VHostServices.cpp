/*
 * Keeps the host's services in one process-wide atomic pointer, so that assertion and trace
 * reports from any thread reach the host while services are installed, and return AAX_SUCCESS
 * otherwise.
 */
#include "platform/aax/AAX_VHostServices.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<AAX_IHostServices*> gHostServices{nullptr};
}  // namespace

void AAX_VHostServices::Set(AAX_IHostServices* hostServices)
{
  // The new reference is taken before the swap and the old one is dropped after it, so setting the
  // same services again never lets their count fall to zero in between.
  if (hostServices) hostServices->AddRef();
  AAX_IHostServices* previous = gHostServices.exchange(hostServices, std::memory_order_acq_rel);
  if (previous) previous->Release();
}

bool AAX_VHostServices::IsSet() { return gHostServices.load(std::memory_order_acquire) != nullptr; }

AAX_Result AAX_VHostServices::HandleAssertFailure(const char* file, int32_t line, const char* condition, int32_t flags)
{
  AAX_IHostServices* services = gHostServices.load(std::memory_order_acquire);
  if (!services) return AAX_SUCCESS;
  return services->HandleAssertFailure(file, line, condition, flags);
}

AAX_Result AAX_VHostServices::Trace(int32_t priority, const char* format, ...)
{
  AAX_IHostServices* services = gHostServices.load(std::memory_order_acquire);
  if (!services) return AAX_SUCCESS;
  char text[1024];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts longer text at 1023 characters and ends it with a terminator.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return services->Trace(priority, text);
}

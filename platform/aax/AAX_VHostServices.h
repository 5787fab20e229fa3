#pragma once
// The plug-in side's access to the host's assertion and trace services. The module holds the host's services
// from ACFStartup to ACFShutdown; outside that time, or when the host gave none, every report goes nowhere.

#include "platform/aax/AAX_HostInterfaces.h"

class AAX_VHostServices {
public:
  // host thread, from ACFStartup and ACFShutdown: holds (with a reference) or drops the host's services.
  static void Set(AAX_IHostServices* hostServices);
  static void Clear() { Set(nullptr); }
  static bool IsSet();

  // any thread; a report, never an abort. Returns the host's result, or AAX_SUCCESS when no services are held.
  static AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* condition,
                                        int32_t flags = AAX_eAssertFlags_Log);
  // any thread; printf-style text, cut at 1023 characters. Formats on the stack; allocates nothing.
  static AAX_Result Trace(int32_t priority, const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// Reports a failed condition to the host's assertion service and carries on.
#define AAX_ASSERT(condition)                                                                       \
  do {                                                                                              \
    if (!(condition)) {                                                                             \
      AAX_VHostServices::HandleAssertFailure(__FILE__, __LINE__, #condition, AAX_eAssertFlags_Log); \
    }                                                                                               \
  } while (false)

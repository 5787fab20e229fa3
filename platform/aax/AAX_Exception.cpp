/*
 * Builds ResultError's message once, at construction, into its fixed buffer from AAX_ResultName.
 */
#include "platform/aax/AAX_Exception.h"

#include <cstdio>
#include <cstring>

namespace AAX {
namespace Exception {

ResultError::ResultError(AAX_Result result) : mResult(result)
{
  const char* name = AAX_ResultName(result);
  // Names that do not identify a single code get the number appended; snprintf truncates to fit
  // the buffer.
  if (std::strcmp(name, "AAX_RESULT_UNKNOWN") == 0 || std::strcmp(name, "AAX_RESULT_PLUGIN_DEFINED") == 0) {
    std::snprintf(mText, sizeof mText, "%s (%d)", name, static_cast<int>(result));
  } else {
    std::snprintf(mText, sizeof mText, "%s", name);
  }
}

}  // namespace Exception
}  // namespace AAX

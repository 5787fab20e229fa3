/*
 * Runs a plug-in's description function over a collection that wraps the host's, and turns each
 * failure into a traced result code so that no exception reaches the host.
 */
#include "platform/aax/AAX_Registration.h"

#include <exception>

#include "platform/aax/AAX_Exception.h"
#include "platform/aax/AAX_VHostServices.h"

namespace {
constexpr const char* kCaught = "AAXRegisterPlugin exception caught: %s";
}  // namespace

AAX_Result AAX_RegisterPlugin(AAX_IHostCollection* hostCollection, AAX_DescribeFunction describe) noexcept
{
  if (!describe) return AAX_ERROR_NULL_ARGUMENT;
  try {
    // The inner handlers trace; the outer try is there only for a trace that throws.
    try {
      AAX_VCollection collection(hostCollection);
      const AAX_Result result = describe(collection);
      // A failed result takes the same trace-and-return path as a ResultError thrown inside
      // describe.
      if (result != AAX_SUCCESS) throw AAX::Exception::ResultError(result);
      return AAX_SUCCESS;
    } catch (const AAX::Exception::ResultError& error) {
      AAX_VHostServices::Trace(AAX_eTracePriority_High, kCaught, error.what());
      return error.Result() != AAX_SUCCESS ? error.Result() : AAX_ERROR_UNKNOWN_EXCEPTION;
    } catch (const std::exception& error) {
      AAX_VHostServices::Trace(AAX_eTracePriority_High, kCaught, error.what());
      return AAX_ERROR_UNKNOWN_EXCEPTION;
    } catch (...) {
      AAX_VHostServices::Trace(AAX_eTracePriority_High, kCaught, "unknown");
      return AAX_ERROR_UNKNOWN_EXCEPTION;
    }
  } catch (...) {
    // the trace itself failed
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}

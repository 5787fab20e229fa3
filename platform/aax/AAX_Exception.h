#pragma once
// The exception that carries a failed result code through the plug-in side (AAX_CheckedResult throws it; the
// registration turns it back into a result for the host). It never crosses the module boundary.

#include <exception>

#include "platform/aax/AAX_Errors.h"

namespace AAX {
namespace Exception {

class ResultError : public std::exception {
public:
  explicit ResultError(AAX_Result result);

  AAX_Result Result() const noexcept { return mResult; }
  // The code's name, with the number added for a code without a name: "AAX_ERROR_NULL_OBJECT",
  // "AAX_RESULT_UNKNOWN (-20003)".
  const char* what() const noexcept override { return mText; }

private:
  AAX_Result mResult;
  char mText[64];  // fixed, so that copying the exception cannot throw
};

}  // namespace Exception
}  // namespace AAX

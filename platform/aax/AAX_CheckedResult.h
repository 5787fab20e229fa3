#pragma once
// A result that must be success. Constructing or assigning a failed code traces
// "AAX_CheckedResult - throwing <name>" to the host and throws AAX::Exception::ResultError with the code:
//   AAX_CheckedResult err;
//   err = component.AddAudioIn(0);   // throws on failure

#include "platform/aax/AAX_Errors.h"

class AAX_CheckedResult {
public:
  AAX_CheckedResult() = default;
  AAX_CheckedResult(AAX_Result result) { Check(result); }  // NOLINT: converting on purpose
  AAX_CheckedResult& operator=(AAX_Result result)
  {
    Check(result);
    return *this;
  }

  AAX_Result Result() const { return mResult; }
  operator AAX_Result() const { return mResult; }  // NOLINT

private:
  void Check(AAX_Result result);
  AAX_Result mResult = AAX_SUCCESS;
};

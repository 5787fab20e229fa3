/*
 * Backs AAX_CheckedResult: success returns, and any other code is traced by name and then thrown
 * as ResultError.
 */
#include "platform/aax/AAX_CheckedResult.h"

#include "platform/aax/AAX_Exception.h"
#include "platform/aax/AAX_VHostServices.h"

void AAX_CheckedResult::Check(AAX_Result result)
{
  if (result == AAX_SUCCESS) return;
  AAX_VHostServices::Trace(AAX_eTracePriority_Normal, "AAX_CheckedResult - throwing %s", AAX_ResultName(result));
  throw AAX::Exception::ResultError(result);
}

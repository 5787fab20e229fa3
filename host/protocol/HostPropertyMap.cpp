/*
 * Keeps properties as (id, value) pairs in the order added, repeats included.
 */
#include "host/protocol/HostPropertyMap.h"

namespace drixhost {

AAX_Result HostPropertyMap::AddProperty(int32_t propertyID, AAX_CPropertyValue value)
{
  mProperties.push_back({propertyID, value});
  return AAX_SUCCESS;
}

AAX_Result HostPropertyMap::GetProperty(int32_t propertyID, AAX_CPropertyValue* value)
{
  if (!value) return AAX_ERROR_NULL_ARGUMENT;
  // Searching from the end lets the last value added under an id win: after adding id 5 with 1 and
  // then with 2, GetProperty returns 2.
  for (auto it = mProperties.rbegin(); it != mProperties.rend(); ++it) {
    if (it->id == propertyID) {
      *value = it->value;
      return AAX_SUCCESS;
    }
  }
  return AAX_ERROR_INVALID_ARGUMENT;
}

}  // namespace drixhost

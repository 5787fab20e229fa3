/*
 * Forwards property writes and reads to the host's property map; a read needs a place for the
 * value and answers AAX_ERROR_NULL_ARGUMENT without one.
 */
#include "platform/aax/AAX_VPropertyMap.h"

AAX_Result AAX_VPropertyMap::AddProperty(int32_t propertyID, AAX_CPropertyValue value)
{
  if (!mHost) return AAX_ERROR_NULL_OBJECT;
  return mHost->AddProperty(propertyID, value);
}

AAX_Result AAX_VPropertyMap::GetProperty(int32_t propertyID, AAX_CPropertyValue* value) const
{
  if (!mHost) return AAX_ERROR_NULL_OBJECT;
  if (!value) return AAX_ERROR_NULL_ARGUMENT;
  return mHost->GetProperty(propertyID, value);
}

/*
 * Keeps owned parameters in a vector alongside a map from identifier to vector index. Every change
 * extends or rebuilds both together, so each map value is the parameter's current position.
 */
#include "platform/aax/AAX_CParameterManager.h"

#include <string_view>

AAX_Result AAX_CParameterManager::AddParameter(std::unique_ptr<AAX_IParameter> parameter)
{
  if (!parameter) return AAX_ERROR_NULL_ARGUMENT;
  std::string identifier = parameter->Identifier();
  // On a duplicate, the unique_ptr deletes the new parameter when this returns.
  if (mIndexByID.count(identifier) != 0) return AAX_ERROR_DUPLICATE_ID;
  parameter->SetAutomationDelegate(mAutomation);
  // The index is taken before push_back, so the first parameter gets 0.
  mIndexByID.emplace(std::move(identifier), NumParameters());
  mParameters.push_back(std::move(parameter));
  return AAX_SUCCESS;
}

AAX_Result AAX_CParameterManager::RemoveParameterByID(const char* identifier)
{
  const int32_t index = GetParameterIndex(identifier);
  if (index < 0) return AAX_ERROR_INVALID_PARAMETER_ID;
  mParameters.erase(mParameters.begin() + index);
  // Erasing shifts every later parameter down one place, so the whole map is rebuilt.
  mIndexByID.clear();
  for (int32_t i = 0; i < NumParameters(); ++i) mIndexByID.emplace(mParameters[i]->Identifier(), i);
  return AAX_SUCCESS;
}

void AAX_CParameterManager::RemoveAllParameters()
{
  mParameters.clear();
  mIndexByID.clear();
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(const char* identifier) const
{
  // An unknown identifier gives -1, which GetParameter turns into null.
  return GetParameter(GetParameterIndex(identifier));
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const
{
  if (index < 0 || index >= NumParameters()) return nullptr;
  return mParameters[static_cast<size_t>(index)].get();
}

int32_t AAX_CParameterManager::GetParameterIndex(const char* identifier) const
{
  if (!identifier) return -1;
  const auto found = mIndexByID.find(std::string_view(identifier));
  return found == mIndexByID.end() ? -1 : found->second;
}

void AAX_CParameterManager::SetAutomationDelegate(AAX_IAutomationDelegate* automation)
{
  // Stored so that AddParameter can hand the delegate to parameters added later.
  mAutomation = automation;
  for (const auto& parameter : mParameters) parameter->SetAutomationDelegate(automation);
}

#pragma once
// The host parameters of one effect, in the order added, with lookup by identifier. Parameters are added while
// the effect is set up (constructor or EffectInit) and live as long as the manager.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/aax/AAX_IParameter.h"

class AAX_CParameterManager {
public:
  AAX_CParameterManager() = default;
  AAX_CParameterManager(const AAX_CParameterManager&) = delete;
  AAX_CParameterManager& operator=(const AAX_CParameterManager&) = delete;

  // host thread, while the effect is set up. Takes ownership in every case. AAX_ERROR_NULL_ARGUMENT for none,
  // AAX_ERROR_DUPLICATE_ID when a parameter with the same identifier exists (the new one is then deleted).
  // The new parameter takes the manager's automation delegate.
  AAX_Result AddParameter(std::unique_ptr<AAX_IParameter> parameter);
  AAX_Result AddParameter(AAX_IParameter* parameter)
  {
    return AddParameter(std::unique_ptr<AAX_IParameter>(parameter));
  }
  AAX_Result RemoveParameterByID(const char* identifier);
  void RemoveAllParameters();

  // any thread, once the effect is set up
  int32_t NumParameters() const { return static_cast<int32_t>(mParameters.size()); }
  // null for an unknown (or null) identifier, or an index outside 0 .. NumParameters() - 1
  AAX_IParameter* GetParameterByID(const char* identifier) const;
  AAX_IParameter* GetParameter(int32_t index) const;
  // -1 for an unknown identifier
  int32_t GetParameterIndex(const char* identifier) const;

  // host thread (initialisation): hands the delegate (or null) to every parameter, present and to come
  void SetAutomationDelegate(AAX_IAutomationDelegate* automation);

private:
  std::vector<std::unique_ptr<AAX_IParameter>> mParameters;
  std::map<std::string, int32_t, std::less<>> mIndexByID;
  AAX_IAutomationDelegate* mAutomation = nullptr;
};

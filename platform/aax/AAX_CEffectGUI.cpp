/*
 * Holds one reference each on the effect and the view container from Initialize until
 * Uninitialize, which the destructor also runs.
 */
#include "platform/aax/AAX_CEffectGUI.h"

AAX_CEffectGUI::~AAX_CEffectGUI() { Uninitialize(); }

AAX_Result AAX_CEffectGUI::QueryInterface(AAX_CInterfaceID interfaceID, void** object)
{
  if (!object) return AAX_ERROR_NULL_ARGUMENT;
  if (interfaceID == IACFUnknown::kInterfaceID || interfaceID == AAX_IEffectGUI::kInterfaceID) {
    *object = static_cast<AAX_IEffectGUI*>(this);
    AddRef();
    return AAX_SUCCESS;
  }
  *object = nullptr;
  return AAX_ERROR_UNKNOWN_INTERFACE;
}

AAX_Result AAX_CEffectGUI::Initialize(AAX_IEffectParameters* effect, AAX_IViewContainer* container)
{
  if (!effect) return AAX_ERROR_NULL_ARGUMENT;
  // A repeat Initialize is refused before any AddRef, which keeps the references balanced.
  if (mEffect) return AAX_ERROR_ALREADY_INITIALIZED;
  effect->AddRef();
  if (container) container->AddRef();
  mEffect = effect;
  mContainer = container;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
  // Both pointers are cleared, so a second call releases nothing.
  if (mContainer) mContainer->Release();
  if (mEffect) mEffect->Release();
  mContainer = nullptr;
  mEffect = nullptr;
  return AAX_SUCCESS;
}

#pragma once
// The plug-in side's base of one instance's editor: reference counting, the effect and view container kept from
// Initialize, and defaults for the view operations (no view: AAX_ERROR_UNIMPLEMENTED). The editor layer
// derives from it and overrides the view operations.

#include "platform/aax/AAX_PluginInterfaces.h"
#include "platform/aax/CACFUnknown.h"

class AAX_CEffectGUI : public AAX_IEffectGUI, public CACFUnknown {
public:
  AAX_CEffectGUI() = default;
  ~AAX_CEffectGUI() override;

  // IACFUnknown; any thread
  AAX_Result QueryInterface(AAX_CInterfaceID interfaceID, void** object) override;
  uint32_t AddRef() override { return InternalAddRef(); }
  uint32_t Release() override { return InternalRelease(); }

  // host (user-interface) thread, every operation
  AAX_Result Initialize(AAX_IEffectParameters* effect, AAX_IViewContainer* container) override;
  AAX_Result Uninitialize() override;
  AAX_Result CreateView(void* /*parentWindow*/) override { return AAX_ERROR_UNIMPLEMENTED; }
  AAX_Result DeleteView() override { return AAX_SUCCESS; }
  AAX_Result GetViewSize(int32_t* /*width*/, int32_t* /*height*/) override { return AAX_ERROR_NOT_INITIALIZED; }
  AAX_Result TimerWakeup() override { return AAX_SUCCESS; }
  AAX_Result ParameterUpdated(AAX_CParamID /*parameterID*/) override { return AAX_SUCCESS; }
  AAX_Result GetSnapshot(uint8_t* /*pixels*/, int32_t /*capacity*/, int32_t* /*width*/, int32_t* /*height*/,
                         int32_t* /*stride*/) override
  {
    return AAX_ERROR_UNIMPLEMENTED;
  }

  // null before Initialize and after Uninitialize
  AAX_IEffectParameters* EffectParameters() const { return mEffect; }
  AAX_IViewContainer* ViewContainer() const { return mContainer; }

private:
  AAX_IEffectParameters* mEffect = nullptr;
  AAX_IViewContainer* mContainer = nullptr;
};

#pragma once
// The framework's editor object for the host protocol: it opens and closes the plug-in's editor through the
// editor delegate of the instance it was initialised with, pumps the editor's run loop on the host's timer
// wake-ups and copies the drawn surface for snapshots. Value traffic needs nothing here: the processor-to-editor
// queue carries values, and controls reach the host through the instance's own set/touch/release path.

#include <cstdint>

#include "platform/aax/AAX_CEffectGUI.h"
#include "platform/aax/AAX_HostInterfaces.h"

namespace iplug::igraphics {
class IGEditorDelegate;
}

class AAX_CEffectGUI_IPLUG : public AAX_CEffectGUI {
public:
  // The create procedure registered under the editor's procedure id: a new editor object, no reference taken.
  static IACFUnknown* AAX_CALLBACK Create();

  AAX_CEffectGUI_IPLUG() = default;
  // closes a view that is still open
  ~AAX_CEffectGUI_IPLUG() override;

  // host (user-interface) thread, every operation below
  AAX_Result Initialize(AAX_IEffectParameters* effect, AAX_IViewContainer* container) override;
  AAX_Result Uninitialize() override;
  // parentWindow: the host window's id for a child window, or null for an offscreen editor
  AAX_Result CreateView(void* parentWindow) override;
  AAX_Result DeleteView() override;
  // the open view's size in pixels (points × draw scale)
  AAX_Result GetViewSize(int32_t* width, int32_t* height) override;
  AAX_Result TimerWakeup() override;
  AAX_Result ParameterUpdated(AAX_CParamID parameterID) override;
  AAX_Result GetSnapshot(uint8_t* pixels, int32_t capacity, int32_t* width, int32_t* height,
                         int32_t* stride) override;

private:
  iplug::igraphics::IGEditorDelegate* mDelegate = nullptr;
  bool mViewOpen = false;
};

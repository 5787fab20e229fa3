#pragma once
// The framework's editor object for the host protocol: it opens and closes the plug-in's editor through the
// editor delegate of the instance it was initialised with, pumps the editor's run loop on the host's timer
// wake-ups and copies the drawn surface for snapshots. While its view is open it stands for the host's view
// towards the plug-in base: presses go to the view container's mouse-down hook first, with the modifier keys
// that the container reports added to the editor's, and a resize of the editor resizes the host's window. Value
// traffic needs nothing here: the processor-to-editor queue carries values to the controls, and controls reach
// the host through the instance's own set/touch/release path.

#include <cstdint>

#include "platform/aax/AAX_CEffectGUI.h"
#include "platform/aax/AAX_HostInterfaces.h"
#include "platform/iplug/IEditorHostView.h"

namespace iplug {
class IPluginBase;
}  // namespace iplug

class AAX_CEffectGUI_IPLUG : public AAX_CEffectGUI, private iplug::IEditorHostView {
public:
  // The create procedure registered under the editor's procedure id: a new editor object with no reference
  // taken, or null when none could be made.
  static IACFUnknown* AAX_CALLBACK Create();

  AAX_CEffectGUI_IPLUG() = default;
  // closes a view that is still open
  ~AAX_CEffectGUI_IPLUG() override;

  // host (user-interface) thread, every operation below.
  // AAX_ERROR_INVALID_ARGUMENT when effect is no instance of this framework.
  AAX_Result Initialize(AAX_IEffectParameters* effect, AAX_IViewContainer* container) override;
  AAX_Result Uninitialize() override;
  // parentWindow: the host window's X11 id for a child window, or null for an offscreen editor.
  // AAX_ERROR_UNIMPLEMENTED for a plug-in without an editor; a second call while open changes nothing.
  AAX_Result CreateView(void* parentWindow) override;
  AAX_Result DeleteView() override;
  // the open view's drawing surface in pixels (points x draw scale x display scale)
  AAX_Result GetViewSize(int32_t* width, int32_t* height) override;
  // the calling thread's timers: the framework's 20 ms timer and the editor's redraw (with its window events)
  AAX_Result TimerWakeup() override;
  AAX_Result ParameterUpdated(AAX_CParamID parameterID) override;
  // draws what is pending, then copies the surface
  AAX_Result GetSnapshot(uint8_t* pixels, int32_t capacity, int32_t* width, int32_t* height, int32_t* stride) override;

  bool ViewIsOpen() const { return mViewOpen; }

private:
  // iplug::IEditorHostView; editor thread
  bool ParamMouseDown(int paramIdx, unsigned modifiers) override;
  void EditorResized() override;

  iplug::IPluginBase* mPlugin = nullptr;
  bool mViewOpen = false;
};

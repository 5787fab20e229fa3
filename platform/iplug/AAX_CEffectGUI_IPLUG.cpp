#include "platform/iplug/AAX_CEffectGUI_IPLUG.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "platform/aax/AAX_Boundary.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IGraphicsCairo.h"
#include "platform/iplug/IPluginBase.h"
#include "platform/iplug/Timer.h"

using iplug::igraphics::IGraphics;
using iplug::igraphics::IGraphicsCairo;

IACFUnknown* AAX_CALLBACK AAX_CEffectGUI_IPLUG::Create()
{
  // no exception may reach the host: a failed allocation is a null object
  return static_cast<AAX_IEffectGUI*>(new (std::nothrow) AAX_CEffectGUI_IPLUG());
}

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG() { Uninitialize(); }

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(AAX_IEffectParameters* effect, AAX_IViewContainer* container)
{
  if (!effect) return AAX_ERROR_NULL_ARGUMENT;
  if (EffectParameters()) return AAX_ERROR_ALREADY_INITIALIZED;
  // the instance behind the host's interface is one object of the framework: its plug-in base is its delegate
  iplug::IPluginBase* plugin = dynamic_cast<iplug::IPluginBase*>(effect);
  if (!plugin) return AAX_ERROR_INVALID_ARGUMENT;
  const AAX_Result result = AAX_CEffectGUI::Initialize(effect, container);
  if (result == AAX_SUCCESS) mPlugin = plugin;
  return result;
}

AAX_Result AAX_CEffectGUI_IPLUG::Uninitialize()
{
  DeleteView();
  mPlugin = nullptr;
  return AAX_CEffectGUI::Uninitialize();
}

AAX_Result AAX_CEffectGUI_IPLUG::CreateView(void* parentWindow)
{
  if (!mPlugin) return AAX_ERROR_NOT_INITIALIZED;
  if (!mPlugin->HasEditor()) return AAX_ERROR_UNIMPLEMENTED;
  if (mViewOpen) return AAX_SUCCESS;
  try {
    mPlugin->SetEditorHostView(this);
    mPlugin->OpenWindow(parentWindow);
    IGraphics* ui = mPlugin->GetUI();
    if (!ui) {
      mPlugin->SetEditorHostView(nullptr);
      return AAX_ERROR_UNIMPLEMENTED;
    }
    mViewOpen = true;
    float displayScale = 1.f;
    if (!parentWindow && ViewContainer() && ViewContainer()->GetDisplayScale(&displayScale) == AAX_SUCCESS &&
        std::isfinite(displayScale) && displayScale > 0.f)
      ui->SetScreenScale(displayScale);
    return AAX_SUCCESS;
  } catch (...) {
    // a failed allocation or window: no view, and nothing half-open left behind
    mPlugin->CloseWindow();
    mPlugin->SetEditorHostView(nullptr);
    mViewOpen = false;
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}

AAX_Result AAX_CEffectGUI_IPLUG::DeleteView()
{
  if (!mViewOpen) return AAX_SUCCESS;
  mViewOpen = false;
  mPlugin->CloseWindow();
  mPlugin->SetEditorHostView(nullptr);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(int32_t* width, int32_t* height)
{
  if (!width || !height) return AAX_ERROR_NULL_ARGUMENT;
  const IGraphics* ui = mViewOpen ? mPlugin->GetUI() : nullptr;
  if (!ui) return AAX_ERROR_NOT_INITIALIZED;
  *width = ui->PixelWidth();
  *height = ui->PixelHeight();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::TimerWakeup()
{
  // the editor's redraw runs in here; whatever it throws stays on this side
  return AAX::Guarded([] {
    iplug::RunLoop::Current().Pump();
    return AAX_Result{AAX_SUCCESS};
  });
}

AAX_Result AAX_CEffectGUI_IPLUG::ParameterUpdated(AAX_CParamID /*parameterID*/)
{
  return AAX_SUCCESS;  // the processor-to-editor queue already carries the value to the controls
}

AAX_Result AAX_CEffectGUI_IPLUG::GetSnapshot(uint8_t* pixels, int32_t capacity, int32_t* width, int32_t* height,
                                             int32_t* stride)
{
  if (!width || !height || !stride) return AAX_ERROR_NULL_ARGUMENT;
  auto* ui = mViewOpen ? dynamic_cast<IGraphicsCairo*>(mPlugin->GetUI()) : nullptr;
  if (!ui || !ui->GetSurface()) return AAX_ERROR_NOT_INITIALIZED;
  ui->DrawDirty();
  cairo_surface_t* surface = ui->GetSurface();
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int sourceStride = cairo_image_surface_get_stride(surface);
  const unsigned char* source = cairo_image_surface_get_data(surface);
  if (!source) return AAX_ERROR_NOT_INITIALIZED;
  const int32_t rowBytes = w * 4;  // ARGB32: premultiplied, native byte order, as the protocol asks
  *width = w;
  *height = h;
  *stride = rowBytes;
  if (!pixels) return AAX_SUCCESS;
  if (capacity < 0 || static_cast<int64_t>(rowBytes) * h > capacity) return AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW;
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels + static_cast<size_t>(y) * rowBytes, source + static_cast<size_t>(y) * sourceStride,
                static_cast<size_t>(rowBytes));
  return AAX_SUCCESS;
}

bool AAX_CEffectGUI_IPLUG::ParamMouseDown(int paramIdx, unsigned modifiers)
{
  AAX_IViewContainer* container = ViewContainer();
  if (!container || paramIdx < 0) return false;
  const std::string id = std::to_string(paramIdx + 1);  // a host parameter's identifier: its index plus one
  // the host's view may know of keys that the editor's event does not carry
  uint32_t hostModifiers = 0;
  if (container->GetModifiers(&hostModifiers) == AAX_SUCCESS) modifiers |= hostModifiers;
  int32_t handled = 0;
  return container->HandleParameterMouseDown(id.c_str(), modifiers, &handled) == AAX_SUCCESS && handled != 0;
}

void AAX_CEffectGUI_IPLUG::EditorResized()
{
  AAX_IViewContainer* container = ViewContainer();
  const IGraphics* ui = mPlugin ? mPlugin->GetUI() : nullptr;
  if (container && ui) container->SetViewSize(ui->PixelWidth(), ui->PixelHeight());
}

#include <benchmark/benchmark.h>

#include "editor/MakeEditorGraphics.h"
#include "platform/igraphics/IGraphicsLinux.h"
#include "platform/iplug/Timer.h"
#include "tests/igraphics/TestDelegate.h"

using namespace iplug::igraphics;

namespace {

// The plug-in's editor, open offscreen at the given draw scale and drawn once.
struct OpenEditor {
  explicit OpenEditor(float scale)
  {
    dlg.mMakeGraphicsFunc = MakeGraphicsFunction(dlg);
    dlg.mLayoutFunc = LayoutFunction();
    dlg.OpenWindow(nullptr);
    UI().Resize(kEditorWidth, kEditorHeight, scale);
    UI().DrawDirty();
  }
  IGraphicsLinux& UI() { return *static_cast<IGraphicsLinux*>(dlg.GetUI()); }
  drixtest::TestDelegate dlg;
};

void BM_FullRedraw(benchmark::State& state)
{
  OpenEditor editor(static_cast<float>(state.range(0)) / 100.f);
  for (auto _ : state) {
    editor.UI().SetAllControlsDirty();
    benchmark::DoNotOptimize(editor.UI().DrawDirty());
  }
  state.counters["pixels"] = editor.UI().PixelWidth() * editor.UI().PixelHeight();
}
BENCHMARK(BM_FullRedraw)->Arg(100)->Arg(200)->ArgName("scale_percent")->Unit(benchmark::kMicrosecond);

// A redraw tick when nothing changed: no frame at all.
void BM_IdleTick(benchmark::State& state)
{
  OpenEditor editor(2.f);
  for (auto _ : state) editor.UI().OnRedrawTimer();
  if (editor.UI().FramesDrawn() != 1) state.SkipWithError("an idle tick drew a frame");
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kNanosecond);

// A tick with the needle moving, as while audio is compressed: only the needle's rectangle is drawn.
void BM_MeterTick(benchmark::State& state)
{
  OpenEditor editor(2.f);
  double v = 0.0;
  for (auto _ : state) {
    v = v > 0.9 ? 0.0 : v + 1.0 / 60.0;
    editor.dlg.SendParameterValueFromDelegate(kMeter, v, false);
    editor.UI().OnRedrawTimer();
  }
  state.counters["controls_drawn"] = editor.UI().LastFrameControlsDrawn();
}
BENCHMARK(BM_MeterTick)->Unit(benchmark::kMicrosecond);

// Opening the view: a new graphics object, the images decoded, the layout and the first frame.
void BM_OpenAndDraw(benchmark::State& state)
{
  drixtest::TestDelegate dlg;
  dlg.mMakeGraphicsFunc = MakeGraphicsFunction(dlg);
  dlg.mLayoutFunc = LayoutFunction();
  for (auto _ : state) {
    dlg.OpenWindow(nullptr);
    dlg.GetUI()->DrawDirty();
    dlg.CloseWindow();
  }
}
BENCHMARK(BM_OpenAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

#pragma once
// The editor side of the plug-in base: it makes the graphics object through the make-graphics function object
// when the host opens the view, lays it out through the layout function object, keeps the editor's size and
// scale while the view is closed, writes and reads them for the state record, and hands parameter values to
// the controls bound to them.

#include <functional>
#include <memory>

#include "platform/iplug/IByteChunk.h"
#include "platform/iplug/IEditorDelegate.h"

namespace iplug::igraphics {

class IGraphics;

class IGEditorDelegate : public IEditorDelegate {
public:
  explicit IGEditorDelegate(int nParams);
  // destroys an editor that is still open
  ~IGEditorDelegate() override;

  // host UI thread. Makes the graphics object when none exists (an empty make-graphics function object means
  // no editor), applies the kept width, height and scale when all three are nonzero, then opens the window:
  // a child of pParent, or offscreen when it is null. Returns the platform's view (nullptr offscreen).
  void* OpenWindow(void* pParent);
  // host UI thread; keeps the editor's width, height and draw scale, then destroys the graphics object
  void CloseWindow();
  IGraphics* GetUI() const { return mGraphics.get(); }

  // editor thread; the graphics object calls it once its window is set up
  void LayoutUI(IGraphics* graphics);
  // host or editor thread; every control bound to a parameter shows that parameter's current value
  void SendCurrentParamValuesFromDelegate();

  // The values kept while no editor is open: 0, 0, 0.0 until an editor has been open or a record was loaded.
  int GetKeptEditorWidth() const { return mKeptWidth; }
  int GetKeptEditorHeight() const { return mKeptHeight; }
  float GetKeptEditorScale() const { return mKeptScale; }

  // host thread; appends width (int32), height (int32) and scale (float32) of the open editor, or the kept
  // values. True when all three were appended.
  bool SerializeEditorState(IByteChunk& chunk) const;
  // host thread; reads the three fields from startPos (each 0 where the data runs out; a scale that is not a
  // number counts as 0). With no editor open they become the kept values; an open editor is resized to them
  // (within the limits) when all three are nonzero. Returns startPos + 12, or -1.
  int UnserializeEditorState(const IByteChunk& chunk, int startPos);

  // timer or host thread; sets every control bound to paramIdx (a plain value goes through the parameter's
  // normalisation, which clamps it to 0..1). Nothing while no editor is open; the parameter is not changed.
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;

  std::function<IGraphics*()> mMakeGraphicsFunc;
  std::function<void(IGraphics*)> mLayoutFunc;

private:
  std::unique_ptr<IGraphics> mGraphics;
  int mKeptWidth = 0;
  int mKeptHeight = 0;
  float mKeptScale = 0.f;
};

}  // namespace iplug::igraphics

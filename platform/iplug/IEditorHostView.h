#pragma once
// The host's view around an open editor, as the plug-in base sees it: the host-protocol editor object stands
// behind it while its view is open, so that the base can hand presses and resizes to the host.

namespace iplug {

class IEditorHostView {
public:
  // editor thread; a press on a control bound to paramIdx, offered to the host first. modifiers: Shift 1, Alt 4,
  // Control 8, right button 16; the host's view adds the keys it reports itself. True when the host took it.
  virtual bool ParamMouseDown(int paramIdx, unsigned modifiers) = 0;
  // editor thread; the editor's size or scale changed: the host's window follows the editor's new pixel size
  virtual void EditorResized() = 0;

protected:
  ~IEditorHostView() = default;
};

}  // namespace iplug

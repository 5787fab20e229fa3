#pragma once
// Marks the calling thread as inside the module's render callback for as long as the scope lives. A host callback
// the module makes there takes the audio thread's path (no allocation, no lock) even where the host renders on
// the thread that also answers it otherwise, as the tests' block renders do.

namespace drixhost {

class RenderCallScope {
public:
  // audio thread; no allocation, no lock
  RenderCallScope();
  ~RenderCallScope();
  RenderCallScope(const RenderCallScope&) = delete;
  RenderCallScope& operator=(const RenderCallScope&) = delete;

  // any thread: whether it is inside a render callback
  static bool Inside();
};

}  // namespace drixhost

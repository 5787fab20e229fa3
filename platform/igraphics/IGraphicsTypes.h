#pragma once
// Small records and enumerations shared by the toolkit's classes.

#include <functional>

namespace iplug::igraphics {

class IControl;

inline constexpr int kNoParameter = -1;
inline constexpr int kNoTag = -1;

// Pointer buttons and modifier keys of one event.
struct IMouseMod {
  bool L = false;  // left button
  bool R = false;  // right button
  bool S = false;  // Shift
  bool C = false;  // Control
  bool A = false;  // Alt
  int touchID = 0;
};

// How a colour or an image is combined with what lies below: the default blend, scaled by the weight.
struct IBlend {
  float mWeight = 1.f;
};

enum class EDirection { Vertical, Horizontal };
enum class ECursor { Arrow, SizeNWSE };
// Scale: the corner resizer changes the draw scale only. Size: it changes the size in points.
enum class EUIResizerMode { Scale = 0, Size = 1 };

// Run after a change that the user made to a control's value.
using IActionFunction = std::function<void(IControl*)>;

}  // namespace iplug::igraphics

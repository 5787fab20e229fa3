#pragma once
// The editor's graphics object: its size in points, draw scale and display scale, the control list with the
// corner resizer and the value bubble outside it, pointer dispatch, image and font loading from the module's
// resources, and redrawing what changed. Drawing itself is the back end's (IGraphicsCairo), the window the
// platform class's (IGraphicsLinux). Everything here runs on the editor thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/IColor.h"
#include "platform/igraphics/IGraphicsTypes.h"
#include "platform/igraphics/IRECT.h"
#include "platform/igraphics/IText.h"

namespace iplug::igraphics {

class IBubbleControl;
class ICornerResizerControl;
class IControl;
class IGEditorDelegate;

class IGraphics {
public:
  // What the cursor operations did, kept so that tests can check them.
  struct CursorRecord {
    bool hidden = false;
    int hideCount = 0;
    std::vector<std::pair<float, float>> moves;  // points
    ECursor cursor = ECursor::Arrow;
  };

  // w, h: the unscaled size in points; fps: the frame rate asked for; scale: the draw scale. The draw scale may
  // later move between half and twice this scale.
  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  virtual ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // ---- platform: host UI thread ----
  // Opens the window as a child of pParent (offscreen when null), lays the editor out, shows the current
  // parameter values and starts the redraw timer. Returns the platform's view, or nullptr offscreen.
  virtual void* OpenWindow(void* pParent) = 0;
  virtual void CloseWindow() = 0;
  virtual bool WindowIsOpen() const = 0;
  // Whether the platform offers touch input; the layout sets the multi-touch setting from it.
  virtual bool PlatformSupportsMultiTouch() const = 0;
  // The platform's redraw period for a frame rate: floor(1000 / fps), and 15 ms for anything under 20 ms.
  static int RedrawTimerPeriodMs(int fps);

  // ---- cursor (editor thread); the platform overrides add the real pointer, these keep the record ----
  // hide with lock: the pointer stays where the press was and comes back there when shown again.
  virtual void HideMouseCursor(bool hide = true, bool lock = true);
  virtual void MoveMouseCursor(float x, float y);
  // returns the cursor shown before
  virtual ECursor SetMouseCursor(ECursor cursor);
  const CursorRecord& GetCursorRecord() const { return mCursorRecord; }

  // ---- layout operations ----
  void AttachCornerResizer(EUIResizerMode mode, bool layoutOnResize, const IColor& color, const IColor& mouseOverColor,
                           const IColor& dragColor, float size = 20.f);
  void AttachBackground(const char* fileName);
  void AttachBubbleControl(const IText& text);
  // Takes ownership of the control and returns it (nullptr for a null control).
  IControl* AttachControl(IControl* control, int tag = kNoTag, const char* group = "");
  void EnableMouseOver(bool enable) { mEnableMouseOver = enable; }
  bool MouseOverIsEnabled() const { return mEnableMouseOver; }
  void EnableMultiTouch(bool enable) { mEnableMultiTouch = enable; }
  bool MultiTouchEnabled() const { return mEnableMultiTouch; }
  // Registers the font under fontID; false when the file is not among the module's resources.
  bool LoadFont(const char* fontID, const char* fileName);
  bool HasFont(const char* fontID) const;
  // targetScale 0: the display scale, rounded up. A missing image comes back without frames.
  IBitmap LoadBitmap(const char* fileName, int nStates = 1, bool framesAreHorizontal = false, int targetScale = 0);
  void SetModuleHandle(void* moduleHandle) { mModuleHandle = moduleHandle; }
  void* GetModuleHandle() const { return mModuleHandle; }
  int NumDecodedImages() const { return mDecodedImages; }

  // Shows the value bubble at (x, y) for caller. It stays while the caller holds the pointer, else briefly.
  void ShowBubbleControl(IControl* caller, float x, float y, const char* text, EDirection dir,
                         const IRECT& minimumContentBounds, int touchID = 0);

  // ---- control list ----
  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const;
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  IBubbleControl* GetBubbleControl() const { return mBubbleControl.get(); }
  // The control that a press at (x, y) reaches: the corner resizer first, then the list from its last entry.
  IControl* GetMouseControl(float x, float y) const;
  void ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& func) const;
  void ForAllControls(const std::function<void(IControl&)>& func) const;
  // Hands a user change on to the other controls bound to the same parameter.
  void UpdatePeers(IControl* caller);
  bool LayoutOnResize() const { return mLayoutOnResize; }
  EUIResizerMode GetResizerMode() const { return mResizerMode; }

  // ---- size and scale ----
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  IRECT GetBounds() const { return {0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)}; }
  float GetDrawScale() const { return mDrawScale; }
  float GetScreenScale() const { return mScreenScale; }
  float GetTotalScale() const { return mDrawScale * mScreenScale; }
  float GetMinScale() const { return mMinScale; }
  float GetMaxScale() const { return mMaxScale; }
  int FPS() const { return mFPS; }
  // Each pair ordered; a limit pair of 0, 0 leaves that dimension free.
  void SetSizeConstraints(int minWidth, int maxWidth, int minHeight, int maxHeight);
  // Within the size limits and half to twice the construction scale; a resize that changes nothing does
  // nothing. Re-lays out only when that was asked for, and tells the delegate.
  void Resize(int w, int h, float scale);
  // The display's scale (pixels per point at draw scale 1): images are looked up again for it.
  void SetScreenScale(float scale);
  // The pixel size of the drawing surface.
  int PixelWidth() const;
  int PixelHeight() const;

  // ---- pointer entry points, in points (editor thread): the platform's events and tests both come here ----
  void OnMouseDown(float x, float y, const IMouseMod& mod);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  // the second press of a double-click: offered to the host like every press, then to the control
  void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  // the pointer moved with no button held; returns whether a control lies under it
  bool OnMouseOver(float x, float y, const IMouseMod& mod);
  // the pointer left the window
  void OnMouseOut();
  IControl* GetMouseCapture() const { return mMouseCapture; }
  IControl* GetMouseOverControl() const { return mMouseOver; }
  bool IsResizing() const { return mResizingInProcess; }

  // ---- redrawing ----
  void SetAllControlsDirty();
  // Draws what changed since the last frame (dirty controls, the bubble's fade); false when nothing had.
  bool DrawDirty();
  // The redraw clock in milliseconds: the run loop's, so the bubble fades with the redraw timer.
  double ClockMs() const;
  uint64_t FramesDrawn() const { return mFramesDrawn; }
  int LastFrameControlsDrawn() const { return mLastFrameControlsDrawn; }

  // ---- drawing primitives, in points (the back end's) ----
  virtual void DrawBitmap(const IBitmap& bitmap, const IRECT& dest, float srcX, float srcY, const IBlend* blend) = 0;
  virtual void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                            const IBlend* blend) = 0;
  virtual void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* blend) = 0;
  virtual void DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, float thickness,
                             const IBlend* blend) = 0;
  virtual void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness,
                        const IBlend* blend) = 0;
  // Everything drawn between the two is combined first and then drawn with the blend's weight.
  virtual void PushLayer() = 0;
  virtual void PopLayer(const IBlend* blend) = 0;
  // Text in the style's font, size, colour and alignment within bounds. Nothing when the font is not loaded.
  virtual void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend) = 0;
  // Width and height of the text's box in points; 0, 0 when the font is not loaded.
  virtual IRECT MeasureText(const IText& text, const char* str) = 0;
  // Frame `frame` of the image, at the image's own size, centred in bounds; nothing for a missing image.
  void DrawBitmapFrame(const IBitmap& bitmap, const IRECT& bounds, int frame, const IBlend* blend);

  IGEditorDelegate& GetDelegate() const { return mDelegate; }

protected:
  // The back end decodes image bytes found at a scale; nullptr when they are no image.
  virtual std::shared_ptr<const APIBitmap> DecodeImage(const unsigned char* data, size_t size, int scale) = 0;
  virtual bool LoadAPIFont(const char* fontID, const unsigned char* data, size_t size) = 0;
  virtual bool HasAPIFont(const char* fontID) const = 0;
  // The surface or window must follow a new size or scale.
  virtual void PlatformResize() = 0;
  // One frame: clip to the region (points), draw, and let the platform show it.
  virtual void BeginFrame(const std::vector<IRECT>& region) = 0;
  virtual void EndFrame(const std::vector<IRECT>& region) = 0;

  // The platform class calls this once its window and drawing are set up: runs the layout, then gives every
  // bound control its parameter's value.
  void OnViewInitialized();
  // A released press or a closed window: drop captures without calling into controls that may be going.
  void ReleaseMouseCapture();
  // The press position, for the cursor lock.
  float MouseDownX() const { return mMouseDownX; }
  float MouseDownY() const { return mMouseDownY; }

private:
  // A press on a control bound to a parameter goes to the host first; true when it goes no further (the host
  // took it, or it opened the parameter's context menu).
  bool PressStopsBeforeControl(const IControl& control, const IMouseMod& mod);
  void DragResize(float x, float y);
  void EndDragResize();
  void RescaleAll();
  bool CollectDirtyRegion();

  IGEditorDelegate& mDelegate;
  int mWidth;
  int mHeight;
  int mFPS;
  float mDrawScale;
  float mMinScale;
  float mMaxScale;
  float mScreenScale = 1.f;
  int mMinWidth = 0, mMaxWidth = 0, mMinHeight = 0, mMaxHeight = 0;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<IBubbleControl> mBubbleControl;
  EUIResizerMode mResizerMode = EUIResizerMode::Scale;
  bool mLayoutOnResize = false;
  bool mEnableMouseOver = false;
  bool mEnableMultiTouch = false;

  IControl* mMouseCapture = nullptr;
  IControl* mMouseOver = nullptr;
  int mGestureParam = kNoParameter;  // the parameter touched in the host from press to release
  float mMouseDownX = 0.f, mMouseDownY = 0.f;
  bool mResizingInProcess = false;
  float mResizeStartScale = 1.f;
  float mResizeStartX = 0.f, mResizeStartY = 0.f;  // device pixels

  void* mModuleHandle = nullptr;
  std::map<std::pair<std::string, int>, std::shared_ptr<const APIBitmap>> mImageCache;
  int mDecodedImages = 0;

  CursorRecord mCursorRecord;
  bool mCursorLocked = false;
  float mCursorLockX = 0.f, mCursorLockY = 0.f;

  bool mAllDirty = true;
  std::vector<IRECT> mDirtyRegion;
  uint64_t mFramesDrawn = 0;
  int mLastFrameControlsDrawn = 0;
};

}  // namespace iplug::igraphics

#pragma once
// The drawing back end: cairo into an ARGB32 image surface of (points x draw scale x display scale) pixels.
// Images are decoded from PNG bytes; fonts are FreeType faces made from TTF bytes and drawn through cairo's
// FreeType font face.

#include <map>
#include <string>

#include "platform/igraphics/IGraphics.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace iplug::igraphics {

class IGraphicsCairo : public IGraphics {
public:
  IGraphicsCairo(IGEditorDelegate& dlg, int w, int h, int fps, float scale);
  ~IGraphicsCairo() override;

  // editor thread; drawing primitives in points
  void DrawBitmap(const IBitmap& bitmap, const IRECT& dest, float srcX, float srcY, const IBlend* blend) override;
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* blend) override;
  void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* blend) override;
  void DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, float thickness,
                     const IBlend* blend) override;
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness,
                const IBlend* blend) override;
  void PushLayer() override;
  void PopLayer(const IBlend* blend) override;
  void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend) override;
  IRECT MeasureText(const IText& text, const char* str) override;

  // The drawing surface (for the platform's window and for snapshots).
  cairo_surface_t* GetSurface() const { return mSurface; }
  // Draws what is pending, then writes the surface as a PNG file; false when it could not be written.
  bool SaveSnapshotPNG(const char* path);

protected:
  std::shared_ptr<const APIBitmap> DecodeImage(const unsigned char* data, size_t size, int scale) override;
  bool LoadAPIFont(const char* fontID, const unsigned char* data, size_t size) override;
  bool HasAPIFont(const char* fontID) const override;
  void PlatformResize() override;
  void BeginFrame(const std::vector<IRECT>& region) override;
  void EndFrame(const std::vector<IRECT>& region) override;

private:
  void CreateSurface();
  void SetSourceColor(const IColor& color, const IBlend* blend);
  void PathRoundRect(const IRECT& bounds, float cornerRadius);

  cairo_surface_t* mSurface = nullptr;
  cairo_t* mContext = nullptr;
  std::map<std::string, cairo_font_face_t*> mFonts;
};

}  // namespace iplug::igraphics

/*
 * Cairo back end for IGraphics: every frame is drawn into one ARGB32 image surface sized in device
 * pixels, which is rebuilt whenever the size or scale changes. BeginFrame clears and clips the
 * dirty region and scales the context by the total scale, so the primitives in between take
 * points. EndFrame undoes that and flushes the surface. Images are decoded from in-memory PNG
 * bytes at the scale they were found at. Fonts become cairo font faces over FreeType faces and are
 * kept by id in mFonts, which DrawText and MeasureText look up.
 */
#include "platform/igraphics/IGraphicsCairo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace iplug::igraphics {

namespace {

// One FreeType library for the process: cairo may keep a font face (and so its FreeType face) in its caches
// after the editor that made it is gone, so the library must outlive every editor. Faces are made and freed
// under the lock, since editors of different instances may live on different threads.
std::mutex& FreeTypeLock()
{
  // A function-local static is built once, safely across threads, and lives until the process
  // exits; both face creation and face release take it.
  static std::mutex lock;
  return lock;
}

FT_Library FreeTypeLibrary()
{
  // The lambda runs once, so a failed init leaves nullptr for the whole process and every later
  // font load returns false.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Only its address matters, since cairo keys user data by pointer identity.
const cairo_user_data_key_t kFaceKey{};

// cairo runs this when its font face's last reference goes, which may happen on whichever thread
// drops that reference, hence the lock.
void DoneFace(void* face)
{
  std::lock_guard<std::mutex> guard(FreeTypeLock());
  FT_Done_Face(static_cast<FT_Face>(face));
}

// A cursor over PNG bytes in memory; pos counts the bytes already handed to cairo and never
// exceeds size.
struct PngReader {
  const unsigned char* data;
  size_t size;
  size_t pos;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length)
{
  auto* reader = static_cast<PngReader*>(closure);
  // Comparing against size - pos cannot overflow, unlike pos + length. With size 100, pos 90 and
  // length 16, 16 > 10 and the read fails.
  if (length > reader->size - reader->pos) return CAIRO_STATUS_READ_ERROR;  // a truncated file
  std::memcpy(out, reader->data + reader->pos, length);
  reader->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

// The weight is clamped to [0, 1]. For example, A 255 with weight 0.5 gives 0.5, and A 128 with no
// blend gives about 0.502.
double Alpha(const IColor& color, const IBlend* blend)
{
  const double weight = blend ? std::clamp(static_cast<double>(blend->mWeight), 0.0, 1.0) : 1.0;
  return color.A * weight / 255.0;
}

}  // namespace

IGraphicsCairo::IGraphicsCairo(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
  : IGraphics(dlg, w, h, fps, scale)
{
  // PixelWidth and PixelHeight depend on the base's size and scale, so this must run after the
  // base constructor.
  CreateSurface();
}

IGraphicsCairo::~IGraphicsCairo()
{
  cairo_destroy(mContext);
  cairo_surface_destroy(mSurface);
  // This releases only our reference; the FreeType face is freed by DoneFace once cairo lets go of
  // the font face.
  for (auto& font : mFonts) cairo_font_face_destroy(font.second);
}

void IGraphicsCairo::CreateSurface()
{
  // Recreating the surface throws away all drawn pixels.
  if (mContext) cairo_destroy(mContext);
  if (mSurface) cairo_surface_destroy(mSurface);
  mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, PixelWidth(), PixelHeight());
  mContext = cairo_create(mSurface);
}

void IGraphicsCairo::PlatformResize()
{
  CreateSurface();
  // The new surface is blank, so every control must be drawn again.
  SetAllControlsDirty();
}

void IGraphicsCairo::BeginFrame(const std::vector<IRECT>& region)
{
  // The save lets EndFrame drop this frame's clip and scale in one restore.
  cairo_save(mContext);
  // The clip rectangles are computed in device pixels, so any earlier transform is cleared first.
  cairo_identity_matrix(mContext);
  // clip to whole device pixels, so that neighbouring frames meet without seams
  const double ts = GetTotalScale();
  for (const IRECT& r : region) {
    // At total scale 2, L 10.3 floors to 20 and R 20.2 ceils to 41, so partly covered pixels fall
    // inside the clip.
    const double l = std::floor(r.L * ts), t = std::floor(r.T * ts);
    const double rr = std::ceil(r.R * ts), b = std::ceil(r.B * ts);
    cairo_rectangle(mContext, l, t, rr - l, b - t);
  }
  cairo_clip(mContext);
  // CLEAR makes the clipped area transparent, so what was drawn there last frame does not pile up
  // under the new drawing.
  cairo_set_operator(mContext, CAIRO_OPERATOR_CLEAR);
  cairo_paint(mContext);
  cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);
  // From here on, coordinates are points.
  cairo_scale(mContext, ts, ts);
}

void IGraphicsCairo::EndFrame(const std::vector<IRECT>& region)
{
  (void)region;
  cairo_restore(mContext);
  // The flush makes the pixel data current for whoever reads the surface next.
  cairo_surface_flush(mSurface);
}

void IGraphicsCairo::SetSourceColor(const IColor& color, const IBlend* blend)
{
  cairo_set_source_rgba(mContext, color.R / 255.0, color.G / 255.0, color.B / 255.0, Alpha(color, blend));
}

void IGraphicsCairo::DrawBitmap(const IBitmap& bitmap, const IRECT& dest, float srcX, float srcY, const IBlend* blend)
{
  const APIBitmap* image = bitmap.GetAPIBitmap();
  // A bitmap without frames has no API bitmap and draws nothing.
  if (!image) return;
  cairo_save(mContext);
  cairo_rectangle(mContext, dest.L, dest.T, dest.W(), dest.H());
  cairo_clip(mContext);
  // image pixels to points: the image's own scale
  cairo_translate(mContext, dest.L - srcX, dest.T - srcY);
  const double inv = 1.0 / image->GetScale();
  cairo_scale(mContext, inv, inv);
  cairo_set_source_surface(mContext, image->GetSurface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(mContext), CAIRO_FILTER_GOOD);
  const double weight = blend ? std::clamp(static_cast<double>(blend->mWeight), 0.0, 1.0) : 1.0;
  // At full weight a plain paint is used.
  if (weight >= 1.0)
    cairo_paint(mContext);
  else
    cairo_paint_with_alpha(mContext, weight);
  cairo_restore(mContext);
}

void IGraphicsCairo::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                                  const IBlend* blend)
{
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  cairo_line_to(mContext, x3, y3);
  cairo_close_path(mContext);
  SetSourceColor(color, blend);
  cairo_fill(mContext);
}

void IGraphicsCairo::PathRoundRect(const IRECT& r, float cornerRadius)
{
  // The radius is limited to half the shorter side: a 40 by 10 rectangle asked for radius 8 gets
  // 5.
  const double rad = std::clamp(static_cast<double>(cornerRadius), 0.0, std::min(r.W(), r.H()) / 2.0);
  constexpr double kQuarter = 1.5707963267948966;
  cairo_new_path(mContext);
  // The four corner arcs run clockwise from the top right, with angles measured from +x towards
  // +y, which points down.
  cairo_arc(mContext, r.R - rad, r.T + rad, rad, -kQuarter, 0.0);
  cairo_arc(mContext, r.R - rad, r.B - rad, rad, 0.0, kQuarter);
  cairo_arc(mContext, r.L + rad, r.B - rad, rad, kQuarter, 2.0 * kQuarter);
  cairo_arc(mContext, r.L + rad, r.T + rad, rad, 2.0 * kQuarter, 3.0 * kQuarter);
  cairo_close_path(mContext);
}

void IGraphicsCairo::FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* blend)
{
  PathRoundRect(bounds, cornerRadius);
  SetSourceColor(color, blend);
  cairo_fill(mContext);
}

void IGraphicsCairo::DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, float thickness,
                                   const IBlend* blend)
{
  PathRoundRect(bounds, cornerRadius);
  SetSourceColor(color, blend);
  cairo_set_line_width(mContext, thickness);
  cairo_stroke(mContext);
}

void IGraphicsCairo::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness,
                              const IBlend* blend)
{
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  SetSourceColor(color, blend);
  cairo_set_line_width(mContext, thickness);
  cairo_set_line_cap(mContext, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(mContext);
}

void IGraphicsCairo::PushLayer() { cairo_push_group(mContext); }

void IGraphicsCairo::PopLayer(const IBlend* blend)
{
  cairo_pop_group_to_source(mContext);
  const double weight = blend ? std::clamp(static_cast<double>(blend->mWeight), 0.0, 1.0) : 1.0;
  cairo_paint_with_alpha(mContext, weight);
}

void IGraphicsCairo::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend)
{
  const auto font = mFonts.find(text.mFont);
  // An unknown font, a null string or an empty string draws nothing.
  if (font == mFonts.end() || !str || !*str) return;
  cairo_save(mContext);
  cairo_set_font_face(mContext, font->second);
  cairo_set_font_size(mContext, text.mSize);
  cairo_text_extents_t te;
  cairo_font_extents_t fe;
  cairo_text_extents(mContext, str, &te);
  cairo_font_extents(mContext, &fe);
  // rotate about the rectangle's centre
  cairo_translate(mContext, bounds.MW(), bounds.MH());
  cairo_rotate(mContext, text.mAngle * 3.14159265358979323846 / 180.0);
  const double halfW = bounds.W() / 2.0, halfH = bounds.H() / 2.0;
  // Centred by default: the text starts half its advance left of the centre.
  double x = -te.x_advance / 2.0;
  if (text.mAlign == EAlign::Near)
    x = -halfW;
  else if (text.mAlign == EAlign::Far)
    x = halfW - te.x_advance;
  // the baseline: ascent above, descent below
  double y = (fe.ascent - fe.descent) / 2.0;
  // With ascent 12 and descent 4, a middle alignment puts the baseline at 4, so the glyphs span -8
  // to 8; top alignment puts it at -halfH + 12.
  if (text.mVAlign == EVAlign::Top)
    y = -halfH + fe.ascent;
  else if (text.mVAlign == EVAlign::Bottom)
    y = halfH - fe.descent;
  cairo_move_to(mContext, x, y);
  SetSourceColor(text.mFGColor, blend);
  cairo_show_text(mContext, str);
  cairo_restore(mContext);
}

IRECT IGraphicsCairo::MeasureText(const IText& text, const char* str)
{
  const auto font = mFonts.find(text.mFont);
  // Unlike DrawText, an empty string is measured: width 0 and the font's height.
  if (font == mFonts.end() || !str) return {};
  cairo_save(mContext);
  cairo_set_font_face(mContext, font->second);
  cairo_set_font_size(mContext, text.mSize);
  cairo_text_extents_t te;
  cairo_font_extents_t fe;
  cairo_text_extents(mContext, str, &te);
  cairo_font_extents(mContext, &fe);
  cairo_restore(mContext);
  // The height is the font's ascent plus descent rather than this string's ink, so strings of one
  // style measure the same height.
  return {0.f, 0.f, static_cast<float>(te.x_advance), static_cast<float>(fe.ascent + fe.descent)};
}

std::shared_ptr<const APIBitmap> IGraphicsCairo::DecodeImage(const unsigned char* data, size_t size, int scale)
{
  PngReader reader{data, size, 0};
  // cairo reports a failed decode through an error surface rather than null, hence the status
  // check.
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // The scale the bytes were found at is what DrawBitmap divides by to turn pixels into points.
  return std::make_shared<const APIBitmap>(surface, scale);
}

bool IGraphicsCairo::LoadAPIFont(const char* fontID, const unsigned char* data, size_t size)
{
  FT_Face face = nullptr;
  {
    std::lock_guard<std::mutex> guard(FreeTypeLock());
    FT_Library library = FreeTypeLibrary();
    // the bytes are the module's own and stay in place while it is loaded
    if (!library || FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face) != 0) return false;
  }
  // cairo does not take over the FreeType face; its lifetime is tied to the font face through the
  // user data set next.
  cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // the FreeType face lives as long as cairo's font face, which its caches may keep after we let go
  if (cairo_font_face_set_user_data(fontFace, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(fontFace);
    // The destroy callback was never attached, so the FreeType face is freed here directly.
    DoneFace(face);
    return false;
  }
  mFonts[fontID] = fontFace;
  return true;
}

bool IGraphicsCairo::HasAPIFont(const char* fontID) const { return mFonts.count(fontID) != 0; }

bool IGraphicsCairo::SaveSnapshotPNG(const char* path)
{
  if (!path) return false;
  // Pending changes are drawn first so that the file shows the current state; a null path or a
  // failed write returns false.
  DrawDirty();
  return cairo_surface_write_to_png(mSurface, path) == CAIRO_STATUS_SUCCESS;
}

}  // namespace iplug::igraphics

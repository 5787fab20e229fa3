#pragma once
// One decoded image of the drawing back end: a cairo image surface and the scale at which it was found
// (pixels per point). Shared by every IBitmap that shows it; the surface goes with the last of them.

#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics {

class APIBitmap {
public:
  // Takes over one reference to the surface.
  APIBitmap(cairo_surface_t* surface, int scale);
  ~APIBitmap();
  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;

  cairo_surface_t* GetSurface() const { return mSurface; }
  int PixelWidth() const { return mPixelWidth; }
  int PixelHeight() const { return mPixelHeight; }
  int GetScale() const { return mScale; }

private:
  cairo_surface_t* mSurface;
  int mPixelWidth;
  int mPixelHeight;
  int mScale;
};

}  // namespace iplug::igraphics

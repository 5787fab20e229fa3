/*
 * Takes over one cairo surface reference, records its pixel size once, and drops that reference
 * when the bitmap is destroyed.
 */
#include "platform/igraphics/APIBitmap.h"

#include <algorithm>

#include <cairo.h>

namespace iplug::igraphics {

// A scale below 1 is stored as 1, so callers can divide pixel sizes by it.
APIBitmap::APIBitmap(cairo_surface_t* surface, int scale)
  : mSurface(surface), mPixelWidth(cairo_image_surface_get_width(surface)),
    mPixelHeight(cairo_image_surface_get_height(surface)), mScale(std::max(scale, 1))
{
}

APIBitmap::~APIBitmap() { cairo_surface_destroy(mSurface); }

}  // namespace iplug::igraphics

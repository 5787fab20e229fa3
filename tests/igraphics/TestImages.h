#pragma once
// PNG bytes made at test time, resource tables over them, and pixel reads from a drawing surface.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/igraphics/IGraphicsCairo.h"
#include "platform/igraphics/ResourceTable.h"

namespace drixtest {

struct Rgb {
  int r, g, b;
};

// An opaque PNG of w x h pixels, cut into `frames` horizontal bands (frames stacked from top to bottom),
// band k filled with colours[k % size].
inline std::vector<unsigned char> MakePng(int w, int h, const std::vector<Rgb>& colours, int frames = 1)
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  const int band = h / frames;
  for (int k = 0; k < frames; ++k) {
    const Rgb& c = colours[static_cast<size_t>(k) % colours.size()];
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    cairo_rectangle(cr, 0, k * band, w, k == frames - 1 ? h - k * band : band);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  std::vector<unsigned char> bytes;
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  cairo_surface_destroy(s);
  return bytes;
}

// A resource table that owns its names and bytes.
class TestResources {
public:
  void Add(std::string type, std::string storedName, std::vector<unsigned char> bytes)
  {
    mItems.push_back({std::move(type), std::move(storedName), std::move(bytes)});
  }
  // The module handle over the items added so far.
  void* Handle()
  {
    mEntries.clear();
    for (const Item& item : mItems)
      mEntries.push_back({item.type.c_str(), item.name.c_str(), item.bytes.data(), item.bytes.size()});
    mTable = {mEntries.data(), static_cast<int>(mEntries.size())};
    return &mTable;
  }

private:
  struct Item {
    std::string type, name;
    std::vector<unsigned char> bytes;
  };
  std::vector<Item> mItems;
  std::vector<iplug::igraphics::ResourceEntry> mEntries;
  iplug::igraphics::ResourceTable mTable{};
};

// The colour of one device pixel of the graphics object's surface, alpha-multiplied as cairo keeps it.
inline Rgb PixelAt(const iplug::igraphics::IGraphicsCairo& g, int x, int y)
{
  cairo_surface_t* s = g.GetSurface();
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

inline bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace drixtest

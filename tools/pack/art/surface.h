#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/bitmap.h"

namespace velmora::pack {

// A picture and the Cairo context that draws on it.
class Surface {
 public:
  Surface(int width, int height);
  static Surface FromPng(std::string_view bytes);

  int Width() const { return cairo_image_surface_get_width(_surface.get()); }
  int Height() const { return cairo_image_surface_get_height(_surface.get()); }
  cairo_t* Context() { return _context.get(); }

  // Copies a picture in, and repeats its outermost pixels over a rim, so that filtering picks up no neighbour.
  void Place(const Surface& picture, int x, int y, int rim);
  Surface Scaled(int width, int height) const;
  // Row by row, from the top.
  std::vector<uint8_t> Alphas() const;
  std::string ToPng() const;
  Bitmap ToBitmap() const;

 private:
  explicit Surface(cairo_surface_t* surface);

  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> _surface;
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> _context;
};

// Both throw for what they cannot draw.
Surface RenderSvg(std::string_view svg, int width, int height);
Surface RenderEmoji(std::string_view emoji, int size);

}  // namespace velmora::pack

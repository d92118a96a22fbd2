/*
 * Wraps a Cairo image and its drawing context in one object, onto which librsvg draws SVG and
 * Pango draws emoji. Cairo keeps each pixel as a 32-bit word with colours already multiplied by
 * alpha, which matters wherever pixels are read directly. Failed rendering is reported as
 * std::runtime_error.
 */
#include "pack/art/surface.h"

#include <fmt/format.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velmora::pack {
namespace {

// Takes over the caller's reference and drops it at the end of the scope. A null object is fine,
// as unique_ptr does not call its deleter then.
template <class T>
std::unique_ptr<T, decltype(&g_object_unref)> Own(T* object) {
  return {object, g_object_unref};
}

[[noreturn]] void Throw(GError* error) {
  // Copied first, since freeing the error frees its message too.
  const std::string message = error->message;
  g_error_free(error);
  throw std::runtime_error(message);
}

}  // namespace

Surface::Surface(int width, int height) : Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

Surface::Surface(cairo_surface_t* surface)
    : _surface(surface, cairo_surface_destroy), _context(cairo_create(surface), cairo_destroy) {
  // Cairo reports failure by an object with an error status, not by null. Both members already own
  // their objects here, so throwing releases them.
  if (const cairo_status_t status = cairo_surface_status(surface))
    throw std::runtime_error(cairo_status_to_string(status));
}

Surface Surface::FromPng(std::string_view bytes) {
  const auto read = [](void* closure, unsigned char* data, unsigned length) {
    // The view itself is the read position: each call takes bytes from its front. If too few are
    // left, the read error ends up in the surface's status and the constructor throws.
    auto& rest = *static_cast<std::string_view*>(closure);
    if (length > rest.size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, rest.data(), length);
    rest.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
  };
  return Surface(cairo_image_surface_create_from_png_stream(read, &bytes));
}

void Surface::Place(const Surface& picture, int x, int y, int rim) {
  cairo_set_source_surface(Context(), picture._surface.get(), x, y);
  // Repeats the picture's edge pixels into the rim. A picture of 10 x 10 at (5, 5) with rim 1
  // fills 12 x 12 from (4, 4).
  cairo_pattern_set_extend(cairo_get_source(Context()), CAIRO_EXTEND_PAD);
  cairo_rectangle(Context(), x - rim, y - rim, picture.Width() + 2 * rim, picture.Height() + 2 * rim);
  cairo_fill(Context());
}

Surface Surface::Scaled(int width, int height) const {
  Surface scaled(width, height);
  // Has to come before Place, because Cairo fixes a source to the scale in force when it is set.
  // Place's padding also keeps the edges from blending with transparency.
  cairo_scale(scaled.Context(), static_cast<double>(width) / Width(), static_cast<double>(height) / Height());
  scaled.Place(*this, 0, 0, 0);
  return scaled;
}

std::vector<uint8_t> Surface::Alphas() const {
  constexpr int kAlphaShift = 24;
  // Cairo may hold back drawing, so it must be flushed before its memory is read.
  cairo_surface_flush(_surface.get());
  // With four bytes to a pixel, rows have no padding.
  const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(_surface.get()));
  std::vector<uint8_t> alphas(static_cast<size_t>(Width()) * Height());
  for (uint8_t& alpha : alphas) alpha = *pixels++ >> kAlphaShift;
  return alphas;
}

std::string Surface::ToPng() const {
  const auto write = [](void* closure, const unsigned char* data, unsigned length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  std::string bytes;
  cairo_surface_write_to_png_stream(_surface.get(), write, &bytes);
  return bytes;
}

Bitmap Surface::ToBitmap() const {
  cairo_surface_flush(_surface.get());
  const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(_surface.get()));
  Bitmap bitmap(Width(), Height());
  for (Color32& pixel : bitmap.pixels) {
    const uint32_t argb = *pixels++;
    const uint8_t alpha = argb >> 24;
    const auto straight = [alpha](uint32_t value) {
      // Divides the alpha back out, rounding to nearest: value 64 at alpha 128 gives (16320 + 64)
      // / 128 = 128. Alpha 0 gives 0 instead of a division by zero.
      return static_cast<uint8_t>(alpha ? std::min<uint32_t>(((value & 0xFF) * 255 + alpha / 2) / alpha, 255) : 0);
    };
    pixel = {straight(argb >> 16), straight(argb >> 8), straight(argb), alpha};
  }
  return bitmap;
}

Surface RenderSvg(std::string_view svg, int width, int height) {
  GError* error = nullptr;
  const auto handle = Own(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
  if (!handle) Throw(error);
  Surface surface(width, height);
  // The document is fitted to this rectangle, so its own width and height do not decide the
  // picture's size.
  const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  if (!rsvg_handle_render_document(handle.get(), surface.Context(), &viewport, &error)) Throw(error);
  return surface;
}

Surface RenderEmoji(std::string_view emoji, int size) {
  // At this size the font's pictures are drawn pixel for pixel, and fill the square.
  constexpr const char* kFont = "Noto Color Emoji 109px";
  constexpr int kSquare = 128;

  Surface surface(kSquare, kSquare);
  const auto layout = Own(pango_cairo_create_layout(surface.Context()));
  PangoFontDescription* font = pango_font_description_from_string(kFont);
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);
  PangoAttrList* attributes = pango_attr_list_new();
  // Keeps Pango from taking a missing emoji from another font; it then counts as an unknown glyph
  // below.
  pango_attr_list_insert(attributes, pango_attr_fallback_new(false));
  pango_layout_set_attributes(layout.get(), attributes);
  pango_attr_list_unref(attributes);
  pango_layout_set_text(layout.get(), emoji.data(), static_cast<int>(emoji.size()));

  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout.get(), &ink, nullptr);
  // Text without ink has width 0. Two emoji side by side come to about 256 pixels, past the limit
  // of 192, while a sequence that the font joins into one picture passes.
  if (pango_layout_get_unknown_glyphs_count(layout.get()) > 0 || ink.width == 0 || ink.width > kSquare * 3 / 2) {
    throw std::runtime_error(fmt::format("'{}' is not one emoji of the font", emoji));
  }
  // Centres the ink, not the text's origin: with width 120 and offset 3 the origin goes to 4 - 3 =
  // 1, and the ink starts at 4.
  cairo_move_to(surface.Context(), (kSquare - ink.width) / 2 - ink.x, (kSquare - ink.height) / 2 - ink.y);
  pango_cairo_show_layout(surface.Context(), layout.get());
  return size == kSquare ? std::move(surface) : surface.Scaled(size, size);
}

}  // namespace velmora::pack

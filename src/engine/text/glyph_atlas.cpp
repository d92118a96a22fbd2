#include "engine/text/glyph_atlas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/frame_notes.h"
#include "engine/render/gpu_device.h"
#include "engine/render/letter_pages.h"
#include "engine/render/rendering.h"
#include "engine/text/font_face.h"

namespace velmora {
namespace {

// A screen in one script fits a page or two; the software renderer keeps every page whole in memory, so they are small
// and many rather than large and few.
constexpr int kPageSize = 1024;
constexpr size_t kMaxPages = 12;
// What one frame's new letters took of a page at the most, rounded up: 96 rows, as a 3D level's first frames drew them.
constexpr int kMostRowsOfAFrame = 128;
constexpr int kRowStep = 8;
constexpr int kClearRim = 1;
constexpr float kOutlineStepsPerPixel = 2;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Painter = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

struct Raster {
  Bitmap picture;
  Vec2 corner{0};  // Its bottom left, in pixels from the pen position.
};

Painter PainterFor(const FontFace& face, int pixelsPerEm, int width, int height) {
  const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
  Painter painter(cairo_create(surface.get()), &cairo_destroy);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(painter.get(), options);
  cairo_font_options_destroy(options);
  cairo_set_font_face(painter.get(), face.outlines);
  cairo_set_font_size(painter.get(), pixelsPerEm);
  cairo_set_source_rgb(painter.get(), 1, 1, 1);
  return painter;
}

Bitmap ToBitmap(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  Bitmap bitmap(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
  const auto* source = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
  for (Color32& pixel : bitmap.pixels) {
    const uint32_t argb = *source++;
    const uint32_t alpha = argb >> 24;
    if (alpha == 0) continue;
    const auto channel = [&](int shift) { return static_cast<uint8_t>((argb >> shift & 0xFF) * 255 / alpha); };
    pixel = {channel(16), channel(8), channel(0), static_cast<uint8_t>(alpha)};
  }
  return bitmap;
}

TexturePtr NewPage() { return std::make_shared<Texture>("Glyphs", kPageSize, kPageSize); }

Raster Rasterize(const FontFace& face, uint32_t id, int pixelsPerEm, float growth) {
  const cairo_glyph_t glyph{id, 0, 0};
  cairo_text_extents_t ink;
  cairo_glyph_extents(PainterFor(face, pixelsPerEm, 1, 1).get(), &glyph, 1, &ink);
  const int left = std::floor(ink.x_bearing - growth) - kClearRim;
  const int top = std::floor(ink.y_bearing - growth) - kClearRim;
  const int width = std::ceil(ink.x_bearing + ink.width + growth) + kClearRim - left;
  const int height = std::ceil(ink.y_bearing + ink.height + growth) + kClearRim - top;
  if (ink.width <= 0 || width > kPageSize || height > kPageSize) return {};

  const Painter painter = PainterFor(face, pixelsPerEm, width, height);
  cairo_translate(painter.get(), -left, -top);
  if (face.hasOwnColors) {
    cairo_show_glyphs(painter.get(), &glyph, 1);
  } else {
    cairo_glyph_path(painter.get(), &glyph, 1);
    cairo_fill_preserve(painter.get());
    cairo_set_line_width(painter.get(), 2 * growth);
    cairo_set_line_join(painter.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(painter.get());
  }
  return {ToBitmap(cairo_get_target(painter.get())), Vec2(left, -(top + height))};
}

}  // namespace

GlyphAtlas& GlyphAtlas::Instance() {
  static GlyphAtlas atlas;
  return atlas;
}

const AtlasGlyph& GlyphAtlas::Get(const FontFace& face, uint32_t glyph, float pixelsPerEm, float outlineEms) {
  const int size = std::max<int>(std::lround(pixelsPerEm), 1);
  const int outlineSteps = std::lround(outlineEms * size * kOutlineStepsPerPixel);
  const auto [found, added] = _glyphs.try_emplace({&face, glyph, size, outlineSteps});
  AtlasGlyph& entry = found->second;
  if (!added) return entry;
  if (_knownOnly > 0) {
    static const AtlasGlyph kLeftOut;
    _glyphs.erase(found);
    return kLeftOut;
  }

  const FrameNotes::Span note("glyphs drawn");
  Raster raster = Rasterize(face, glyph, size, face.thickening * size + outlineSteps / kOutlineStepsPerPixel);
  if (raster.picture.Empty()) return entry;
  const Vec2 extent(raster.picture.width, raster.picture.height);
  entry = Store(std::move(raster.picture));
  entry.box =
      Rect::FromMinMax(raster.corner / static_cast<float>(size), (raster.corner + extent) / static_cast<float>(size));
  return entry;
}

AtlasGlyph GlyphAtlas::Store(Bitmap picture) {
  Pages& pages = _ahead > 0 ? _drawnAhead : _drawn;
  Row& row = RowWithRoom(pages, picture.width, picture.height);
  const int left = std::exchange(row.used, row.used + picture.width);
  constexpr float kTexel = 1.0f / kPageSize;
  const Rect uv{left * kTexel, 1 - (row.top + picture.height) * kTexel, picture.width * kTexel,
                picture.height * kTexel};
  pages.pages.back()->Patch(left, row.top, std::move(picture));
  _waiting = true;
  return {pages.pages.back().get(), uv};
}

GlyphAtlas::Row& GlyphAtlas::RowWithRoom(Pages& pages, int width, int height) {
  const int rowHeight = (height + kRowStep - 1) / kRowStep * kRowStep;
  std::vector<Row>& rows = pages.rows;
  for (Row& row : rows) {
    if (row.height == rowHeight && row.used + width <= kPageSize) return row;
  }
  int top = rows.empty() ? 0 : rows.back().top + rows.back().height;
  if (pages.pages.empty() || top + rowHeight > kPageSize) {
    // The blank page made ahead serves either: letters drawn ahead are drawn in the frame that prepares their window,
    // and the room of a page begun there would be made in the frame after it, which makes the copies that the window
    // earned (`MakePageAhead`).
    if (&pages == &_drawnAhead) (_nextPage ? _aheadTookTheNextPage : _aheadBegunBare) = true;
    pages.pages.push_back(_nextPage ? std::exchange(_nextPage, nullptr) : NewPage());
    rows.clear();
    top = 0;
  }
  return rows.emplace_back(Row{top, rowHeight, 0});
}

void GlyphAtlas::MakePageAhead() {
  // The frame after letters drawn ahead makes the copies that their window earned: the room of a page that they began
  // bare waits a frame more.
  if (!std::exchange(_aheadBegunBare, false)) {
    for (; _aheadOnRenderer < _drawnAhead.pages.size(); ++_aheadOnRenderer) {
      Rendering::Prepare(*_drawnAhead.pages[_aheadOnRenderer]);
    }
  }
  const std::vector<Row>& rows = _drawn.rows;
  // A page that letters drawn ahead took is made again a frame later, as the frame after theirs has enough to do.
  if (std::exchange(_aheadTookTheNextPage, false)) return;
  if (_nextPage || rows.empty() || rows.back().top + rows.back().height <= kPageSize - kMostRowsOfAFrame) return;
  _nextPage = NewPage();
  Rendering::Prepare(*_nextPage);
}

void GlyphAtlas::HandOverUndrawn() {
  if (!_waiting || !GpuDevice::IsOpen()) return;
  _waiting = false;
  for (Pages* pages : {&_drawn, &_drawnAhead}) {
    for (const TexturePtr& page : pages->pages) Rendering::Prepare(*page);
  }
}

void GlyphAtlas::EmptyIfCrowded() {
  if (_drawn.pages.size() + _drawnAhead.pages.size() <= kMaxPages) return;
  _glyphs.clear();
  _drawn = {};
  _drawnAhead = {};
  _aheadOnRenderer = 0;
  ++_generation;
}

namespace {

struct LettersOfTheAtlas : LetterPagesPort {
  void BetweenFrames() override {
    GlyphAtlas::Instance().EmptyIfCrowded();
    GlyphAtlas::Instance().MakePageAhead();
  }
  void BeginUnseen(bool lettersAhead) override {
    if (lettersAhead) {
      ahead.push_back(std::make_unique<GlyphAtlas::AheadOfNeed>());
    } else {
      knownOnly.push_back(std::make_unique<GlyphAtlas::KnownOnly>());
    }
  }
  void EndUnseen(bool lettersAhead) override {
    if (lettersAhead) {
      ahead.pop_back();
    } else {
      knownOnly.pop_back();
    }
  }

  std::vector<std::unique_ptr<GlyphAtlas::AheadOfNeed>> ahead;
  std::vector<std::unique_ptr<GlyphAtlas::KnownOnly>> knownOnly;
};

}  // namespace

void RegisterLetterPages() { letterPages.Emplace<LettersOfTheAtlas>(); }

}  // namespace velmora

/*
 * Packs pictures onto shared pages and makes each page at full and at half size. The pictures are
 * sorted by height, those shown first are moved ahead, and Arrange gives them places; only then
 * are the pages drawn and encoded. Arrange adds one region for each picture in the same order, and
 * the drawing relies on that to pair them by index.
 */
#include "pack/art/atlas_builder.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "pack/art/block_encoder.h"
#include "pack/art/plain_png.h"
#include "pack/art/surface.h"

namespace velmora::pack {
namespace {

// Pixels kept on each side of a sprite: one 101 wide takes a cell of 102 + 8 = 110.
constexpr int kRim = 4;

// Even, so that every sprite starts on a whole pixel of the halved page.
int CellSize(int pixels) { return (pixels + 1) / 2 * 2 + 2 * kRim; }

// Wide enough for the widest sprite, and about square.
int PageWidth(std::span<const SheetData> pictures, int mostSide) {
  double area = 0;
  int widest = 0;
  for (const SheetData& picture : pictures) {
    const SheetData::Page& page = picture.pages.front();
    area += CellSize(page.width) * CellSize(page.height);
    widest = std::max(widest, CellSize(page.width));
  }
  // The factor makes the page wider than a square of the same area: cells of 60000 pixels in all
  // give a width of 300.
  return std::max(widest, std::min(mostSide, static_cast<int>(std::sqrt(area * 1.5))));
}

// A side in blocks holds whole blocks also at half the size, and in each smaller copy.
int PageSide(int pixels, const PageForm& form) {
  constexpr int kBlockSide = 4;
  // With one level the multiple is 8: a side of 100 becomes 104, and its half, 52, is 13 blocks.
  const int multiple = form.blocks ? kBlockSide << form.levels : 1;
  return (pixels + multiple - 1) / multiple * multiple;
}

std::string PageBytes(const Surface& page, const PageForm& form) {
  const Bitmap pixels = page.ToBitmap();
  return form.blocks ? EncodeBlocks(pixels, form.levels) : EncodePlainPng(pixels);
}

// Fills shelves from the top of new pages of the atlas, with the sprites sorted by height.
void Arrange(std::span<const SheetData> pictures, int mostSide, SheetData& atlas) {
  // Keeps an empty group, as when no sprite is shown first, from adding a blank page.
  if (pictures.empty()) return;
  const int pageWidth = PageWidth(pictures, mostSide);
  atlas.pages.emplace_back();
  int x = 0;
  int y = 0;
  for (const SheetData& picture : pictures) {
    SheetData::Region region = picture.regions.front();
    const int width = CellSize(region.width);
    const int height = CellSize(region.height);
    if (x + width > pageWidth) {
      x = 0;
      // The page's height so far is the bottom of the last shelf.
      y = atlas.pages.back().height;
    }
    // A sprite taller than the limit stays at the top of a page, where a new page would not help.
    // As heights fall along a shelf, a page fills up only at a shelf's start, when x is 0.
    if (y > 0 && y + height > mostSide) {
      atlas.pages.emplace_back();
      y = 0;
    }
    region.page = static_cast<int>(atlas.pages.size()) - 1;
    region.x = x + kRim;
    region.y = y + kRim;
    atlas.regions.push_back(std::move(region));

    x += width;
    SheetData::Page& page = atlas.pages.back();
    page.width = std::max(page.width, x);
    page.height = std::max(page.height, y + height);
  }
}

}  // namespace

AtlasVariants BuildAtlas(std::vector<SheetData> pictures, const PageForm& form) {
  std::ranges::stable_sort(pictures, std::greater(), [](const SheetData& sheet) { return sheet.pages.front().height; });
  // The partition is stable, so both groups stay sorted by height, as the shelves need.
  const auto later =
      form.shownFirst
          ? std::ranges::stable_partition(
                pictures, [&](const SheetData& sheet) { return form.shownFirst(sheet.regions.front().name); })
                .begin()
          : pictures.begin();
  SheetData hd;
  Arrange({pictures.begin(), later}, form.mostSide, hd);
  Arrange({later, pictures.end()}, form.mostSide, hd);
  SheetData sd{.regions = hd.regions};
  for (SheetData::Region& region : sd.regions) {
    // Cells and rim are even, so positions halve exactly; an odd width such as 101 rounds up to
    // 51.
    for (int* pixels : {&region.x, &region.y, &region.width, &region.height}) *pixels = (*pixels + 1) / 2;
  }

  for (int index = 0; index < std::ssize(hd.pages); ++index) {
    SheetData::Page& page = hd.pages[index];
    // Sides are rounded up only after the sprites are placed, so the extra pixels fall at the
    // right and bottom and move no region.
    page.width = PageSide(page.width, form);
    page.height = PageSide(page.height, form);
    Surface surface(page.width, page.height);
    for (size_t i = 0; i < pictures.size(); ++i) {
      const SheetData::Region& region = hd.regions[i];
      if (region.page == index)
        surface.Place(Surface::FromPng(pictures[i].pages.front().picture), region.x, region.y, kRim);
    }
    page.picture = PageBytes(surface, form);
    const Surface half = surface.Scaled(page.width / 2, page.height / 2);
    sd.pages.push_back({half.Width(), half.Height(), PageBytes(half, form)});
  }
  return {std::move(hd), std::move(sd)};
}

}  // namespace velmora::pack

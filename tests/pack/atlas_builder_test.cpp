/*
 * Packs plain coloured sprites with BuildAtlas and checks the pages that come out. One test reads
 * pixels back at each region's place and checks that sprites shown before any purchase are kept on
 * earlier pages than the rest. The other sets a small page side and checks the bounds and overlaps
 * by arithmetic alone. Sprite makes the input for both.
 */
#include "pack/art/atlas_builder.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string_view>

#include "pack/art/drawings.h"
#include "pack/art/surface.h"
#include "pack/rooms/room_scenery.h"

namespace velmora::pack {
namespace {

// Cairo takes channels from 0 to 1, hence the division. The alpha given is not used: the sprite is
// painted opaque.
SheetData Sprite(std::string name, int width, int height, Color32 colour) {
  Surface surface(width, height);
  cairo_set_source_rgba(surface.Context(), colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, 1);
  cairo_paint(surface.Context());
  return SheetOf(surface, {.name = std::move(name), .size = Vec2(width, height)});
}

// A number at the end does not decide alone: 79008_sofa_2 is shown from the start, while 7900803_1
// is not.
TEST(SceneryAtlas, TellsWhatARoomShowsBeforeAnythingIsBought) {
  const std::pair<std::string_view, bool> cases[] = {
      {"79008_shell", true}, {"7900899_old", true},  {"7900803_1", false},
      {"7900803_3", false},  {"79008_sofa_2", true}, {"plain", true},
  };
  for (const auto& [sprite, before] : cases) EXPECT_EQ(IsSceneryBeforePurchases(sprite), before) << sprite;
}

// The sprites shown first share no page with the rest, and every sprite is found where its region says.
TEST(SceneryAtlas, LaysOutTheFirstScreensSpritesOnPagesOfTheirOwn) {
  std::vector<SheetData> sprites;
  std::map<std::string, Color32> colours;
  for (int i = 0; i < 12; ++i) {
    // Styles and fixtures alternate, in sizes that put them on shared shelves if they were mixed.
    const std::string name =
        i % 2 ? "790080" + std::to_string(i) + "_" + std::to_string(i % 3 + 1) : "79008_fixture" + std::to_string(i);
    // Red is 20 * i, at most 220, so it differs for each sprite and a swapped region cannot pass
    // for the right one.
    const Color32 colour{uint8_t(20 * i), uint8_t(200 - 10 * i), uint8_t(i % 2 ? 240 : 30), 255};
    colours[name] = colour;
    sprites.push_back(Sprite(name, 700 + 37 * i, 500 + 23 * (i % 4), colour));
  }
  // The colours are compared exactly below, so the pages must not go through the block encoding,
  // which loses a little.
  const AtlasVariants atlas = BuildAtlas(sprites, PageForm{.blocks = false, .shownFirst = &IsSceneryBeforePurchases});

  std::map<int, std::set<bool>> kindsOnPage;
  // These starting values lose to any real page number in max and min.
  int lastFirstPage = -1, firstLaterPage = INT_MAX;
  ASSERT_EQ(atlas.hd.regions.size(), sprites.size());
  for (const SheetData::Region& region : atlas.hd.regions) {
    const bool first = IsSceneryBeforePurchases(region.name);
    kindsOnPage[region.page].insert(first);
    if (first) {
      lastFirstPage = std::max(lastFirstPage, region.page);
    } else {
      firstLaterPage = std::min(firstLaterPage, region.page);
    }

    const std::optional<Bitmap> page = Bitmap::Decode(atlas.hd.pages.at(region.page).picture);
    ASSERT_TRUE(page) << region.name;
    // Opposite corners and a point near the top edge show a region that is shifted, cut short or
    // turned over another sprite.
    for (const auto& [x, y] : {std::pair{0, 0}, {region.width - 1, region.height - 1}, {region.width / 2, 3}}) {
      EXPECT_EQ(page->At(region.x + x, region.y + y), colours[region.name]) << region.name << " at " << x << "," << y;
    }
  }
  for (const auto& [page, kinds] : kindsOnPage) EXPECT_EQ(kinds.size(), 1) << "page " << page;
  // Every page of the first kind must come before any page of the other, so the early pages are
  // enough for the first screen.
  EXPECT_LT(lastFirstPage, firstLaterPage);
  EXPECT_EQ(atlas.sd.pages.size(), atlas.hd.pages.size());
}

// Pages stay within the side that the form sets, and the sprites on them neither overlap nor leave their page.
TEST(Atlas, KeepsItsPagesWithinTheirMostSide) {
  constexpr int kSide = 256;
  std::vector<SheetData> sprites;
  // The remainder is taken after the product, so widths run from 30 to 119 and heights from 20 to
  // 89, all within the side. For i = 9 it is 39 by 33.
  for (int i = 0; i < 24; ++i)
    sprites.push_back(Sprite("s" + std::to_string(i), 30 + 11 * i % 90, 20 + 17 * i % 70, {}));
  const AtlasVariants atlas = BuildAtlas(sprites, PageForm{.blocks = false, .mostSide = kSide});

  ASSERT_EQ(atlas.hd.regions.size(), sprites.size());
  // More than one page shows that the side really forced a split.
  EXPECT_GT(atlas.hd.pages.size(), 1);
  std::map<int, std::vector<const SheetData::Region*>> onPage;
  for (const SheetData::Region& region : atlas.hd.regions) {
    const SheetData::Page& page = atlas.hd.pages.at(region.page);
    EXPECT_LE(region.x + region.width, page.width) << region.name;
    EXPECT_LE(region.y + region.height, page.height) << region.name;
    // A region is compared with those already seen on its page and added afterwards, so each pair
    // is tested once and none against itself. Touching edges count as apart: x = 39 may follow a
    // sprite of width 39 at x = 0.
    for (const SheetData::Region* other : onPage[region.page]) {
      const bool apart = region.x >= other->x + other->width || other->x >= region.x + region.width ||
                         region.y >= other->y + other->height || other->y >= region.y + region.height;
      EXPECT_TRUE(apart) << region.name << " and " << other->name;
    }
    onPage[region.page].push_back(&region);
  }
  for (const SheetData::Page& page : atlas.hd.pages) {
    EXPECT_LE(page.width, kSide);
    EXPECT_LE(page.height, kSide);
  }
}

}  // namespace
}  // namespace velmora::pack

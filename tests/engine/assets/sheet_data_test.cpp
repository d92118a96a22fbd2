#include "engine/assets/sheet_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A sheet of pages whose pictures are the given sizes of bytes, each of its own letter, and a sprite on each.
SheetData SheetOf(const std::vector<size_t>& pictureSizes) {
  SheetData sheet;
  for (size_t i = 0; i < pictureSizes.size(); ++i) {
    sheet.pages.push_back({64, 32, std::string(pictureSizes[i], static_cast<char>('a' + i))});
    sheet.regions.push_back(
        {.name = "sprite" + std::to_string(i), .page = static_cast<int>(i), .x = 1, .width = 8, .height = 4});
  }
  return sheet;
}

// An atlas read whole is decoded with its largest page in the room that the atlas came in, rather than a copy of it
// beside the whole: an atlas of ten megabytes held twenty while it was read. Where that page would leave most of the
// room empty, it keeps only its own.
TEST(SheetData, KeepsItsLargestPageInTheRoomTheAtlasCameIn) {
  const struct {
    const char* name;
    std::vector<size_t> pages;
    bool inTheSameRoom;
  } cases[] = {
      {"one page", {1 << 20}, true},
      {"the largest between two small ones", {5000, 1 << 20, 7000}, true},
      {"the largest last", {300, 20, 1 << 16}, true},
      {"four alike, none most of the room", {1 << 16, 1 << 16, 1 << 16, 1 << 16}, false},
      {"an empty page", {0}, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string encoded = SheetOf(test.pages).Encode();
    std::string bytes = encoded;
    const char* room = bytes.data();
    const SheetData expected = SheetData::Decode(std::string_view(encoded));
    const SheetData sheet = SheetData::Decode(std::move(bytes));

    ASSERT_EQ(sheet.pages.size(), test.pages.size());
    for (size_t i = 0; i < test.pages.size(); ++i) {
      EXPECT_EQ(sheet.pages[i].picture, expected.pages[i].picture) << "page " << i;
      EXPECT_EQ(sheet.pages[i].picture.size(), test.pages[i]) << "page " << i;
      EXPECT_EQ(sheet.pages[i].width, 64);
    }
    ASSERT_EQ(sheet.regions.size(), expected.regions.size());
    for (size_t i = 0; i < sheet.regions.size(); ++i) {
      EXPECT_EQ(sheet.regions[i].name, expected.regions[i].name);
      EXPECT_EQ(sheet.regions[i].page, expected.regions[i].page);
      EXPECT_EQ(sheet.regions[i].width, 8);
    }
    const auto largest =
        std::ranges::max_element(sheet.pages, {}, [](const auto& page) { return page.picture.size(); });
    if (test.inTheSameRoom) {
      EXPECT_EQ(largest->picture.data(), room);
    } else {
      EXPECT_LT(largest->picture.capacity(), encoded.size() / 2 + 64);
    }
  }
}

TEST(SheetData, RefusesASpriteWithoutItsPageEitherWay) {
  SheetData sheet = SheetOf({100});
  sheet.regions[0].page = 1;
  const std::string encoded = sheet.Encode();
  EXPECT_THROW(SheetData::Decode(std::string_view(encoded)), std::runtime_error);
  EXPECT_THROW(SheetData::Decode(std::string(encoded)), std::runtime_error);
  EXPECT_THROW(SheetData::Decode(std::string(encoded.substr(0, encoded.size() / 2))), std::runtime_error);
}

}  // namespace
}  // namespace velmora

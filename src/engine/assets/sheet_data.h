#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace velmora {

// The packed form of an atlas, and of a single picture, which is a sheet with one page and one sprite.
struct SheetData {
  struct Page {
    int width = 0;
    int height = 0;
    std::string picture;  // A PNG file, or a BlockPicture.
  };

  struct Region {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;  // In the page's pixels, from its top left.
    Vec2 size{0};
    Vec2 pivot{0.5f};
    Vec4 border{0};
  };

  static SheetData Decode(std::string_view bytes);
  // The same, its largest page's picture kept in the room that the bytes came in.
  static SheetData Decode(std::string&& bytes);
  std::string Encode() const;

  std::vector<Page> pages;
  std::vector<Region> regions;
};

}  // namespace velmora

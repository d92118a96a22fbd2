#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/bitmap.h"

namespace velmora {

// A picture in the form that the graphics device samples as it stands, a quarter of the size of its pixels: blocks of
// 4 x 4 pixels in 16 bytes (8 of alpha, then 8 of colour, each two end points and an index for every pixel). Rows run
// from the bottom, with alpha multiplied in, as the device holds them; its smaller copies, each half as large, follow.
struct BlockPicture {
  static constexpr std::string_view kMagic = "VBLK";
  static constexpr size_t kBlockBytes = 16;
  static constexpr int kLongestSide = 8192;

  // None for bytes that are no whole block picture of an accepted size.
  static std::optional<BlockPicture> Parse(std::string_view bytes);
  static bool IsOne(std::string_view bytes) { return bytes.starts_with(kMagic); }
  static std::string Write(int width, int height, const std::vector<std::string>& levels);
  static size_t LevelBytes(int width, int height);
  static int LevelSide(int side, int level) { return std::max(1, side >> level); }

  int LevelWidth(int level) const { return LevelSide(width, level); }
  int LevelHeight(int level) const { return LevelSide(height, level); }
  // As the device holds it: rows from the bottom, alpha multiplied in.
  Bitmap DeviceLevel(int level) const;
  // As picture files are: the top row first, alpha not multiplied in.
  Bitmap Picture() const;

  int width = 0;
  int height = 0;
  std::vector<std::string_view> levels;  // Views into the parsed bytes.
};

}  // namespace velmora

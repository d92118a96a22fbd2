#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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

  // The format's arithmetic, shared by the reader and the packer's encoder, which must agree to the bit.
  // A channel of `bits` bits, widened to eight.
  static uint8_t Widen(int value, int bits) {
    return static_cast<uint8_t>(value << (8 - bits) | value >> (2 * bits - 8));
  }
  // `part` of `parts` of the way from `from` to `to`, rounded.
  static uint8_t Between(int from, int to, int part, int parts) {
    return static_cast<uint8_t>(((parts - part) * from + part * to + parts / 2) / parts);
  }
  // A block's eight alphas from its two ends: six steps between them when the first is the greater, else four steps
  // and then 0 and 255.
  static std::array<uint8_t, 8> AlphaLevels(int first, int second) {
    std::array<uint8_t, 8> levels{static_cast<uint8_t>(first), static_cast<uint8_t>(second)};
    const int steps = first > second ? 7 : 5;
    for (int i = 1; i < steps; ++i) levels[i + 1] = Between(first, second, i, steps);
    if (steps == 5) levels[6] = 0, levels[7] = 255;
    return levels;
  }

  int LevelWidth(int level) const { return LevelSide(width, level); }
  int LevelHeight(int level) const { return LevelSide(height, level); }
  // As the device holds it: rows from the bottom, alpha multiplied in.
  Bitmap DeviceLevel(int level) const;
  // Whether every pixel of the full-size level within the box, in the device's rows counted from the bottom, is wholly
  // opaque however a reader rounds between a block's ends: its alpha an end of 255, or the 255 of a block of four
  // steps. A step between the ends that comes to 255 here may come to 254 on another reader, so it does not count.
  bool OpaqueWithin(int left, int bottom, int right, int top) const;
  // Whether every pixel of a block of the full-size level, counted across from the bottom left, is wholly clear,
  // colour and alpha 0, however a reader rounds: drawn blended, it leaves the target as it was.
  bool ClearBlock(int across, int up) const;
  // As picture files are: the top row first, alpha not multiplied in.
  Bitmap Picture() const;

  int width = 0;
  int height = 0;
  std::vector<std::string_view> levels;  // Views into the parsed bytes.
};

}  // namespace velmora

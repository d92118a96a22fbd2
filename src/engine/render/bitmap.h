#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace velmora {

// A colour in four bytes.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  bool operator==(const Color32&) const = default;
};

// A picture in memory, laid out as picture files are: top row first, alpha not multiplied in.
struct Bitmap {
  static constexpr int kDefaultJpegQuality = 75;

  Bitmap() = default;
  Bitmap(int width, int height, Color32 fill = {});

  // Reads PNG, JPEG or WebP; none if the bytes are no picture.
  static std::optional<Bitmap> Decode(std::string_view bytes);
  std::string EncodePng() const;
  std::string EncodeJpeg(int quality = kDefaultJpegQuality) const;
  // Writes JPEG for a path that ends in .jpg or .jpeg, else PNG.
  bool Save(const std::string& path) const;

  Color32& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Color32& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Empty() const { return pixels.empty(); }
  // Whether it has pixels and every one of them is fully opaque.
  bool Opaque() const;
  // The largest difference of red, green or blue between a pixel of each; the most there is for pictures of two sizes.
  int LargestColourDifference(const Bitmap& other) const;

  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
};

}  // namespace velmora

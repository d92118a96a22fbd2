/*
 * Compares two bitmaps pixel by pixel and puts the differences into one line of text. The list
 * that the comparison gives may be empty, and must be checked for that before it is described.
 */
#include "drive/pictures_apart.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ranges>
#include <span>

namespace velmora {

std::vector<PixelApart> PixelsApart(const Bitmap& first, const Bitmap& second) {
  std::vector<PixelApart> apart;
  for (int y = 0; y < first.height; ++y) {
    for (int x = 0; x < first.width; ++x) {
      const Color32 a = first.At(x, y), b = second.At(x, y);
      // The largest channel difference counts, not the sum: (10, 20, 30) against (12, 20, 25) is 5
      // steps.
      const int step = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      if (step > 0) apart.push_back({x, y, step, a, b});
    }
  }
  return apart;
}

std::string DescribeApart(std::vector<PixelApart> apart) {
  const auto [left, right] = std::ranges::minmax(apart | std::views::transform(&PixelApart::x));
  const auto [top, bottom] = std::ranges::minmax(apart | std::views::transform(&PixelApart::y));
  constexpr size_t kWorstShown = 3;
  const size_t worst = std::min(kWorstShown, apart.size());
  // Brings the largest steps to the front, which the text below relies on when it takes the first
  // pixel's step as the maximum. The list is a copy, so the caller's keeps its order.
  std::ranges::partial_sort(apart, apart.begin() + static_cast<ptrdiff_t>(worst), std::greater{}, &PixelApart::step);
  std::vector<std::string> pixels;
  for (const PixelApart& pixel : std::span(apart).first(worst)) {
    pixels.push_back(fmt::format("({}, {}) {} {} {} against {} {} {}", pixel.x, pixel.y, pixel.first.r, pixel.first.g,
                                 pixel.first.b, pixel.second.r, pixel.second.g, pixel.second.b));
  }
  const auto counted = [](size_t count, const char* what) {
    return fmt::format("{} {}{}", count, what, count == 1 ? "" : "s");
  };
  return fmt::format("{} by up to {}, from ({}, {}) to ({}, {}) (from the top left); the worst {}",
                     counted(apart.size(), "pixel"), counted(static_cast<size_t>(apart.front().step), "step"), left,
                     top, right, bottom, fmt::join(pixels, ", "));
}

}  // namespace velmora

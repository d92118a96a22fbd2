/*
 * Reads the short forms in which markup writes pairs, points and insets, and refuses a wrong count
 * of numbers with the place of the value.
 */
#include "pack/markup/measures.h"

#include <fmt/format.h>

namespace velmora::pack {

Vec2 ParsePair(const Value& value) {
  const auto numbers = ParseNumbers(value.text, value.where);
  if (numbers.empty() || numbers.size() > 2) {
    throw ContentError(value.where, fmt::format("'{}' should be one or two numbers", value.text));
  }
  // With one number, front and back are the same element: "5" gives (5, 5).
  return {numbers.front(), numbers.back()};
}

Vec2 ParsePoint(const Value& value) {
  static const std::pair<std::string_view, Vec2> kPoints[] = {
      {"top-left", {0, 1}},    {"top", {0.5f, 1}},       {"top-right", {1, 1}},
      {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
      {"bottom-left", {0, 0}}, {"bottom", {0.5f, 0}},    {"bottom-right", {1, 0}},
  };
  for (const auto& [name, point] : kPoints) {
    if (name == value.text) return point;
  }
  return ParsePair(value);
}

Vec4 ParseInsets(const Value& value) {
  const auto numbers = ParseNumbers(value.text, value.where);
  // The engine's order differs from the written one: "1 2 3 4" becomes 1, 4, 3, 2.
  if (numbers.size() == 4) return {numbers[0], numbers[3], numbers[2], numbers[1]};
  const Vec2 pair = ParsePair(value);
  // "5 8" gives 5 at left and right, 8 at bottom and top.
  return {pair, pair};
}

}  // namespace velmora::pack

#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// A detail of an event. Whole numbers are written in decimal, and flags as "True" or "False".
struct BiText {
  BiText() = default;
  BiText(std::string value) : text(std::move(value)) {}
  BiText(std::string_view value) : text(value) {}
  BiText(const char* value) : text(value ? value : "") {}
  template <std::integral T>
  BiText(T value) : text(std::same_as<T, bool> ? (value ? "True" : "False") : std::to_string(value)) {}

  std::string text;
};

}  // namespace velmora

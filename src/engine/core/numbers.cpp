/*
 * Turns text and floating-point values into numbers, with a defined result for bad input. The
 * whole-number conversions do their rounding first and then go through Saturate; the throwing
 * parsers wrap TryParse, so both families accept the same text.
 */
#include "engine/core/numbers.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/strings.h"

namespace velmora::Numbers {
namespace {

template <class T>
T Saturate(double value) {
  using Limits = std::numeric_limits<T>;
  if (std::isnan(value)) return 0;
  // `>=` matters for int64_t: its maximum becomes 2^63 as a double, a value that no longer fits.
  // NaN is handled above because it fails both comparisons.
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  return static_cast<T>(value);
}

template <class T>
std::optional<T> TryParse(std::string_view text) {
  text = Strings::Trim(text);
  // from_chars takes a '-' but no '+'. Leaving "+-5" whole makes it fail instead of reading as -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
  // Reading must reach the end, so "12px" fails, as does "1.5" for an int.
  return error == std::errc() && end == text.end() ? std::optional(value) : std::nullopt;
}

template <class T>
T Parse(std::string_view text) {
  if (const auto value = TryParse<T>(text)) return *value;
  throw std::invalid_argument(
      fmt::format("\"{}\" is not a {}number in range", text, std::is_integral_v<T> ? "whole " : ""));
}

}  // namespace

double Round(double value) { return std::nearbyint(value); }

double Round(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // 0.125 to 2 decimals: 12.5 rounds to the even 12, giving 0.12. Negative `decimals` round left
  // of the point.
  return Round(value * scale) / scale;
}

int ToInt(double value) { return Saturate<int>(value); }
int64_t ToInt64(double value) { return Saturate<int64_t>(value); }
int RoundToInt(double value) { return ToInt(Round(value)); }
int FloorToInt(double value) { return ToInt(std::floor(value)); }
int CeilToInt(double value) { return ToInt(std::ceil(value)); }

std::optional<int> TryParseInt(std::string_view text) { return TryParse<int>(text); }
std::optional<int64_t> TryParseInt64(std::string_view text) { return TryParse<int64_t>(text); }
std::optional<uint64_t> TryParseUInt64(std::string_view text) { return TryParse<uint64_t>(text); }
std::optional<float> TryParseFloat(std::string_view text) { return TryParse<float>(text); }
std::optional<double> TryParseDouble(std::string_view text) { return TryParse<double>(text); }

int ParseInt(std::string_view text) { return Parse<int>(text); }
int64_t ParseInt64(std::string_view text) { return Parse<int64_t>(text); }
uint64_t ParseUInt64(std::string_view text) { return Parse<uint64_t>(text); }
float ParseFloat(std::string_view text) { return Parse<float>(text); }
double ParseDouble(std::string_view text) { return Parse<double>(text); }

}  // namespace velmora::Numbers

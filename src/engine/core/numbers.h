#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora::Numbers {

// Halves go to the even neighbour: 0.5 to 0, 1.5 and 2.5 to 2.
double Round(double value);
double Round(double value, int decimals);

// Towards zero. What does not fit gives the nearest limit and NaN gives 0, where a plain cast is undefined.
int ToInt(double value);
int64_t ToInt64(double value);

int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);

// The whole text must be the number, apart from white space around it and a leading '+'.
std::optional<int> TryParseInt(std::string_view text);
std::optional<int64_t> TryParseInt64(std::string_view text);
std::optional<uint64_t> TryParseUInt64(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);

// These throw std::invalid_argument instead.
int ParseInt(std::string_view text);
int64_t ParseInt64(std::string_view text);
uint64_t ParseUInt64(std::string_view text);
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);

}  // namespace velmora::Numbers

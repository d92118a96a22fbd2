#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ordered_map.h"
#include "engine/data/format.h"

namespace velmora {

// Values read from the texts of tables. What does not parse is logged and gives a neutral value.
namespace StringUtils {

int StringToInt(std::string_view text);
uint32_t StringToUInt(std::string_view text);
// Split at commas.
std::vector<int> StringToIntList(std::string_view text);
Vec3 StringToVector3(std::string_view text);
// "x,y,z;pitch,yaw,roll;fov"
bool ParsePosAndRot(std::string_view text, Vec3& position, Quat& rotation, float& fov);
// "RRGGBB"; white when it is not.
Color StringToColor(std::string_view xBase16);
std::string UpperSnakeToUpperCamel(std::string_view text);
std::string GetDummyString(int length);

}  // namespace StringUtils

// The quiet conversions: 0 or false for what does not parse or fit. A point is the decimal mark and a comma groups
// thousands, whatever the device's language.
namespace StringExtension {

// Empty, or "none".
bool IsEmptyString(std::string_view text);
bool ToBool(std::string_view text);
// Digits and a sign only.
uint8_t ToByte(std::string_view text);
// These also take groups, and a fraction of zeros: "1,234.0".
int8_t ToSbyte(std::string_view text);
int16_t ToShort(std::string_view text);
int ToInt(std::string_view text);
int64_t ToLong(std::string_view text);
uint16_t ToUShort(std::string_view text);
uint32_t ToUInt(std::string_view text);
uint64_t ToULong(std::string_view text);
// Without groups.
float ToFloat(std::string_view text);
// These also take a currency sign, and parentheses for a negative amount.
double ToDouble(std::string_view text);
long double ToDecimal(std::string_view text);
// "RRGGBB" or "RRGGBBAA". Unlike the others it throws std::invalid_argument.
Color HexToColor(std::string_view hex);

}  // namespace StringExtension

namespace CommonUtils {

using StringUtils::StringToInt;
using StringUtils::StringToIntList;

std::string FirstCharToUpper(std::string_view text);
std::string NumString(int id, int num, std::string_view prefix);
// "101_5;3_9_4" gives 101 for 5 and 3 for the smaller of 9 and 4; the key -1 is skipped. Throws std::invalid_argument.
OrderedMap<int, int> RewardStringToData(std::string_view rewardString, char splitChar1 = ';', char splitChar2 = '_');
// White space around the address is ignored. Takes time in proportion to the text.
bool IsEmail(std::string_view email);

template <class... Arguments>
std::string ConnectString(std::string_view pattern, const Arguments&... arguments) {
  return Format(pattern, arguments...);
}

}  // namespace CommonUtils
}  // namespace velmora

#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/data/format.h"
#include "engine/timing/date_time.h"
#include "framework/collections/name_value_collection.h"

// The base layer's toolbox, which its other headers of CommonUtils extend by topic: screens, tweens, strings and the
// like. The time and dates are TimeUtils' (time_utils.h), and the game layer's helpers over items, sprites and rewards,
// which this layer cannot see, are CommonUtils3's.
namespace velmora::CommonUtils {

// Texts

std::string FormatNumber(const FormatArgument& number);
std::string FormatMoney(double amount);
std::string FormatSize(int64_t bytes);
std::string GetLevelDisplay(int levelId);
// The id as players see it, and back; text that is not hexadecimal throws std::invalid_argument.
std::string PlayerIdToString(uint64_t playerId);
uint64_t StringToPlayerId(std::string_view text);
// Drops control, format, private and unassigned characters and all beyond the basic plane, most emoji among them.
std::string Validate(std::string_view text);
// Drops the pictographs and the newer faces and animals only.
std::string ValidateEx(std::string_view text);
// Drops every match of a Perl-style regular expression; a malformed one throws std::invalid_argument.
std::string RemoveEmoji(std::string_view text, std::string_view pattern);
NameValueCollection ParseQueryString(std::string_view text);
// Indented by four. Throws JsonError.
std::string ConvertJsonString(std::string_view text);
// In upper case. A character outside ASCII counts as "?".
std::string GetMD5Hash(std::string_view text);

// Chance

// When every weight is 0: the last id, or the index 0.
int RandomByWeight(const OrderedMap<int, int>& weights);
int RandomByWeight(const std::vector<int>& weights);
// The numbers from `begin` to `end`, shuffled except that `end` stays last.
std::vector<int> GetRandomList(int begin, int end);

// The device

// Enciphered, in the preferences. Empty data throws std::invalid_argument; a damaged value reads as the default.
void SaveToLocal(std::string_view key, std::string_view data);
std::string ReadFromLocal(std::string_view key, std::string_view defaultData = {});
bool IsDiskFull(const std::exception& error);
// Blocks the main thread until the answer is in. No result when the request failed.
std::optional<std::string> WWWLoadText(const std::string& address);
// Answers in a later frame.
void GetADIDByPlatformAsync(
    std::function<void(const std::string& adid, bool success, const std::string& error)> callback);

// Lists

template <class T>
std::vector<T> ArrayAdd(std::vector<T> array, std::type_identity_t<T> item) {
  array.push_back(std::move(item));
  return array;
}

template <class T, class Condition>
int ArrayFindIndex(const std::vector<T>& array, Condition condition) {
  const auto found = std::ranges::find_if(array, condition);
  return found == array.end() ? -1 : static_cast<int>(found - array.begin());
}

template <class T, class Condition>
T ArrayFind(const std::vector<T>& array, Condition condition) {
  const int index = ArrayFindIndex(array, condition);
  return index < 0 ? T{} : array[index];
}

template <class T>
std::string ArrayToString(const std::vector<T>& array) {
  std::string text;
  for (size_t i = 0; i < array.size(); ++i) text += (i ? "," : "") + FormatValue(array[i]);
  return text;
}

}  // namespace velmora::CommonUtils

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/core/resource_id.h"
#include "economy/items/item_config.h"
#include "engine/data/json.h"
#include "framework/utils/random_picks.h"
#include "framework/utils/string_utils.h"

namespace velmora::CommonUtils3 {

using CommonUtils::FirstCharToUpper;
using CommonUtils::GetRandomWeightResult;
using CommonUtils::IsEmail;
using CommonUtils::StringToInt;
using CommonUtils::StringToIntList;

// "x3"; "+3" for a raise of a cap; "1h" for time. The second gives time as "30mx2".
std::string GetItemText(int itemId, int itemCount);
std::string GetItemTextLimitTimeSplitText(int itemId, int itemCount);
// "3/5". A count above its most, as lives or tickets that a gold pass let in stay when it ends, reads alone: "8".
std::string CountOfMost(int count, int most);
// The lives held for the energy item, and 0 for any other.
int64_t GetRewardById(int rewardId);
// "1,10,5|2,3" gives 1 the smaller of 10 and 5, and 2 its 3. Throws std::invalid_argument.
OrderedMap<ResourceId, int> RewardStringToData(std::string_view rewardString, char splitChar1, char splitChar2);
// Items are not granted this way: both only log that, and announce a change if asked to.
void AddReward(int rewardIdTmtm, unsigned value, bool dispatchEvent);
void AddReward(const ItemConfig& config, unsigned value, bool dispatchEvent);

// -1 when every weight is 0.
int RandomWeightIndex(const std::vector<int>& weights);

// 0 when every weight is 0.
template <class Items, class WeightOf>
int RandomOneIndexByWeight(const Items& data, WeightOf getWeight) {
  std::vector<int> weights;
  for (const auto& item : data) weights.push_back(getWeight(item));
  return std::max(RandomWeightIndex(weights), 0);
}

// The last place is never drawn, so a list of two is always reversed.
template <class T>
void ListRandom(std::vector<T>& sources) {
  const int count = static_cast<int>(sources.size());
  for (int i = 0; i < count; ++i) std::iter_swap(sources.begin() + i, sources.begin() + Random::Range(0, count - 1));
}

// To the nearest; negative values go towards zero.
int UpToMultipleOf3(int value);
std::vector<Vec2> GenerateRandomPointsInCircle(float centerX, float centerY, float radius, int numPoints);

// "RRGGBBAA" without a "#"; a shorter text is padded with zeros, and opaque. Throws std::invalid_argument.
Color HexToColor(std::string_view hex);
// Display widths: 1 for ASCII, and 2 for every other UTF-16 unit.
int GetSingleCharNum(char32_t singleChar);
int GetTrannsCharNumber(std::string_view value);
int GetVersionCode();
// Logs it, and reports it as a fault that the game has survived.
void CatchErrorLog(const std::string& log);

template <class Map, class Key, class Value>
void DicSafeSet(Map& dic, const Key& key, Value value) {
  dic.insert_or_assign(key, std::move(value));
}

// A field or property that the target declares, by its name.
template <class T, class Target>
std::optional<T> GetField(const Target& target, std::string_view fieldName) {
  const Json value = ToJson(target)[fieldName];
  return value.IsNull() ? std::nullopt : std::optional(FromJson<T>(value));
}

template <class T, class Target>
std::optional<T> GetProperty(const Target& target, std::string_view propertyName) {
  return GetField<T>(target, propertyName);
}

}  // namespace velmora::CommonUtils3

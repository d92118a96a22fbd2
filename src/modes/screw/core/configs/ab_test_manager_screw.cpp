/*
 * Turns the value held for an A/B test key into a group number, falling back to 0 whenever it
 * yields no integer.
 */
#include "modes/screw/core/configs/ab_test_manager_screw.h"

#include "engine/data/json.h"
#include "framework/core/debug_util.h"
#include "network/player/ab_test_manager.h"

namespace velmora::ScrewScripts::ABTestManager_Screw {
namespace {

int GroupOfKey(std::string_view key) {
  return GroupOf(key, ABTest::ABTestManager::Instance().GetConfig(std::string(key)));
}

}  // namespace

int GroupOf(std::string_view key, std::string_view value) {
  constexpr auto kUnreadable = "服务器下发的分组数据本地无法解析，返回默认分组。str:";
  if (value.empty()) {
    DebugUtil::Log("未参与ABTest，返回默认分组");
    return 0;
  }
  const auto parsed = Json::TryParse(value);
  if (!parsed) {
    DebugUtil::LogError(std::string(kUnreadable) + std::string(value));
    return 0;
  }
  // Valid JSON such as 5 or [1] ends here, with a plain log instead of the error written for text
  // that does not parse.
  if (!parsed->IsObject()) {
    DebugUtil::Log(std::string(kUnreadable) + std::string(value));
    return 0;
  }
  const Json& group = (*parsed)[std::string(key)];
  // For key K, {"K":1} gives 1, while {"K":"1"} gives 0 because a string is not an integer.
  return group.IsInteger() ? group.AsInt() : 0;
}

int LevelGroup() { return GroupOfKey(LevelABTestKey); }

int LevelGroupRewardVideo() { return GroupOfKey(LevelABTest_RewardVideoKey); }

}  // namespace velmora::ScrewScripts::ABTestManager_Screw

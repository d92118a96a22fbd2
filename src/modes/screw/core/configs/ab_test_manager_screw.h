#pragma once

#include <string_view>

// The screw mode's two A/B tests. Each value is a JSON object with the group under the key's own name, such as
// {"ScrewWhirlo_TestAB_Level":1}. Asked afresh at every read; group 0 when there is none or it cannot be read.
namespace velmora::ScrewScripts::ABTestManager_Screw {

inline constexpr std::string_view LevelABTestKey = "ScrewWhirlo_TestAB_Level";
inline constexpr std::string_view LevelABTest_RewardVideoKey = "ScrewWhirlo_TestAB_RewardVideo";

enum class LevelABTestGroup { GroupA = 0, GroupB = 1 };
enum class LevelABTest_RewardVideoGroup { GroupA = 0, GroupB = 1 };

// Group B plays the levels of the level table's "_GroupB" columns.
int LevelGroup();
// Group 1 does not see the prize wheel.
int LevelGroupRewardVideo();
// Of any such value.
int GroupOf(std::string_view key, std::string_view value);

}  // namespace velmora::ScrewScripts::ABTestManager_Screw

/*
 * Names the places config tables are read from: folders, bare table names and paths. The managers
 * hand a folder constant to InitLocation before they read the tables in it. The folders are
 * spelled configs/ and the paths in ConfigConst Configs/, which are different places wherever file
 * names are case-sensitive.
 */
#pragma once

#include <string_view>

namespace velmora {

namespace TableFolders {

inline constexpr std::string_view kGlobal = "configs/global";
inline constexpr std::string_view kDailySign = "configs/dailysign";
inline constexpr std::string_view kLevel = "configs/level";
inline constexpr std::string_view kRoom = "configs/room";
inline constexpr std::string_view kDailyChallenge = "configs/DailyChallenge";
inline constexpr std::string_view kDailyChallengeNew = "configs/DailyChallengeNew";
inline constexpr std::string_view kDungeon = "configs/FlowerDungeonLevel";

}  // namespace TableFolders

namespace ConfigConst {

inline constexpr std::string_view C_CommonTableName = "config";
inline constexpr std::string_view C_GlobalTableName = "global";
inline constexpr std::string_view C_DynamicDifficultyTableName = "dynamicdifficulty";
inline constexpr std::string_view C_LevelTableName = "level";
inline constexpr std::string_view C_Flow = "flows";

inline constexpr std::string_view C_Match3MapTablePath = "Configs/M3GameConfig/m3mapconfig";
inline constexpr std::string_view C_Match3LevelTablePath = "Configs/M3GameConfig/m3levelconfig";
inline constexpr std::string_view C_Match3SkinTablePath = "Configs/M3GameConfig/m3skinconfig";
inline constexpr std::string_view C_Match3FlowTablePath = "Configs/M3GameConfig/m3lobbyflowconfig";
// A pattern, not a finished path: {0} is a format placeholder that has to be filled in before use.
inline constexpr std::string_view C_Match3LayoutTablePath = "Configs/LevelLayout/{0}";
inline constexpr std::string_view C_RewardGiftTablePath = "Configs/CommonConfig/rewardgift";

}  // namespace ConfigConst

}  // namespace velmora

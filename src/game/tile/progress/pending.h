/*
 * Inert inline functions: the three queries answer false whatever they are given, and the two void
 * calls ignore their argument, so nothing here opens a window or changes state.
 */
#pragma once

#include "game/tile/progress/level_enums.h"

// TODO(liveops/core): ActivityHelper and ActivityEntityBase replace this file.
namespace velmora::Pending {
inline bool ShowGameFailedUI(QuitEnum, FailUIEnum) { return false; }
inline bool ShowQuitTipUI(QuitTipUIEnum, QuitEnum, FailUIEnum) { return false; }
inline bool IsLastPlayedLevel(int) { return false; }
inline void CheckTileCollect(const auto&) {}
inline void ShowGameVictoryUI(const auto&) {}
inline constexpr int DefautThemeId = 1, M3_ITEM_TYPE_OFFSET = 100000, ItemCDTime = 200;
}  // namespace velmora::Pending

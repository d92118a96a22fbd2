#pragma once

#include <string>

#include "engine/core/callback.h"
#include "modes/screw/core/configs/screw_rows.h"
#include "modes/screw/core/level/screw_match_data.h"

namespace velmora::ScrewScripts {

class ScrewMatchGameManager;

// What the windows of a running screw level share.
namespace LevelWindows {

// Null outside a level.
ScrewMatchGameManager* Manager();
ScrewMatchData* Level();
int LevelId();
// Passed levels, from the profile.
int PassedLevels();

RowPtr<TableItemConfig> ItemRow(int itemId);
// A level window's number setting (`TableLevelGlobalConfig`), 0 when the row is missing (logged).
int GlobalValue(int id);
// The booster's row exists and the level being played has reached its unlock level.
bool IsItemUnlocked(int itemId);

// Opens the level's next queued notice; when none opens, play begins.
void NextStartNotice();
void SetGameState(EGameState state);

// Pays the bonus of a video watched at the placement and shows it in the reward window, whose claim calls `claimed`.
// A placement without a bonus pays and shows nothing.
void PayVideoBonus(const std::string& placement, Action<> claimed);

// The level's fail reason as the analytics name it.
std::string FailText(EGameFailReason reason);

}  // namespace LevelWindows
}  // namespace velmora::ScrewScripts

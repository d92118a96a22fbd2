#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "liveops/core/activities/activity_ports.h"

namespace velmora {

class ActivityEntityBase;
namespace proto {
class BiEventVelmora_LevelInfo;
}

// How the game's flows reach the activities. Their popups on the way home are slots of backHomePopups.
namespace ActivityHelper {

// As a level starts: adds those that take part in it, by type.
void ActiveActivity(OrderedMap<std::string, ActivityEntityBase*>& activityData, LevelEnum levelEnum);
void CloseUIForGotoGame();
// Null unless the current room is the collection room.
std::shared_ptr<const Sprite> GetActivityBg();

bool CheckTileCollect(const std::vector<std::shared_ptr<M3Item>>& m3Items);
// Null unless the collection rank takes part.
std::shared_ptr<Layout> GetActivityCollectFly();
bool IsLastPlayedLevel(int levelId);

// The first two answer whether a window was shown.
bool ShowGameFailedUI(QuitEnum quitEnum, FailUIEnum uIEnum);
bool ShowQuitTipUI(QuitTipUIEnum quitTipUIEnum, QuitEnum quitEnum, FailUIEnum failUIEnum);
void ShowGameVictoryUI(UIWindow& uiWin);
// Adds the rank's score of a won level.
void HandleLevelInfoBiData(proto::BiEventVelmora_LevelInfo& levelInfo, int rankScore);

// On the way home: flies what the level collected.
Routine ActivityCollect();
// Both ask the activities in turn, until one opens its window.
bool CanShowFinishOrReward();
bool CanShowUI();

using HomeEntryFactories = OrderedMap<std::string, HomeEntryFactory>;
void RegisterRightHomeUICreateFunc(HomeEntryFactories& btnCreateDict);
void RegisterLeftHomeUICreateFunc(HomeEntryFactories& btnCreateDict);

void OnPurchased(int shopId);
int GetUnlockCollectRoomLevel();
// Lets the open offers take turns with a player who has run out of energy.
void PopEnergyActivity();

}  // namespace ActivityHelper
}  // namespace velmora

#pragma once

#include <string>

#include "engine/core/ordered_map.h"
#include "home/lobby/lobby_kinds.h"
#include "liveops/core/activities/activity_helper.h"
#include "liveops/core/activities/activity_ports.h"

namespace velmora {
class ActivityEntityBase;
}

namespace velmora::ScrewScripts {

// The types under which the server lists the screw mode's activities.
namespace SMActivityTypes {
inline constexpr char SandyTreasure[] = "SM_OPS_EVENT_TYPE_ACTIVITY_SANDYTREASURE";
inline constexpr char ThreeGiftPack[] = "SM_OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACK";
inline constexpr char CircusGift[] = "SM_OPS_EVENT_TYPE_ACTIVITY_CIRCUSGIFT";
inline constexpr char BattlePass[] = "SM_OPS_EVENT_TYPE_ACTIVITY_BATTLE_PASS";
inline constexpr char GolfVS[] = "SM_OPS_EVENT_TYPE_ACTIVITY_GOLF_VS";
inline constexpr char TrophyRank[] = "SM_OPS_EVENT_TYPE_ACTIVITY_TROPHY_RANK";
}  // namespace SMActivityTypes

// The config-hub modules whose names key the entries of the sand treasure and the circus gift.
namespace SMActivityModules {
inline constexpr char SandyTreasure[] = "sm_config_activity_sandytreasure";
inline constexpr char ThreeGiftPack[] = "sm_config_activity_three_giftpack";
inline constexpr char CircusGift[] = "sm_config_activity_circusgift";
}  // namespace SMActivityModules

// Where the screw activities meet the screw home and the screw game: the entries of the home's two side bars, and
// the activities that hear of a level's end.
namespace SMActivityHelper {

using ActivityMap = OrderedMap<std::string, ActivityEntityBase*>;

// The entries in the order in which a side bar takes them, each filled by its activity's register function.
Slots<HomeEntryFactory>& RightHomeEntries();
Slots<HomeEntryFactory>& LeftHomeEntries();
// Fills the activity's slot with its factory; each entry made takes its key's place in the screw home's column.
void FillRightHomeEntry(std::string_view activity, SMRightAuxItemBaseSortType key, HomeEntryFactory create);
void FillLeftHomeEntry(std::string_view activity, SMLeftAuxItemBaseSortType key, HomeEntryFactory create);

// Adds the filled entries to a side bar's factories; a key that is there already is replaced.
void RegisterRightHomeUICreateFunc(ActivityHelper::HomeEntryFactories& factories);
void RegisterLeftHomeUICreateFunc(ActivityHelper::HomeEntryFactories& factories);

// Fills the screw game's map, as a level starts, with the activities that run: the three gift pack, the pass and the
// duel, each under its type.
void ActiveActivity(ActivityMap& activities);

// The screw level that the player is on: the passed levels and one. After a win it is the next one's.
int GetCurLevel();

void OnPurchased(int shopId);
// No screw activity takes a turn on the way back from a level.
bool CanShowUI();
void CloseUIForGotoGame();

}  // namespace SMActivityHelper

// Hands the screw home's side bars their activity entries.
void RegisterSMActivityHelper();

}  // namespace velmora::ScrewScripts

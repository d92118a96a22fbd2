/*
 * Goes through named popup slots on the way home and stops at the first that reports a window. The
 * slots are filled elsewhere through backHomePopups, so the lists here decide nothing but who is
 * asked and in which order.
 */
#include <algorithm>
#include <initializer_list>

#include "app/home_popups.h"
#include "liveops/core/activities/activity_helper.h"

namespace velmora::ActivityHelper {
namespace {

// Asking has an effect, since a slot that answers true has opened its window. The search ends
// there, which keeps a second window from opening on top. Names with an empty slot are skipped.
bool AnyShows(std::initializer_list<std::string_view> popups) {
  return std::ranges::any_of(popups, [](std::string_view name) {
    const Callback<bool()>* tryShow = backHomePopups.Find(name);
    return tryShow && (*tryShow)();
  });
}

}  // namespace

bool CanShowFinishOrReward() {
  return AnyShows({"CollectRoomCanShowFinishOrReward", "RankCanShowFinishOrReward", "LevelRushCanShowFinishOrReward"});
}

// The order is the priority: a battle pass popup is reached only if the gift packs and the others
// above it showed nothing.
bool CanShowUI() {
  return AnyShows({"ThreeGiftPackCanShowUI",
                   "ThreeGiftPackBeeCanShowUI",
                   "ActivityStreakBallCanShowUI",
                   "ActivityStreakSeabedCanShowUI",
                   "ActivityFlowerDungeonCanShowUI",
                   "ActivityParisDungeonCanShowUI",
                   "BullsEyeCanShowUI",
                   "WinStreakCanShowUI",
                   "BattlePassCanShowUI",
                   "BattleCatPassCanShowUI",
                   "ActivityRankCanShowUI",
                   "TrophyRankCanShowUI",
                   "AirshipRaceCanShowUI",
                   "ActivitySandyTreasureCanShowUI",
                   "ActivityMushroomCanShowUI",
                   "ActivityLevelRushCanShowUI",
                   "ActivityEndlessCanShowUI",
                   "ActivityEndlessMusicCanShowUI",
                   "ActivityDailyChallengeNewCanShowUI",
                   "ActivityGolfVSCanShowUI",
                   "ActivityEndlessSeaCanShowUI"});
}

}  // namespace velmora::ActivityHelper

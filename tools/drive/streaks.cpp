/*
 * Brings timed activities into a wanted state for a driven game. The functions that open one share
 * WaitForRun, which makes the player eligible and skips time until the run is on; they then ask
 * the activity's own rules, throw DriveError if it is still closed, mark first-visit windows as
 * seen where asked, and refresh the activities. The remaining functions change an activity
 * directly, by its stored layer, a listed run or dug cells.
 */
#include "drive/streaks.h"

#include "drive/activity_listing.h"
#include "drive/driver.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/streak/streak_activity.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr double kHour = 3600;
// Seven days of 24 hours, the most that the clock is moved while waiting for a run.
constexpr int kWeekHours = 168;

// Lets the player take part and moves the clock on, an hour at a time, until the activity's run is open and not in
// its reward time: outside its run the server does not list it.
void WaitForRun(Driver& game, ActivityEntityBase& activity) {
  auto* profile = StorageManager::GetStorage<StorageM3Game>();
  // The count is only ever raised, so a player who is further on keeps their progress.
  if (profile->PlayedLevelCount() < kStreakPlayedLevels) profile->SetPlayedLevelCount(kStreakPlayedLevels);
  const auto running = [&] {
    return activity.InitedFromServer() && activity.IsInited && activity.IsActivityOpened() &&
           !activity.IsActivityInReward();
  };
  // The first request comes before any skip, so a run that is already open costs no hours of game
  // time.
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.Step(10);
  // The listing is asked for again after each hour, as a run may have begun in it. After a week
  // the loop ends without an error, which is why the callers check for themselves that the
  // activity opened.
  for (int hours = 0; !running() && hours < kWeekHours; ++hours) {
    game.Skip(kHour);
    ActivityManager::Instance().RequestActivityInfosFromServer();
    game.Step(10);
  }
  RefreshActivities(game);
}

}  // namespace

StreakLadderActivity& OpenStreakLadder(Driver& game, const StreakLadderTraits& traits) {
  StreakLadderActivity& ladder = StreakLadderActivity::Of(traits);
  WaitForRun(game, ladder);
  if (!ladder.Rules().IsOpen()) throw DriveError("the ladder never opened");
  return ladder;
}

void SetStreakLayer(Driver& game, const StreakLadderTraits& traits, int layer, int lastShown) {
  StreakLadderActivity& ladder = StreakLadderActivity::Of(traits);
  ladder.Rules().SetCurLayerNum(layer);
  ladder.Rules().SetLastLayerNum(lastShown);
  ladder.Storage().SetIsOpenActivityJoinUI(true);
  ladder.Storage().SetIsPlayPreviewAni(true);
  RefreshActivities(game);
}

ActivityLevelRushManager& OpenLevelRush(Driver& game, bool seen) {
  ActivityLevelRushManager& rush = ActivityLevelRushManager::Instance();
  WaitForRun(game, rush);
  if (!rush.IsEnable()) throw DriveError("the level rush never opened");
  // False leaves the stored flag as it is; it does not make a window that was seen count as new.
  if (seen) rush.LevelRushStorange()->SetIsFirstPopuped(true);
  RefreshActivities(game);
  return rush;
}

ActivityMushroomManager& OpenBaskets(Driver& game, bool seen) {
  ActivityMushroomManager& baskets = ActivityMushroomManager::Instance();
  WaitForRun(game, baskets);
  if (!baskets.IsActive()) throw DriveError("the baskets never opened");
  if (seen) baskets.StorageMushroom().SetIsPopup(true);
  RefreshActivities(game);
  return baskets;
}

SandTreasureActivity& OpenSandTreasure(Driver& game, bool joined, int played) {
  SandTreasureActivity& treasure = SandTreasureActivity::Of(kTileSandTreasure);
  // This has to come before the wait, which lifts any count under five. A `played` of 3 ends up as
  // 5, still short of the ten needed, so the preview is what must be open below.
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(played);
  WaitForRun(game, treasure);
  const bool ready = played >= kSandPlayedLevels ? treasure.Rules().IsOpen() : treasure.Rules().IsPreviewOpen();
  if (!ready) throw DriveError("the sand treasure never opened");
  if (joined) {
    treasure.StorageSandyTreasure().SetIsOpenActivityJoinUI(true);
    treasure.StorageSandyTreasure().SetGuideIsComplete(true);
  }
  RefreshActivities(game);
  return treasure;
}

void ListSandRun(Driver& game, SandTreasureActivity& treasure, const std::string& id, int hoursLeft) {
  constexpr int64_t kHourMs = 3'600'000;
  // The times are offsets in milliseconds: one hour left gives an end at 3,600,000, and none left
  // gives -1,800,000, which is past while the rewards still have two hours.
  ListActivity({.id = id,
                .type = treasure.Guid(),
                .startsIn = -2 * kHourMs,
                .endsIn = hoursLeft > 0 ? hoursLeft * kHourMs : -kHourMs / 2,
                .rewardsEndIn = 2 * kHourMs});
  treasure.UpdateActivityState();
  game.Step(2);
}

void DigSome(SandTreasureActivity& treasure, int cells) {
  SandTreasureRules& rules = treasure.Rules();
  const auto items = rules.GetItemDatasByProgress(treasure.StorageSandyTreasure().CurProgerss());
  if (!items->empty()) {
    // The loop runs over a copy of the ids, so it does not depend on the item's own list staying
    // unchanged while cells are finished.
    for (const int cell : std::vector((*items)[0].sandIds)) {
      rules.FinishSand(cell);
      rules.CheckSandIndex(cell);
    }
  }
  // Ten cells means 0, 3, 6 and 9. A cell that the first item also covers goes through both calls
  // again.
  for (int cell = 0; cell < cells; cell += 3) {
    rules.FinishSand(cell);
    rules.CheckSandIndex(cell);
  }
}

}  // namespace velmora

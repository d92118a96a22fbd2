#include "drive/streaks.h"

#include "drive/driver.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/streak/streak_activity.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr double kHour = 3600;
constexpr int kWeekHours = 168;

void RefreshActivities(Driver& game) {
  ActivityManager::Instance().UpdateActivityState();
  ActivityManager::AnnounceChange();
  game.Step(2);
}

}  // namespace

StreakLadderActivity& OpenStreakLadder(Driver& game, const StreakLadderTraits& traits) {
  auto* profile = StorageManager::GetStorage<StorageM3Game>();
  if (profile->PlayedLevelCount() < kStreakPlayedLevels) profile->SetPlayedLevelCount(kStreakPlayedLevels);
  StreakLadderActivity& ladder = StreakLadderActivity::Of(traits);
  // Not listed outside its run, and in its reward time no longer counting: on to the next run.
  const auto running = [&] {
    return ladder.InitedFromServer() && ladder.IsInited && ladder.IsActivityOpened() && !ladder.IsActivityInReward();
  };
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.Step(10);
  for (int hours = 0; !running() && hours < kWeekHours; ++hours) {
    game.Skip(kHour);
    ActivityManager::Instance().RequestActivityInfosFromServer();
    game.Step(10);
  }
  RefreshActivities(game);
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
  auto* profile = StorageManager::GetStorage<StorageM3Game>();
  if (profile->PlayedLevelCount() < kStreakPlayedLevels) profile->SetPlayedLevelCount(kStreakPlayedLevels);
  ActivityLevelRushManager& rush = ActivityLevelRushManager::Instance();
  const auto running = [&] {
    return rush.InitedFromServer() && rush.IsInited && rush.IsActivityOpened() && !rush.IsActivityInReward();
  };
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.Step(10);
  for (int hours = 0; !running() && hours < kWeekHours; ++hours) {
    game.Skip(kHour);
    ActivityManager::Instance().RequestActivityInfosFromServer();
    game.Step(10);
  }
  if (!rush.IsEnable()) throw DriveError("the level rush never opened");
  if (seen) rush.LevelRushStorange()->SetIsFirstPopuped(true);
  RefreshActivities(game);
  return rush;
}

}  // namespace velmora

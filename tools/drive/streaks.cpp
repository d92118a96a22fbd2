#include "drive/streaks.h"

#include "drive/driver.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/streak/streak_activity.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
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

// Lets the player take part and moves the clock on, an hour at a time, until the activity's run is open and not in
// its reward time: outside its run the server does not list it.
void WaitForRun(Driver& game, ActivityEntityBase& activity) {
  auto* profile = StorageManager::GetStorage<StorageM3Game>();
  if (profile->PlayedLevelCount() < kStreakPlayedLevels) profile->SetPlayedLevelCount(kStreakPlayedLevels);
  const auto running = [&] {
    return activity.InitedFromServer() && activity.IsInited && activity.IsActivityOpened() &&
           !activity.IsActivityInReward();
  };
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.Step(10);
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
  if (seen) rush.LevelRushStorange()->SetIsFirstPopuped(true);
  RefreshActivities(game);
  return rush;
}

// The local server does not schedule the baskets yet: their run is handed to the game as the server would list it.
ActivityMushroomManager& OpenBaskets(Driver& game, bool seen) {
  constexpr int64_t kRun = 24 * 3'600'000;
  auto* profile = StorageManager::GetStorage<StorageM3Game>();
  if (profile->PlayedLevelCount() < kStreakPlayedLevels) profile->SetPlayedLevelCount(kStreakPlayedLevels);
  ActivityMushroomManager& baskets = ActivityMushroomManager::Instance();
  const int64_t now = APIManager::Instance().GetServerTime();
  proto::SGetResActivities list;
  proto::ResActivity& entry = *list.add_activities();
  entry.set_activity_id("baskets_drive");
  entry.set_activity_type(baskets.Guid());
  entry.set_start_time(now - kRun);
  entry.set_end_time(now + kRun);
  entry.set_reward_end_time(now + 2 * kRun);
  entry.set_config(R"({"activitypublicconfig": [{"Id": 1}]})");
  ActivityManager::Instance().ParseActivityServerData(list);
  RefreshActivities(game);
  if (!baskets.IsActive()) throw DriveError("the baskets never opened");
  if (seen) baskets.StorageMushroom().SetIsPopup(true);
  RefreshActivities(game);
  return baskets;
}

}  // namespace velmora

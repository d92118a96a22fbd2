/*
 * Supplies the tile game's half of the trophy contest: the table of accessors, names and analytics
 * events through which the shared TrophyContest reaches this mode's configs and records, and the
 * check that opens a contest window unasked. The table's win test and play action bind it to the
 * tile levels. CanShowUI picks one of three windows by the contest's state and stamps the time in
 * the activity's record, which bars another popup that day.
 */
#include "liveops/trophyrank/trophy_rank.h"

#include "app/scenes/scene_fsm.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/m3_game_helper.h"
#include "liveops/contests/contest_look.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "network/api_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

StorageM3Game& Profile() { return *StorageManager::GetStorage<StorageM3Game>(); }

// Asks about the level that LevelDataModel holds at the moment of the call, so it has to run while
// the won level is still the current one.
bool CountsWin() {
  const LevelDataModel& level = LevelDataModel::Instance();
  return !level.IsLevelEnum(LevelEnum::Challenge) && !level.IsLevelEnum(LevelEnum::ChallengeNew) &&
         !level.IsDungeonLevel();
}

}  // namespace

// Each accessor looks its singleton up when called, so filling this table creates none of the
// managers. Fields left out keep the defaults of TrophyTraits, such as a boardRowHeight of 120.
const TrophyTraits ActivityTrophyRankManager::kTraits{
    .activityType = "OPS_EVENT_TYPE_ACTIVITY_TROPHY_RANK",
    .winEvent = "m3GameVictory",
    .windowFolder = "UI/Activities/TrophyRank/Prefabs/",
    .atlas = "ActivityTrophyRankAtlas",
    .config = []() -> ConfigManagerBase& { return TrophyRankConfigManager::Instance(); },
    .serverSheets = []() -> TrophyRank::ActivityConfigSheets& { return ActivityTrophyRankConfigManager::Instance(); },
    .record = [](const std::string& id) -> std::shared_ptr<StorageTrophyRankActivity> {
      return ActivityEntityBase::ActivityStorageData().ActivityTrophyRank().GetOrAdd(id);
    },
    .clearRecords = [] { ActivityEntityBase::ActivityStorageData().ActivityTrophyRank().Clear(); },
    .lastRewardGroup = [] { return Profile().TrophyRankLastRewardGroupId(); },
    .setLastRewardGroup = [](int group) { Profile().SetTrophyRankLastRewardGroupId(group); },
    .openCondition = [](const std::vector<int>& type,
                        const std::vector<int>& param) { return ActivityManager::CheckOpenType(type, param); },
    .countsWin = &CountsWin,
    .level = [] { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); },
    .reason = ItemChangeReason::Trophyrank,
    .iconEvent = GameEventType::GameEventTileTrophyrankIcon,
    .playEvent = GameEventType::GameEventTileTrophyrankPlay,
    .finishEvent = GameEventType::GameEventTileTrophyrankFinish,
    .rewardEvent = GameEventType::GameEventTileTrophyrankReward,
    .iconPopEvent = GameEventType::GameEventTileTrophyrankIconPop,
    .contest = []() -> TrophyContest& { return ActivityTrophyRankManager::Instance(); },
    .play =
        [] {
          if (M3GameHelper::IsPlayCheck()) SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
        },
};

bool ActivityTrophyRankManager::CanShowUI() {
  StorageTrophyRankActivity& record = Record();
  // One stamp covers all three windows: a start popup seen in the morning also holds back the
  // board for the rest of that day.
  if (!IsOpen() || Contests::IsToday(record.UiPopTime())) return false;
  if (IsActivityInReward()) {
    // Returns before the stamp below, so a refused call does not use up the day.
    if (!IsJoined() || record.IsReceived()) return false;
    OpenWindow("TrophyRewards", true);
    BITileTrophyrankIconPop("榜单");
  } else if (IsJoined()) {
    OpenWindow("TrophyMain", true);
    BITileTrophyrankIconPop("榜单");
  } else {
    OpenWindow("TrophyPop", true);
    BITileTrophyrankIconPop("start");
  }
  record.SetUiPopTime(static_cast<uint64_t>(APIManager::Instance().GetServerTime()));
  return true;
}

}  // namespace velmora

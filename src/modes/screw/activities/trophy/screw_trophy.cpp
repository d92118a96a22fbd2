/*
 * Runs the screw mode's trophy contest on the shared TrophyContest, with a table of callbacks
 * supplying the mode's own storage, events, art and way into a level. Three questions from the
 * home popup queue decide which contest window may open. They share one stored pop time, so a yes
 * to one silences the others for that day, while a refusal may still announce a change of the
 * activity. Registration ties the windows, the home button and the popup slots to the one manager
 * instance.
 */
#include "modes/screw/activities/trophy/screw_trophy.h"

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "engine/core/numbers.h"
#include "framework/events/game_event_names.h"
#include "liveops/contests/contest_look.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/config_hub/config_module.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "modes/screw/core/utils/client_utils.h"
#include "network/api_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// The last reward group is kept in this record, apart from the contest's own records, so the
// table's clearRecords leaves it alone.
StorageM3Game& Profile() { return *StorageManager::GetStorage<StorageM3Game>(); }
// The stored level is one behind the number reported: a stored 41 gives level 42.
int ScrewLevel() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() + 1; }

// A screw life for the level, then into it; a shortfall has opened the lives' window instead.
void PlayScrewLevel() {
  ClientUtils::ConsumeResource(ResourceId::SMEnergy, 1, [](bool) { SceneFsm::Instance().TransitionSMGame(); }, {}, true,
                               {ItemChangeReason::SmitemChangeReasonPlayLevelStart, std::to_string(ScrewLevel())});
  // Stands outside the callback, so the home queue is broken off whether or not the life could be
  // paid.
  BackHomeControl::BreakPopQueue();
}

}  // namespace

// The manager's constructor takes this very table, so the table cannot ask for the manager while
// it is being built. The contest callback puts that off until it is called, and the storage and
// config callbacks likewise look up their objects at call time.
const TrophyTraits SMActivityTrophyRankManager::kTraits{
    .activityType = SMActivityTypes::TrophyRank,
    .winEvent = Game::M3GameEvent::M3_GAME_VICTORY_SM,
    .windowFolder = "ScrewExport/ScrewMatch/Activities/SMTrophyRank/Prefabs/",
    .atlas = "SMActivityTrophyRankAtlas",
    .config = []() -> ConfigManagerBase& { return SMTrophyRankConfigManager::Instance(); },
    .serverSheets = []() -> TrophyRank::ActivityConfigSheets& { return SMActivityTrophyRankConfigManager::Instance(); },
    .record = [](const std::string& id) -> std::shared_ptr<StorageTrophyRankActivity> {
      // Records are kept by id and created on the first request, so a run with a new id starts
      // with a record of its own.
      return ActivityEntityBase::ActivityStorageData().ActivitySMTrophyRank().GetOrAdd(id);
    },
    .clearRecords = [] { ActivityEntityBase::ActivityStorageData().ActivitySMTrophyRank().Clear(); },
    .lastRewardGroup = [] { return Profile().SMTrophyRankLastRewardGroupId(); },
    .setLastRewardGroup = [](int group) { Profile().SetSMTrophyRankLastRewardGroupId(group); },
    .openCondition = [](const std::vector<int>& type,
                        const std::vector<int>& param) { return ActivityManager::SMCheckOpenType(type, param); },
    // Every won screw level; a duel battle's win comes by another event.
    .countsWin = [] { return true; },
    .level = &ScrewLevel,
    .reason = ItemChangeReason::SmitemChangeReasonTrophyrank,
    .iconEvent = GameEventType::SmgameEventTileTrophyrankIcon,
    .playEvent = GameEventType::SmgameEventTileTrophyrankPlay,
    .finishEvent = GameEventType::SmgameEventTileTrophyrankFinish,
    .rewardEvent = GameEventType::SmgameEventTileTrophyrankReward,
    .iconPopEvent = GameEventType::SmgameEventTileTrophyrankIconPop,
    .redrawsRewardGroupUntilOpen = true,
    .contest = []() -> TrophyContest& { return SMActivityTrophyRankManager::Instance(); },
    .play = &PlayScrewLevel,
    .unnamedRobot = "&key.UI_SMTrophy_robot_name",
    .collectCup = "Root/Box/e_di/e_gai2",
    // The player's row counts as out of view as soon as an edge cuts it.
    .boardRowHeight = 118,
    .pinTopSlack = 0.01f,
    .pinBottomSlack = 0,
};

// The time compared is the one Granted writes, whichever window it was for. A start popup granted
// in the morning makes this false for the board too, so a player who joins at noon is not shown
// the board by the queue until the next day.
bool SMActivityTrophyRankManager::MayPopToday() {
  return SceneFsm::Instance().IsInHome() && IsOpen() && !Contests::IsToday(Record().UiPopTime());
}

std::vector<ScrewMatchGameManager::DebugCfg> SMActivityTrophyRankManager::GetDebugCfg() {
  return {{"清楚活动数据", [this](const std::string&, const std::string&) { ClearCache(); }},
          {"设置自己分数",
           [this](const std::string& score, const std::string&) {
             // Input that does not parse as an integer leaves the score as it was.
             if (const auto value = Numbers::TryParseInt(score)) SetSelfScore(*value);
           }},
          {"打开奖励界面", [this](const std::string&, const std::string&) {
             if (IsOpen() && IsJoined()) OpenWindow("TrophyRewards", false, Args{true});
           }}};
}

// Each of the three questions calls this just before answering yes. The time is stamped before the
// change is announced, so whatever reacts to the change already finds the day used up.
void SMActivityTrophyRankManager::Granted(std::string_view kind) {
  BITileTrophyrankIconPop(kind);
  Record().SetUiPopTime(static_cast<uint64_t>(APIManager::Instance().GetServerTime()));
  ExecuteActivityChange();
}

bool SMActivityTrophyRankManager::CanShowUIPop() {
  // Cleared before any test, so the flag speaks for the latest asking alone and a refusal does not
  // leave an old yes behind.
  uiPopOpened = false;
  if (!MayPopToday() || IsActivityInReward() || IsJoined()) return false;
  Granted("start");
  uiPopOpened = true;
  return true;
}

bool SMActivityTrophyRankManager::CanShowUIMain() {
  if (!MayPopToday() || IsActivityInReward()) return false;
  // The change is announced without stamping the time, so a refusal for a player who has not
  // joined does not use up the day's popup.
  if (!IsJoined() || uiPopOpened) {
    ExecuteActivityChange();
    return false;
  }
  Granted("榜单");
  return true;
}

bool SMActivityTrophyRankManager::CanShowUIRewards() {
  if (!MayPopToday() || !IsActivityInReward()) return false;
  if (!IsJoined()) {
    ExecuteActivityChange();
    return false;
  }
  // A claimed reward refuses quietly, with neither a stamp nor an announcement.
  if (Record().IsReceived()) return false;
  Granted("榜单");
  return true;
}

void RegisterScrewTrophy() {
  RegisterScrewWindows<TrophyPopController, TrophyMainController, TrophyRewardsController, TrophyCollectController>();
  // The registered name differs from the class name, so renaming the class must not change this
  // string along with it.
  RegisterComponent<TrophyRankButtonController>("SMTrophyRankButtonController");
  RegisterConfigModule<SMTrophyRankConfigManager>();
  SMActivityTrophyRankManager& contest = SMActivityTrophyRankManager::Instance();
  RegisterActivity(contest);
  SMActivityHelper::FillLeftHomeEntry(
      SMActivityTypes::TrophyRank, SMLeftAuxItemBaseSortType::TrophyRank, [](Node* parent) {
        return TrophyEntrance::CreateHomeUI<TrophyRankButtonController>(SMActivityTrophyRankManager::kTraits, parent);
      });
  // The same argument the testers' entry passes when it opens the final board.
  const auto params = [] { return Args{true}; };
  HomePopupSlots().Fill(SMUINameConst::TrophyPop,
                        {[] { return SMActivityTrophyRankManager::Instance().CanShowUIPop(); }, params});
  HomePopupSlots().Fill(SMUINameConst::TrophyMain,
                        {[] { return SMActivityTrophyRankManager::Instance().CanShowUIMain(); }, params});
  HomePopupSlots().Fill(SMUINameConst::TrophyRewards,
                        {[] { return SMActivityTrophyRankManager::Instance().CanShowUIRewards(); }, params});
}

}  // namespace velmora::ScrewScripts

/*
 * Runs a track that wins climb and losses reset. Set-up indexes the config rows, fixes a config id
 * in the activity's stored record and builds the steps from that row. From then on the stored
 * progress is the position that the queries, the popups and the victory strip read. LevelComplete
 * moves it, an unclaimed box holds it, and OpenRewardBox claims that box so that the next win
 * counts again. TokenCollect carries the wins of the level, and _wonStep hands a move that is
 * already stored over to ShowGameVictoryUI.
 */
#include "liveops/levelrush/level_rush_manager.h"

#include <algorithm>

#include "app/guide/guide_sub_system.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "economy/rewards/chest_windows.h"
#include "engine/core/log.h"
#include "engine/layout/layout.h"
#include "engine/timing/clock.h"
#include "engine/timing/date_time.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_time.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/levelrush/level_rush_windows.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_window.h"

namespace velmora {
namespace {

ActivityLevelRushManager& Rush() { return ActivityLevelRushManager::Instance(); }
LevelRushConfigManager& Module() { return LevelRushConfigManager::Instance(); }
StorageHome& Home() { return *StorageManager::GetStorage<StorageHome>(); }
Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }
std::string Today() { return DateTime::Now().ToString("yyyy-MM-dd"); }

// Used both when a win is counted and when the victory strip is shown, so the two agree: a level
// of neither kind does not move the track and does not show it.
bool CountsForTheRush(const LevelDataModel& level) {
  return level.IsLevelEnum(LevelEnum::Normal) || level.IsLevelEnum(LevelEnum::ActivityCollect);
}

}  // namespace

// A step holds no progress of its own; this and the next query read the stored one when asked.
// With progress 4, step 3 has arrived and is also full towards its next, as its NextId is 4, while
// step 4 has just arrived.
bool LevelRushData::IsArriveProgress() const { return Rush().CurProgress() >= Id; }
bool LevelRushData::IsFullNextProgress() const { return Rush().CurProgress() >= NextId; }
bool LevelRushData::IsExistRewardBox() const { return Rush().IsExistRewardBox(Id); }
bool LevelRushData::IsRewarded() const { return Rush().IsRewardBox(Id); }

// Filled from the config on the first ask and kept in the step, so callers get a reference and no
// copy. While nothing has been found the list stays empty and the next ask looks again.
const ResList& LevelRushData::GetRewardDatas() {
  if (_resDatas.empty() && IsExistRewardBox()) _resDatas = Rush().GetRewards(RewardBoxId);
  return _resDatas;
}

ActivityLevelRushManager& ActivityLevelRushManager::Instance() {
  static ActivityLevelRushManager manager;
  return manager;
}

std::string ActivityLevelRushManager::Guid() const { return ActivityTypes::LevelRush; }

void ActivityLevelRushManager::InitFromServerData(const ActivityServerData& data) {
  TakeServerData(data, ActivityLevelRushConfigManager::Instance());
}

void ActivityLevelRushManager::InitServerDataFinish() {
  // The order matters: InitModel comes last because it needs the rows indexed by InitConfigHubData
  // and the config id that InitActivityData puts into the record.
  SetUpOnce(*this,
            {&ActivityLevelRushManager::InitUI, &ActivityLevelRushManager::InitConfigHubData,
             &ActivityLevelRushManager::InitActivityData, &ActivityLevelRushManager::InitModel},
            _curActivity);
}

// The window belongs to the interface of this start of the game, which a later start in the process makes anew.
void ActivityLevelRushManager::InitUI() {
  UIManager& windows = UIManager::Instance();
  // An entry that is already known is left as it is, so a repeated set-up adds no second one.
  if (!windows.WindowsInfo().Find(ActivityLevelRushContants::MainUI))
    windows.AddWindowMeta(ActivityLevelRushContants::MainUI, UIWindowLayer::Normal, UIWindowType::Normal);
}

// Wins are heard from the start: any normal win ends the level that the entrance would otherwise take as left.
void ActivityLevelRushManager::Init() {
  ActivityEntityBase::Init();
  // A repeated Init finds the flag set and leaves, so the handler is added once and a win is not
  // handled twice.
  if (std::exchange(_hearsWins, true)) return;
  LevelEvents().AddEvent(Game::M3GameEvent::M3_GAME_VICTORY, Bind(this, &ActivityLevelRushManager::OnGameVictory));
}

void ActivityLevelRushManager::Release() {
  ActivityEntityBase::Release();
  // Removes the handler only if Init added it, and clears the flag so that a later Init can listen
  // again.
  if (std::exchange(_hearsWins, false)) {
    LevelEvents().RemoveEvent(Game::M3GameEvent::M3_GAME_VICTORY, Bind(this, &ActivityLevelRushManager::OnGameVictory));
  }
}

void ActivityLevelRushManager::OnGameVictory() {
  // The home entrance puts the track back to 0 when it finds this flag still set. Clearing it here
  // covers normal wins that LevelComplete does not count, such as those before the main window was
  // first opened.
  if (LevelDataModel::Instance().IsLevelEnum(LevelEnum::Normal)) Home().SetGetInLevelRush(false);
}

void ActivityLevelRushManager::InitConfigHubData() {
  // Both dictionaries are emptied first, so rows that have left the config do not linger. Of
  // several rows with one Id the last stays.
  _rewardBoxDict.clear();
  for (const auto& row : Module().GetConfig<LevelRush::RewardBoxConfig>())
    _rewardBoxDict.insert_or_assign(row->Id, row);
  _activityCfgDict.clear();
  for (const auto& row : Module().GetConfig<LevelRush::ActivityConfig>())
    _activityCfgDict.insert_or_assign(row->Id, row);
}

void ActivityLevelRushManager::InitActivityData() {
  StorageLevelRushActivity* record = LevelRushStorange();
  // The config id is chosen once per activity record. A positive ActiveId is kept even if the
  // mapping would now name another, so a run under way does not change its track.
  if (!record || record->ActiveId() > 0) return;
  if (const auto mapping = GetMapping()) record->SetActiveId(mapping->ActivityId);
}

Rows<LevelRush::Mapping> ActivityLevelRushManager::GetMappings() { return _mappings.Get(Module()); }

RowPtr<LevelRush::Mapping> ActivityLevelRushManager::GetMapping() { return FirstRow(GetMappings()); }

void ActivityLevelRushManager::InitModel() {
  const StorageLevelRushActivity* record = LevelRushStorange();
  const RowPtr<LevelRush::ActivityConfig> row = record ? GetActivityConfig(record->ActiveId()) : nullptr;
  // Cleared before the checks, so that a missing or unusable row leaves no current activity and
  // IsEnable answers false.
  _curActivity = nullptr;
  if (!row) return;
  // Without a positive interval every step, or none, would be a box; without steps there is nothing to climb.
  if (row->ChestInterval < 1 || row->MaxLevel < 1) {
    Log::Warning("level rush: config row {} has interval {} and {} steps; the rush stays closed", row->Id,
                 row->ChestInterval, row->MaxLevel);
    return;
  }
  _curActivity = row;
  _levelRushDatas.clear();
  _levelRushRewardDatas.clear();
  for (int i = 0; i < row->MaxLevel; ++i) {
    // The steps live in the map, whose entries keep their addresses as it grows, so the pointers
    // in both vectors stay valid. Entries of a longer track set up earlier may remain in the map,
    // but the vectors no longer list them.
    LevelRushData& step = _levelRushDict[i + 1];
    step.Id = i + 1;
    step.NextId = i + 2;
    // An entry may be reused from an earlier set-up in which it carried a box, so the box is taken
    // off before the loop below places the new ones.
    step.RewardBoxId = 0;
    _levelRushDatas.push_back(&step);
  }
  for (size_t k = 0; k < row->RewardBoxList.size(); ++k) {
    // Box k stands on step interval * (k + 1), one lower as an index. With an interval of 3, 10
    // steps and four boxes, the indexes are 2, 5 and 8, which are steps 3, 6 and 9. The fourth
    // would be index 11, past the end, so it and any later box are dropped.
    const int index = row->ChestInterval * static_cast<int>(k + 1) - 1;
    if (index >= static_cast<int>(_levelRushDatas.size())) break;
    _levelRushDatas[index]->RewardBoxId = row->RewardBoxList[k];
    _levelRushRewardDatas.push_back(_levelRushDatas[index]);
  }
}

RowPtr<LevelRush::RewardBoxConfig> ActivityLevelRushManager::GetRewardBoxConfig(int id) const {
  const auto found = _rewardBoxDict.find(id);
  return found == _rewardBoxDict.end() ? nullptr : found->second;
}

RowPtr<LevelRush::ActivityConfig> ActivityLevelRushManager::GetActivityConfig(int id) const {
  const auto found = _activityCfgDict.find(id);
  return found == _activityCfgDict.end() ? nullptr : found->second;
}

void ActivityLevelRushManager::TryGetBonusReward(int boxId, ResList& rewards) const {
  const auto row = GetRewardBoxConfig(boxId);
  if (!row) return;
  // Ids and amounts are paired by position and the shorter list sets the end: three ids with two
  // amounts give two rewards.
  for (size_t i = 0; i < std::min(row->RewardIds.size(), row->Nums.size()); ++i) {
    rewards.emplace_back(static_cast<ResourceId>(row->RewardIds[i]), row->Nums[i]);
  }
}

ResList ActivityLevelRushManager::GetRewards(int boxId) const {
  ResList rewards;
  TryGetBonusReward(boxId, rewards);
  return rewards;
}

// Step ids run from 1 to MaxLevel, so progress 0 finds nothing. Callers take null as a step
// without a box.
LevelRushData* ActivityLevelRushManager::GetLevelRushData(int id) {
  for (LevelRushData* step : _levelRushDatas) {
    if (step->Id == id) return step;
  }
  return nullptr;
}

// Empty when the progress is 0 or beyond the last step, as no step matches then.
ResList ActivityLevelRushManager::GetCurrRewards() {
  LevelRushData* step = GetLevelRushData(CurProgress());
  return step ? step->GetRewardDatas() : ResList{};
}

// Asking for a known activity id creates its record if there is none yet. The storage owns the
// record; callers only borrow the pointer.
StorageLevelRushActivity* ActivityLevelRushManager::LevelRushStorange() const {
  if (ActivityId.empty()) return nullptr;
  return ActivityStorageData().LevelRush().GetOrAdd(ActivityId).get();
}

int ActivityLevelRushManager::CurProgress() const {
  const StorageLevelRushActivity* record = LevelRushStorange();
  return record ? record->CurProgress() : 0;
}

// A box id of 0 is no box, whatever the module holds under it.
bool ActivityLevelRushManager::IsExistRewardBox(int id) {
  const LevelRushData* step = GetLevelRushData(id);
  return step && step->RewardBoxId > 0 && GetRewardBoxConfig(step->RewardBoxId);
}

// A step that is absent from the claims counts as unclaimed. The answer does not tell whether a
// box stands there at all; IsExistRewardBox does.
bool ActivityLevelRushManager::IsRewardBox(int id) const {
  const StorageLevelRushActivity* record = LevelRushStorange();
  return record && record->ClaimedData().ValueOr(id, false);
}

// Looks at the present step alone. Boxes further back are searched by CanShowFinishOrReward.
bool ActivityLevelRushManager::IsExistBoxNeedReward() {
  return IsExistRewardBox(CurProgress()) && !IsRewardBox(CurProgress());
}

bool ActivityLevelRushManager::IsArriveMaxProgress() const {
  return CurProgress() >= static_cast<int>(_levelRushDatas.size());
}

// Also true for a track without boxes, since all_of holds on an empty list; IsEnable then closes
// such a track as soon as its last step is reached.
bool ActivityLevelRushManager::IsAllRearded() const {
  return std::ranges::all_of(_levelRushRewardDatas,
                             [this](const LevelRushData* step) { return IsRewardBox(step->Id); });
}

// Reaching the last step does not close the rush by itself: it stays enabled until each box on the
// track is claimed. In the reward time it stays enabled only for an unclaimed box on the present
// step, so a player between two boxes no longer sees it.
bool ActivityLevelRushManager::IsEnable() {
  if (!_curActivity || !LevelRushStorange()) return false;
  if (!ActivityManager::CheckOpenType(_curActivity->OpenType, _curActivity->OpenTypeParam, "", false)) return false;
  if (!IsActivityOpened(false) && !IsActivityInReward()) return false;
  if (IsArriveMaxProgress() && IsAllRearded()) return false;
  return !IsActivityInReward() || IsExistBoxNeedReward();
}

bool ActivityLevelRushManager::CanAutoPop() { return !IsActivityInReward() || IsExistBoxNeedReward(); }

std::string ActivityLevelRushManager::ActiveActivityGuid() {
  // Done before the check below, so the count is cleared even when the rush takes no part in the
  // level.
  TokenCollect = 0;
  return IsEnable() && !IsActivityInReward() ? Guid() : std::string();
}

void ActivityLevelRushManager::LevelComplete() {
  const StorageLevelRushActivity* record = LevelRushStorange();
  const LevelDataModel& level = LevelDataModel::Instance();
  // Dropped ahead of the early returns, so the victory window cannot replay the move of an earlier
  // level.
  _wonStep.reset();
  // Wins count only after the main window has opened once, which is when OpenMainUI sets
  // IsFirstPopuped.
  if (!record || !CountsForTheRush(level) || !record->IsFirstPopuped() || !IsEnable()) return;
  TokenCollect += 1;
  Home().SetGetInLevelRush(false);
  // The step goes with the win into the same save; the victory window only shows it.
  if (level.IsCollectReward) return;
  // Both ends are worked out before AddProgress changes the record. One win on step 2 gives a move
  // from 2 to 3. On step 3 with its box unclaimed the move is 3 to 3, and AddProgress leaves the
  // record alone for the same reason.
  const int from = CurProgress();
  _wonStep = WonStep{from, IsCanAddProgress() ? from + TokenCollect : from};
  AddProgress(TokenCollect);
}

void ActivityLevelRushManager::LevelFail() {
  const LevelDataModel& level = LevelDataModel::Instance();
  if (!LevelRushStorange()) return;
  // A loss in one of these kinds leaves the track as it was. A loss in any other kind clears the
  // pending wins and the progress, whether or not the rush is enabled at that moment.
  for (const LevelEnum kind : {LevelEnum::ActivityCollect, LevelEnum::Challenge, LevelEnum::ChallengeNew,
                               LevelEnum::Collect, LevelEnum::FlowerDungeon, LevelEnum::ParisDungeon}) {
    if (level.IsLevelEnum(kind)) return;
  }
  Log::Info("level rush: the run of wins is broken");
  // The loss itself resets the track here, so the entrance must not take the level as left and
  // reset it a second time.
  Home().SetGetInLevelRush(false);
  TokenCollect = 0;
  SetProgress(0);
}

// The gate of the climb. At progress 0 there is no step and so no box, and the first win passes.
// On step 3 with a box the answer is false until the claim and true after it. At the last step it
// is false whatever its box.
bool ActivityLevelRushManager::IsCanAddProgress() {
  const int progress = CurProgress();
  if (progress >= static_cast<int>(_levelRushDatas.size())) return false;
  if (!IsExistRewardBox(progress)) return true;
  return IsRewardBox(progress);
}

// Behind a closed gate the steps are dropped, not saved up for the time after the claim, and no
// progress event is sent.
void ActivityLevelRushManager::AddProgress(int steps) {
  StorageLevelRushActivity* record = LevelRushStorange();
  if (!record || !IsCanAddProgress()) return;
  record->SetCurProgress(record->CurProgress() + steps);
  SendProgress(record->CurProgress());
}

void ActivityLevelRushManager::SetProgress(int) {
  StorageLevelRushActivity* record = LevelRushStorange();
  if (!record) return;
  record->SetCurProgress(0);
  SendProgress(0);
}

void ActivityLevelRushManager::SendProgress(int progress) const {
  GameBIManager::Instance().SendCommonOpsEvent(CommonOpsEventType::LevelRush, CommonOpsEventAction::Progress,
                                               ActivityId, {std::to_string(progress)});
}

// The home entrance calls this for a level that was left; pending wins go together with the
// progress.
void ActivityLevelRushManager::ResetLevelRushProgress() {
  TokenCollect = 0;
  SetProgress(0);
}

void ActivityLevelRushManager::ShowGameVictoryUI(UIWindow& window) {
  const StorageLevelRushActivity* record = LevelRushStorange();
  const LevelDataModel& level = LevelDataModel::Instance();
  if (!record || !record->IsFirstPopuped() || !CountsForTheRush(level)) return;
  const bool collecting = level.IsLevelEnum(LevelEnum::ActivityCollect);
  // The anchor sits at a different path in the window of a collecting level. A window without the
  // anchor shows no strip.
  const Ref<Node> anchor = window.FindObj(collecting ? "FirstGroup/LevelRushPoint" : "Root/LevelRushPoint");
  if (!anchor) return;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(ActivityLevelRushContants::Preview);
  if (!layout) return;
  anchor->SetActive(true);
  const Ref<Node> preview = layout->Instantiate(anchor.Get());
  preview->ResetLocalPose();
  // Taken and cleared at once, so a move is played a single time. When there is none, as after a
  // level with IsCollectReward set, the ends are worked out below from the pending wins by the
  // same rule as in LevelComplete.
  const std::optional<WonStep> won = std::exchange(_wonStep, std::nullopt);
  const int from = won ? won->from : CurProgress();
  const int to = won ? won->to : IsCanAddProgress() ? from + TokenCollect : from;
  preview->GetOrAdd<LevelRushPreviewController>()->RefreshInGame(from, to);
  // Switched off and on again so that the controller's OnEnable runs with the ends just handed
  // over; that is what starts the animation.
  preview->SetActive(false);
  preview->SetActive(true);
  // A recorded move is already part of the progress, and adding it again would count the win
  // twice. Otherwise the wins are added only now, after both ends were read.
  if (!won) AddProgress(TokenCollect);
}

bool ActivityLevelRushManager::OpenMainUI(bool isPop) {
  if (!IsEnable() || !GuideSubSystem::Instance().isFinished(GuideTrigger::GoToRcGame) || !SceneAllowsWindow())
    return false;
  if (!UIManager::Instance().OpenWindow(ActivityLevelRushContants::MainUI, isPop, {})) return false;
  // IsEnable has already found a record, so it is there to write to. The flag is set only once the
  // window has opened, and from then on wins count.
  LevelRushStorange()->SetIsFirstPopuped(true);
  return true;
}

// The day is stamped only when the window has opened.
bool ActivityLevelRushManager::CanShowUI() {
  if (!IsEnable()) return false;
  StorageLevelRushActivity* record = LevelRushStorange();
  // Once the window has been opened for the first time, it comes up by itself at most once a day.
  // Before that the time stamp is not consulted.
  if (record->IsFirstPopuped() && CommonUtils::IsSameDayWithToday(record->PopupTimeStampMs())) return false;
  // Read ahead of OpenMainUI, which sets this flag to true.
  const bool wasFirst = record->IsFirstPopuped();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileLevelrushIconPop,
                                          std::to_string(LevelGroupSystem::Instance().GetCurLevelCountIdx()), Today());
  if (!OpenMainUI(true)) return false;
  record->SetPopupTimeStampMs(static_cast<uint64_t>(Clock::UnixMilliseconds()));
  if (wasFirst) ExecuteActivityChange();
  return true;
}

bool ActivityLevelRushManager::CanShowFinishOrReward() {
  if (!IsEnable() || CurProgress() < 0) return false;
  // Searches upwards for the first unclaimed box at or below the progress. With boxes on 3 and 6,
  // the box on 3 claimed and progress 6, it passes 3 and opens the window for 6. Id 0 has no step
  // and is passed over.
  for (int id = 0; id <= CurProgress(); ++id) {
    if (!IsExistRewardBox(id) || IsRewardBox(id)) continue;
    if (!OpenMainUI(true)) return false;
    LevelRushStorange()->SetPopupWinTimeStampMs(static_cast<uint64_t>(Clock::UnixMilliseconds()));
    return true;
  }
  return false;
}

bool ActivityLevelRushManager::OpenRewardBox(Action<> finishCall) {
  StorageLevelRushActivity* record = LevelRushStorange();
  const int progress = CurProgress();
  // The step, the window and the video may each ask for the same box: it is paid once.
  if (!record || !IsExistRewardBox(progress) || IsRewardBox(progress)) return false;
  const LevelGroupSystem& levels = LevelGroupSystem::Instance();
  const ItemChangeReasonArgs reason(ItemChangeReason::LevelRush, std::to_string(levels.GetPassedLevelCount()),
                                    std::to_string(LevelDataModel::Instance().CurrLevelID));
  // Fetched once, so the box that is shown and the tally below work from the same list.
  const ResList rewards = GetCurrRewards();
  // The claim waits for this call: if the box's window cannot open, nothing is marked and the box
  // can be asked for again. finishCall is moved away here and must not be used further down.
  if (!CommonGetRewardBoxController::ShowAndUpdateUserData(rewards, reason, ActivityLevelRushContants::Box,
                                                           std::move(finishCall))) {
    return false;
  }
  record->ClaimedData().Set(progress, true);
  // Away from home, coins and keys also join the win tally: with 50 coins on it, a box of 100
  // makes 150. Other rewards are left out of the tally.
  if (!SceneFsm::Instance().IsInHome()) {
    auto& tally = StorageManager::GetStorage<StorageM3Game>()->WinResData();
    for (const ResData& reward : rewards) {
      if (reward.id != ResourceId::Coin && reward.id != ResourceId::Key) continue;
      const int id = static_cast<int>(reward.id);
      tally.Set(id, tally.ValueOr(id, 0) + reward.count);
    }
  }
  // The box marked paid and what it holds go to the disk in one save, before its window shows them.
  KeptClaims::SaveWithProfile();
  return true;
}

// Scroll position of the strip, from 0 to 1. With 10 steps, progress 1 gives 0, progress 5 gives 3
// / 7.18 or about 0.42, and progress 9 gives 1. The division is reached only for a progress from 2
// to n - 2, hence with at least 4 steps, so the divisor is never below 1.18.
float ActivityLevelRushManager::GetLocationPos() const {
  const int n = static_cast<int>(_levelRushDatas.size()), p = CurProgress();
  if (p > n - ViewShowHalf) return 1;
  if (p < ViewShowHalf) return 0;
  return static_cast<float>(p - ViewShowHalf) / (static_cast<float>(n - ViewShowMax) + 1.18f);
}

std::string ActivityLevelRushManager::GetProgressStr() const {
  return std::to_string(CurProgress()) + "/" + std::to_string(_levelRushDatas.size());
}

// With 3 of 10 steps the bar stands at 0.3. The two checks also keep an empty track away from the
// division: progress 0 leaves at the first and a higher one at the second.
float ActivityLevelRushManager::GetProgressValue() const {
  const int n = static_cast<int>(_levelRushDatas.size()), p = CurProgress();
  if (p < 1) return 0;
  if (p >= n) return 1;
  return static_cast<float>(p) / static_cast<float>(n);
}

// Writes to the record directly, past the box gate and without a progress event, so it can step
// over unclaimed boxes or beyond the last step.
void ActivityLevelRushManager::DebugAddProgress(int steps) {
  if (StorageLevelRushActivity* record = LevelRushStorange()) record->SetCurProgress(record->CurProgress() + steps);
}

// Empties the records of every level rush id, not just the present one. The next LevelRushStorange
// call makes a fresh record.
void ActivityLevelRushManager::DebugClearData() { ActivityStorageData().LevelRush().Clear(); }

}  // namespace velmora

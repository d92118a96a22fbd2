/*
 * Runs an activity in which completed normal levels fill a bar and open baskets along it.
 * InitServerDataFinish builds the run through SetUpRun, and a null _curActivity afterwards means
 * the activity is closed. LevelComplete raises the stored count and marks the baskets it reaches,
 * CanShowUI then opens the window at home, and ReceiveAward pays a basket and gathers its rewards
 * in storeResMap until ShowRewardUI hands them to the animation. Counts and basket states live in
 * the stored record, while the config rows are looked up again at each set-up.
 */
#include "liveops/mushroom/mushroom_manager.h"

#include <algorithm>
#include <utility>

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "economy/wallet/user_data.h"
#include "engine/core/log.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_choice.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/streak_records.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

MushroomConfigManager& Module() { return MushroomConfigManager::Instance(); }
std::string LevelNumber() { return std::to_string(LevelGroupSystem::Instance().GetCurLevelCountIdx()); }

}  // namespace

ActivityMushroomManager& ActivityMushroomManager::Instance() {
  static ActivityMushroomManager manager;
  return manager;
}

std::string ActivityMushroomManager::Guid() const { return "OPS_EVENT_TYPE_ACTIVITY_MUSHROOM"; }

// Creates the record for this ActivityId on first use, so even a const getter can add to storage.
// The record is added before OnReceiveAward is called, so a listener that reads it back finds it
// and does not create a second one.
StorageMushroomActivity& ActivityMushroomManager::StorageMushroom() const {
  auto& records = ActivityStorageData().ActivityMushroom();
  if (!records.ContainsKey(ActivityId)) {
    records.Add(ActivityId, std::make_shared<StorageMushroomActivity>());
    if (OnReceiveAward) OnReceiveAward();
  }
  return *records[ActivityId];
}

void ActivityMushroomManager::InitFromServerData(const ActivityServerData& data) {
  TakeServerData(data, ActivityMushroomConfigManager::Instance());
}

void ActivityMushroomManager::InitServerDataFinish() {
  // IsInited becomes true only when the set-up ends with a usable config, so a call that found
  // none can be followed by another try. The dictionary is cleared for that reason.
  if (IsInited) return;
  _activityCfgDict.clear();
  for (const auto& row : Module().GetConfig<Mushroom::ActivityConfig>())
    _activityCfgDict.insert_or_assign(row->Id, row);
  InitUI();
  SetUpRun();
  IsInited = _curActivity != nullptr;
}

// The windows belong to the interface of this start of the game, which a later start in the process makes anew.
void ActivityMushroomManager::InitUI() {
  UIManager& windows = UIManager::Instance();
  for (const auto& [path, type] : {std::pair{ActivityMushroom::Rewards, UIWindowType::Normal},
                                   std::pair{ActivityMushroom::HomeBtn, UIWindowType::Normal},
                                   std::pair{ActivityMushroom::Pop, UIWindowType::PopupTip}}) {
    // A path that is already known is left as it is, which makes a repeated call harmless.
    if (!windows.WindowsInfo().Find(path)) windows.AddWindowMeta(path, UIWindowLayer::Normal, type);
  }
}

Rows<Mushroom::Mapping> ActivityMushroomManager::GetCommons() { return _commons.Get(Module()); }

void ActivityMushroomManager::InitActivityData() {
  StorageMushroomActivity& record = StorageMushroom();
  // A record that already has its config id keeps it, so a running activity does not change set-up
  // when the mapping rows do. Zero means not chosen yet.
  if (record.ActiveId() > 0) return;
  const auto commons = GetCommons();
  if (!commons.empty()) record.SetActiveId(commons.front()->ActivityId);
}

void ActivityMushroomManager::InitCurConf() {
  const auto found = _activityCfgDict.find(StorageMushroom().ActiveId());
  _curActivity = found == _activityCfgDict.end() ? nullptr : found->second;
  // The bar is measured by the last basket's count, so a row without baskets counts as no config
  // at all.
  if (_curActivity && _curActivity->ChestData.empty()) {
    Log::Warning("baskets: config row {} has no baskets; the activity stays closed", _curActivity->Id);
    _curActivity = nullptr;
  }
}

void ActivityMushroomManager::InitRewardGroupId() {
  StorageMushroomActivity& record = StorageMushroom();
  // A group of 0 means none is drawn yet; any other value is kept for the rest of the run.
  if (!_curActivity || record.RewardGroupId() != 0) return;
  StorageActivity& shared = ActivityStorageData();
  DrawOnce(0, _curActivity->RewardGroupId, shared.Mushroom_LastRewardGroupId(), [&](int group) {
    // The group goes into two places: the run's record, which fixes what this run pays, and the
    // shared storage, which hands it to the next draw as the last group.
    record.SetRewardGroupId(group);
    shared.SetMushroom_LastRewardGroupId(group);
  });
}

// The rows of this run's group, collected afresh: a later run in the same session pays its own group.
void ActivityMushroomManager::InitConfigs() {
  rewardMap.clear();
  rewardList.clear();
  if (!_curActivity) return;
  const int group = StorageMushroom().RewardGroupId();
  for (const auto& row : Module().GetConfig<Mushroom::RewardsMushroom>()) {
    // Where two rows share an Id the first one wins, and rewardList and rewardMap stay in step.
    if (row->RewardGroupId != group || rewardMap.contains(row->Id)) continue;
    rewardList.push_back(row);
    rewardMap.emplace(row->Id, row);
  }
  // Each basket needs a row to pay it: with 3 baskets and 2 rows the activity closes, while
  // surplus rows do no harm.
  if (rewardList.size() < _curActivity->ChestData.size()) {
    Log::Warning("baskets: group {} pays {} of {} baskets; the activity stays closed", group, rewardList.size(),
                 _curActivity->ChestData.size());
    _curActivity = nullptr;
  }
}

void ActivityMushroomManager::InitRewardStateList() {
  // Cleared first so that a set-up that has lost its config leaves IsUnLock false.
  IsInit = false;
  if (!_curActivity) return;
  auto& states = StorageMushroom().RewardsState();
  // Only an empty list is filled, one Lock per basket. Saved states are kept, otherwise a restart
  // would lock baskets that were already claimed.
  if (states.empty()) {
    for (size_t k = 0; k < _curActivity->ChestData.size(); ++k) states.Add(static_cast<int>(RewardState::Lock));
  }
  IsInit = true;
}

// Picks the config afresh once, when the activity is first found open. The stored flag turns later
// calls into no-ops.
void ActivityMushroomManager::UpdateActivityState() {
  StorageMushroomActivity& record = StorageMushroom();
  if (!IsOpened() || record.IsActivityUnlock()) return;
  // InitActivityData leaves an id above 0 alone, so it must be zeroed before SetUpRun for a new
  // choice to be made.
  record.SetActiveId(0);
  record.SetIsActivityUnlock(true);
  SetUpRun();
}

// The order matters, as each step reads what the one before left: the id selects the config, the
// config offers the groups, the group selects the rows, and the check on the rows may still close
// the activity before the states are made.
void ActivityMushroomManager::SetUpRun() {
  InitActivityData();
  InitCurConf();
  InitRewardGroupId();
  InitConfigs();
  InitRewardStateList();
  ExecuteActivityChange();
}

bool ActivityMushroomManager::IsUnLock() const {
  return _curActivity && IsInit &&
         ActivityManager::CheckOpenType(_curActivity->OpenType, _curActivity->OpenTypeParam, "", false);
}

bool ActivityMushroomManager::IsOpened() { return IsUnLock() && IsActivityOpened(); }

bool ActivityMushroomManager::IsActive() {
  // The run ends with the claim of the last basket; until then it stays active even when the bar
  // is full.
  return IsOpened() && GetRewardStateByIndex(BasketCount() - 1) != RewardState::Received;
}

bool ActivityMushroomManager::ShowClaim() const {
  for (int k = 0; k < BasketCount(); ++k) {
    if (GetRewardStateByIndex(k) == RewardState::Claimable) return true;
  }
  return false;
}

void ActivityMushroomManager::LevelComplete() {
  // Other kinds of level, and levels played while the activity is closed or finished, do not
  // count.
  if (!LevelDataModel::Instance().IsLevelEnum(LevelEnum::Normal) || !IsActive()) return;
  StorageMushroomActivity& record = StorageMushroom();
  record.SetPassCount(record.PassCount() + 1);
  MarkClaimable();
  ShowIconAnim = true;
}

// Moves baskets from Lock to Claimable and never back, so claimed ones are untouched. With counts
// 3, 8 and 15 and a PassCount of 8, the first two become claimable if still locked and the third
// stays locked.
void ActivityMushroomManager::MarkClaimable() {
  for (int k = 0; k < BasketCount(); ++k) {
    if (GetRewardStateByIndex(k) == RewardState::Lock && _curActivity->ChestData[k] <= PassCount()) {
      SetRewardState(k, RewardState::Claimable);
      // Asks for the window at the next CanShowUI, even if it has popped up before.
      OpenMainView = true;
    }
  }
}

// More than a question: when it returns true it has already opened the window and recorded the
// popup. The window comes up by itself once per run, and again whenever a basket has become
// claimable since it was last opened.
bool ActivityMushroomManager::CanShowUI() {
  if (!SceneFsm::Instance().IsInHome() || !IsActive()) return false;
  StorageMushroomActivity& record = StorageMushroom();
  if (record.IsPopup() && !OpenMainView) return false;
  record.SetIsPopup(true);
  TryOpenMainUI(true);
  return true;
}

void ActivityMushroomManager::TryOpenMainUI(bool isPop) {
  OpenMainView = false;
  UIManager::Instance().OpenWindow(ActivityMushroom::Pop, isPop, {});
  isPop ? BIIconPop() : BIOnClicIcon();
}

ResList ActivityMushroomManager::RewardsOf(const Mushroom::RewardsMushroom& row) {
  ResList rewards;
  // Ids and amounts are paired by position up to the shorter list, so 3 ids with 2 amounts give 2
  // rewards.
  for (size_t i = 0; i < std::min(row.RewardIds.size(), row.Nums.size()); ++i) {
    rewards.emplace_back(row.RewardIds[i], row.Nums[i]);
  }
  return rewards;
}

// Here index selects the basket's state and rewardId selects the row to pay, so both must belong
// to the same basket. An id outside this run's group changes nothing.
void ActivityMushroomManager::ReceiveAward(int index, int rewardId) {
  const auto row = GetRewardConf(rewardId);
  if (!row) return;
  SetRewardState(index, RewardState::Received);
  const ResList rewards = RewardsOf(*row);
  // Sent before the current basket moves on, so the event carries the index from before this
  // claim.
  BIRewards();
  UserData::Instance().AddRes(rewards, {ItemChangeReason::Mushroom});
  for (const ResData& reward : rewards) {
    const int id = static_cast<int>(reward.id);
    // Starts a missing entry at 0 and then adds, so claims of 50 and 20 of one item are shown
    // together as 70.
    auto [stored, added] = storeResMap.try_emplace(id, reward.id, 0);
    stored->second.count += reward.count;
  }
  // Stops at the last row: with 3 rows, claiming index 2 leaves the index at 2. The list cannot be
  // empty here, because the row was found in the map filled along with it.
  StorageMushroom().SetCurBasketIndex(std::min(index + 1, static_cast<int>(rewardList.size()) - 1));
  // Saves after the state, the wallet and the index have all changed, so the profile holds the
  // whole claim before listeners hear of it.
  KeptClaims::SaveWithProfile();
  if (OnReceiveAward) OnReceiveAward();
}

RewardState ActivityMushroomManager::GetRewardStateByIndex(int index) const {
  const auto& states = StorageMushroom().RewardsState();
  // An index outside the list reads as Lock, which also covers the -1 that arises when there are
  // no baskets.
  if (index < 0 || index >= states.Count()) return RewardState::Lock;
  return static_cast<RewardState>(states[index]);
}

void ActivityMushroomManager::SetRewardState(int index, RewardState state) {
  auto& states = StorageMushroom().RewardsState();
  if (index >= 0 && index < states.Count()) states.Set(index, static_cast<int>(state));
}

RowPtr<Mushroom::RewardsMushroom> ActivityMushroomManager::GetRewardConf(int id) const {
  const auto found = rewardMap.find(id);
  return found == rewardMap.end() ? nullptr : found->second;
}

int ActivityMushroomManager::GetMax() const { return BasketCount() > 0 ? _curActivity->ChestData.back() : 0; }

int ActivityMushroomManager::GetCurBasketNeedMushroom() const { return GetBasketNeedMushroom(CurBasketIndex()); }

int ActivityMushroomManager::GetBasketNeedMushroom(int index) const {
  if (BasketCount() == 0) return 0;
  // The index is clamped, so one past the end gives the last basket's count.
  return _curActivity->ChestData[std::clamp(index, 0, BasketCount() - 1)];
}

float ActivityMushroomManager::GetNextProgressValue() const {
  if (GetMax() <= 0) return 0;
  // The fill stops at the current basket until that one is claimed. With counts 3, 8 and 15,
  // current index 1 and a PassCount of 10, it is 8 / 15, about 0.53.
  return static_cast<float>(std::min(PassCount(), GetCurBasketNeedMushroom())) / static_cast<float>(GetMax());
}

void ActivityMushroomManager::SetCurProgessValue(float value) { StorageMushroom().SetProgressValue(value); }

ResList ActivityMushroomManager::GetStoreRes() const {
  ResList rewards;
  for (const auto& [id, reward] : storeResMap) rewards.push_back(reward);
  return rewards;
}

void ActivityMushroomManager::ShowRewardUI() {
  if (storeResMap.empty()) return;
  ResList rewards = GetStoreRes();
  // Emptied before the animation starts, so a second call does not show the same rewards again.
  // The wallet was already credited in ReceiveAward.
  ClearStoreRes();
  BackHomeControl::StartResUpdateAnim(std::move(rewards));
}

int ActivityMushroomManager::PassCount() const { return StorageMushroom().PassCount(); }
int ActivityMushroomManager::CurBasketIndex() const { return StorageMushroom().CurBasketIndex(); }
float ActivityMushroomManager::ProgressValue() const { return StorageMushroom().ProgressValue(); }

void ActivityMushroomManager::BIOnClicIcon() const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileMushroomIcon, LevelNumber());
}

void ActivityMushroomManager::BIIconPop() const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileMushroomIconPop, LevelNumber());
}

void ActivityMushroomManager::BIRewards() const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileMushroomRewards, LevelNumber(),
                                          std::to_string(CurBasketIndex()), std::to_string(PassCount()));
}

// Raising the count can make baskets claimable at once, but lowering it does not lock them again.
void ActivityMushroomManager::SetPassCount(int count) {
  StorageMushroom().SetPassCount(count);
  if (_curActivity) MarkClaimable();
}

void ActivityMushroomManager::SetFromVale(float value) { StorageMushroom().SetProgressValue(value); }

void ActivityMushroomManager::ResetAll() {
  StorageMushroomActivity& record = StorageMushroom();
  record.SetRewardGroupId(0);
  record.SetCurBasketIndex(0);
  record.SetIsPopup(false);
  // Draws only because the group was set to 0 above.
  InitRewardGroupId();
  record.SetProgressValue(0);
  for (int k = 0; k < BasketCount(); ++k) SetRewardState(k, RewardState::Lock);
  // Comes after the states are locked, since SetPassCount marks baskets again from the new count.
  SetPassCount(0);
}

// Opens the window directly, without sending an icon event or clearing OpenMainView as
// TryOpenMainUI does.
void ActivityMushroomManager::ShowUI() {
  UIManager::Instance().AddWindowMeta(ActivityMushroom::Pop, UIWindowLayer::Normal, UIWindowType::Normal);
  UIManager::Instance().OpenWindow(ActivityMushroom::Pop, false, {});
}

}  // namespace velmora

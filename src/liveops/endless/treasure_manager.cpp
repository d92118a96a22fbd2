/*
 * Runs the treasure offer: picks the player's line of steps from the config, keeps the place in it
 * in the activity's storage record, and pays the chest of each step opened. The setup loads the
 * tables, then fixes the active line id, then builds the list of steps, each stage reading what
 * the one before it left. From then on the stored index alone says which step is current, and
 * TryOpenChest is what moves it on. Purchases reach the manager through OnPurchased, which marks
 * the step, and OnIapPaid, which delivers the chest.
 */
#include "liveops/endless/treasure_manager.h"

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "configs/rows/global_rows.h"
#include "economy/wallet/user_data.h"
#include "engine/core/log.h"
#include "engine/timing/clock.h"
#include "engine/timing/date_time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/treasure_windows.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using namespace EndlessTreasure;

TreasureModule& Module() { return TreasureModule::Instance(); }

}  // namespace

std::string TodayText() { return DateTime::Now().ToString("yyyy-MM-dd"); }

ActivityEndlessManager& ActivityEndlessManager::Instance() {
  // Held by a pointer that is never deleted, so the manager is not destroyed at exit while other
  // static objects may still use it.
  static auto* const manager = new ActivityEndlessManager();
  return *manager;
}

void ActivityEndlessManager::Init() {
  ActivityEntityBase::Init();
  // The check keeps a repeated Init from subscribing twice. With two subscriptions, one purchase
  // would run OnIapPaid twice and could pay two chests. Release clears the list, so a later Init
  // subscribes again.
  if (_listening.Empty()) _listening.Add(EventEnum::OnIAPItemPaid, Bind(this, &ActivityEndlessManager::OnIapPaid));
}

void ActivityEndlessManager::Release() {
  ActivityEntityBase::Release();
  _listening.Clear();
}

void ActivityEndlessManager::InitFromServerData(const ActivityServerData& data) { TakeServerData(data, _publicConfig); }

void ActivityEndlessManager::InitServerDataFinish() {
  if (IsInited) return;
  UIManager::Instance().AddWindowMeta(UIMain);
  InitConfigHubData();
  InitActivityData();
  InitModel();
  // Counts as set up only when the active id was found in the tables. Otherwise a later call runs
  // all the stages again, which is harmless for the tables because rows are overwritten by id.
  IsInited = _curActivity != nullptr;
}

void ActivityEndlessManager::InitConfigHubData() {
  for (const auto& row : Module().GetConfig<Chests>()) _chestsDict.insert_or_assign(row->Id, row);
  for (const auto& row : Module().GetConfig<RewardLine>()) _rewardLineDict.insert_or_assign(row->Id, row);
  for (const auto& row : Module().GetConfig<ActivityConfig>()) _activityCfgDict.insert_or_assign(row->Id, row);
}

void ActivityEndlessManager::InitActivityData() {
  StorageEndlessActivity& record = EndlessStorange();
  // A line already chosen is kept, so a changed mapping does not swap it during setup. Only
  // UpdateActivityState may choose again.
  if (record.ActiveId() > 0) return;
  if (const auto mapping = GetMapping()) record.SetActiveId(mapping->TreasureId);
}

// Rebuilds the step list from the stored active id. Call it after every change of that id, since
// the list in memory does not follow the record by itself.
void ActivityEndlessManager::InitModel() {
  _curActivity = _activityCfgDict.ValueOr(EndlessStorange().ActiveId());
  if (!_curActivity) return;
  _curRewardLines.clear();
  _firstFreeRewardId = -1;
  for (const int id : _curActivity->RewardLines) {
    const Step step = GetRewardLineData(id);
    // An id without a row is left out, and the stored index counts only the steps kept. With
    // RewardLines 11, 12, 13 and no row for 12, index 1 means step 13.
    if (!step) continue;
    _curRewardLines.push_back(step);
    // Remembers the first step without a shop id, or -1 if there is none. For steps with shop ids
    // 4, 0, 7 it is the second.
    if (_firstFreeRewardId < 0 && step->ShopId <= 0) _firstFreeRewardId = step->Id;
  }
}

RowPtr<Mapping> ActivityEndlessManager::GetMapping() { return FirstRow(_mappings.Get(Module())); }

void ActivityEndlessManager::UpdateActivityState() {
  if (!_curActivity || !ActivityManager::CheckOpenType(_curActivity->OpenType, _curActivity->OpenTypeParam)) return;
  StorageEndlessActivity& record = EndlessStorange();
  if (record.IsActivityUnlock() && IsEnable()) return;
  // The line may be chosen anew only while no step has been opened. At a higher index the player
  // keeps the line in progress, because the index would point at a different step in another list.
  if (record.TreasureRewardLineIdx() == 0) {
    const auto mapping = GetMapping();
    if (!mapping) return;
    // Chosen again straight away: a record taken through 0 and back would count as changed at every list.
    record.SetActiveId(mapping->TreasureId);
    InitModel();
  }
  record.SetIsActivityUnlock(true);
}

StorageEndlessActivity& ActivityEndlessManager::EndlessStorange() {
  return *ActivityStorageData().EndlessData().GetOrAdd(ActivityId);
}

bool ActivityEndlessManager::IsEnable() {
  return _curActivity && ActivityManager::CheckOpenType(_curActivity->OpenType, _curActivity->OpenTypeParam) &&
         IsActivityOpened() && !IsGetAllRewards();
}

bool ActivityEndlessManager::IsGetAllRewards() {
  // The index equals the number of opened steps: with 5 steps, 4 means the last is current and 5
  // means finished. An empty list counts as finished too, so IsEnable is false for it.
  return EndlessStorange().TreasureRewardLineIdx() >= static_cast<int>(_curRewardLines.size());
}

ActivityEndlessManager::Step ActivityEndlessManager::CurRewardLine() {
  if (_curRewardLines.empty()) return nullptr;
  const int last = static_cast<int>(_curRewardLines.size()) - 1;
  // Clamped, so a finished line still gives its last step: index 5 of 5 steps reads entry 4. A
  // caller that needs an open step has to check IsEnable or IsChestClaimed as well.
  return _curRewardLines[std::clamp(EndlessStorange().TreasureRewardLineIdx(), 0, last)];
}

ResList ActivityEndlessManager::GetChestRewards(int chestId) const {
  const auto chest = GetChest(chestId);
  return chest ? ResData::FromColumns(chest->Rewards, chest->RewardsCount) : ResList();
}

bool ActivityEndlessManager::IsRewardLineBox(int id) const {
  const Step step = GetRewardLineData(id);
  return step && (step->ShopId > 0 || !step->PlaceId.empty());
}

// These records are keyed by step id, not by place in the line, so a mark stays with its step.
bool ActivityEndlessManager::IsChestClaimed(int id) { return EndlessStorange().ClaimedData().ValueOr(id); }
bool ActivityEndlessManager::IsIapChestPurchased(int id) { return EndlessStorange().ChestBuyData().ValueOr(id); }
bool ActivityEndlessManager::IsRewardLineWin(int id) { return EndlessStorange().ResultData().ValueOr(id); }
int ActivityEndlessManager::GetLoseNum(int id) { return EndlessStorange().PlayLoseData().ValueOr(id); }
int ActivityEndlessManager::GetChestWatchAdNum(int id) { return EndlessStorange().WatchAdData().ValueOr(id); }
void ActivityEndlessManager::HandlePlayWin(int id) { EndlessStorange().ResultData().Set(id, true); }
void ActivityEndlessManager::RandomLose(int id) { EndlessStorange().PlayLoseData().Set(id, GetLoseNum(id) + 1); }

// Resets only a count that exists and whose step is unclaimed, so no empty entries are created and
// an opened step keeps its final count.
void ActivityEndlessManager::ResetRandomLose(int id) {
  if (EndlessStorange().PlayLoseData().ContainsKey(id) && !IsChestClaimed(id))
    EndlessStorange().PlayLoseData().Set(id, 0);
}

bool ActivityEndlessManager::IsGuaranteeWin(int id) {
  if (IsDebugPlay) return true;
  const Step step = GetRewardLineData(id);
  // The win is forced once the losses reach Guarantee. With 3, the counts 0 to 2 leave it open and
  // the third loss makes it certain; with 0 it holds from the start.
  return step && GetLoseNum(id) >= step->Guarantee;
}

void ActivityEndlessManager::HandleWatchAdNom(int id, int) {
  EndlessStorange().WatchAdData().Set(id, GetChestWatchAdNum(id) + 1);
}

bool ActivityEndlessManager::IsFreeTagEnable() { return EndlessStorange().IsFreeEnable(); }
void ActivityEndlessManager::SetFreeTagEnable(bool) { EndlessStorange().SetIsFreeEnable(true); }

// Pays the chest, marks it claimed and moves the line on, then adds the rewards to datas for the
// caller to show. It does not check whether the chest was claimed before, so callers must, as
// OnIapPaid does.
void ActivityEndlessManager::TryOpenChest(int id, ResList& datas, Node* rewardCell) {
  StorageEndlessActivity& record = EndlessStorange();
  const int index = record.TreasureRewardLineIdx();
  // Reported counting from 1 and before the index moves, so the first step is sent as 1.
  GameBIManager::Instance().SendCommonOpsEvent(CommonOpsEventType::Endless, CommonOpsEventAction::Play, ActivityId,
                                               {std::to_string(index + 1)});
  if (rewardCell) {
    if (const auto cell = rewardCell->Get<EndlessTreasureRewardCellController>()) cell->OnIapPayedSuccess();
  }
  const ResList rewards = GetChestRewards(id);
  if (!rewards.empty()) {
    const LevelGroupSystem& levels = LevelGroupSystem::Instance();
    UserData::Instance().AddRes(rewards,
                                {ItemChangeReason::EndlessTreasure, std::to_string(levels.GetPassedLevelCount()),
                                 std::to_string(LevelDataModel::Instance().CurrLevelID)});
  }
  record.ClaimedData().Set(id, true);
  // Capped at the list size, the value that IsGetAllRewards reads as finished.
  record.SetTreasureRewardLineIdx(std::min(index + 1, static_cast<int>(_curRewardLines.size())));
  // The chest, its mark and the line moved on go to the disk in one save, before the window shows them.
  KeptClaims::SaveWithProfile();
  for (const ResData& reward : rewards) {
    // Merges by resource id for display only, as the wallet is already credited: 5 held and 10
    // more of the same id become one entry of 15.
    const auto same = std::ranges::find_if(datas, [&](const ResData& held) { return held.id == reward.id; });
    if (same == datas.end()) {
      datas.push_back(reward);
    } else {
      same->count += reward.count;
    }
  }
}

void ActivityEndlessManager::OnPurchased(int shopId) {
  if (!IsEnable()) return;
  const Step step = CurRewardLine();
  // OnIapPaid looks for this mark. Without it, a purchase of the current box is delivered by the
  // table search there, which pays the chest but leaves the line where it is.
  if (step && shopId == step->ShopId) EndlessStorange().ChestBuyData().Set(step->Id, true);
}

// Each completed purchase of a box is opened once, here, whether or not the window is open: the window only plays
// what was paid. A box of the module that lands when the offer can't take it (closed, not yet set up after a
// restart) still pays its chest, the current step's box included: a purchase that ends after the offer has closed
// finds it unmarked.
void ActivityEndlessManager::OnIapPaid(const BaseEvent& event) {
  const auto shopRow = event.datas.TryGet<RowPtr<TableShop>>(0);
  if (!shopRow || !*shopRow) return;
  const int shopId = (*shopRow)->id;
  const Step current = CurRewardLine();
  if (current && current->ShopId >= 1 && current->ShopId == shopId && IsIapChestPurchased(current->Id) &&
      !IsChestClaimed(current->Id)) {
    const Ref<Node> cell = event.datas.GetOr<Ref<Node>>(2, nullptr);
    // An open window takes over the whole delivery, so nothing more may be paid here after the
    // call.
    if (const auto window = UIManager::Instance().GetOpenedWindowByPath(UIMain).As<EndlessTreasureMainController>()) {
      return window->OnIapPaid(cell.Get());
    }
    ResList paid;
    TryOpenChest(current->Id, paid, nullptr);
    if (!paid.empty()) BackHomeControl::StartResUpdateAnim(paid);
    return;
  }
  // Pays straight from the table without TryOpenChest, so neither the claim marks nor the index
  // change. It stops at the first row with this shop id, so one purchase gives one chest; if no
  // row matches, nothing happens.
  for (const auto& step : Module().GetConfig<RewardLine>()) {
    if (step->ShopId < 1 || step->ShopId != shopId) continue;
    Log::Info("{}: box {} paid while the offer could not take it; delivered", Guid(), step->Id);
    const ResList rewards = GetChestRewards(step->Id);
    if (!rewards.empty()) UserData::Instance().AddRes(rewards, {ItemChangeReason::EndlessTreasure});
    if (!rewards.empty()) BackHomeControl::StartResUpdateAnim(rewards);
    return;
  }
}

// Opens the window as well as answering, at most once a day. Calling it merely to ask would use up
// the day's popup.
bool ActivityEndlessManager::CanShowUI() {
  if (!IsEnable() || CommonUtils::IsSameDayWithToday(EndlessStorange().PopupTimeStampMs())) return false;
  // The day counts only once the window has opened.
  if (!SceneAllowsWindow()) return false;
  EndlessStorange().SetPopupTimeStampMs(static_cast<uint64_t>(Clock::UnixMilliseconds()));
  OpenMainUI(true);
  ExecuteActivityChange();
  return true;
}

void ActivityEndlessManager::TryOpenMainUI(bool isPopUp) {
  if (!IsEnable() || !SceneAllowsWindow()) return;
  // Only an opening as a popup is reported; one with isPopUp false opens the same window without
  // the event.
  if (isPopUp) GameBIManager::Instance().SendGameEvent(GameEventType::GameEventEndlesstreasureStartPop, TodayText());
  UIManager& windows = UIManager::Instance();
  windows.AddWindowMeta(UIMain);
  windows.OpenWindow(UIMain, isPopUp, {});
}

// Drops the records of every activity id, not just the current one. The next EndlessStorange call
// creates a new record, while the step list in memory stays until InitModel runs.
void ActivityEndlessManager::DebugClearData() { ActivityStorageData().EndlessData().Clear(); }

}  // namespace velmora

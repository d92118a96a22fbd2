/*
 * Carries the circus gift from the server's data to the rewards paid out. Once the data is in,
 * InitServerDataFinish sets up the window, the configuration and the current offer's row, and
 * UpdateActivityState unlocks the saved record when the player meets the opening condition. IsOpen
 * is the gate for the rest: IsShowEntrance adds that the gift is not yet bought, and the entry,
 * the popup and the window's model all depend on that. A payment arrives as an event, goes into
 * the wallet first and is shown afterwards, through the window if it is open.
 */
#include "modes/screw/activities/circusgift/sm_circus_gift.h"

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "configs/table_checks.h"
#include "economy/rewards/common_rewards.h"
#include "economy/wallet/user_data.h"
#include "engine/core/log.h"
#include "engine/scene/component_class.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_opening.h"
#include "liveops/core/config_hub/module_checks.h"
#include "modes/screw/activities/circusgift/circus_gift_windows.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/localization/duration_texts.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/ui_manager.h"

namespace velmora::ScrewScripts {
namespace {

using SMCircusGift::ActivityConfig;
using SMCircusGift::Rewards;

SMCircusGiftConfigManager& Module() { return SMCircusGiftConfigManager::Instance(); }

RowPtr<Rewards> FindRewards(const Rows<Rewards>& rows, int id) { return FindRow(rows, &Rewards::Id, id); }

// A tier without a row would be read as no tier; an amount without an item, or an item without one, as a short tier.
void CheckCircusModule(const Json& table) {
  using namespace ModuleChecks;
  RequirePairs(table, "rewards", "RewardIds", "RewardNumber");
  RequireNamed(table, "activityconfig", "PaidRewardId", "rewards");
  RequireNamed(table, "activityconfig", "FreeRewardId", "rewards");
  RequireNamed(table, "mapping", "ActivityId", "activityconfig");
}

}  // namespace

// Created on first use and never destroyed, so the `this` bound into the event listener and the
// debug entry stays valid until the process ends.
SMActivityCircusGiftManager& SMActivityCircusGiftManager::Instance() {
  static auto* const manager = new SMActivityCircusGiftManager();
  return *manager;
}

std::string SMActivityCircusGiftManager::Guid() const { return SMActivityTypes::CircusGift; }

void SMActivityCircusGiftManager::Init() {
  ActivityEntityBase::Init();
  // The offer outlives a start of the game; each start's interface has a list of windows of its own to join.
  _uiReady = false;
  // Init can run again without a Release between; a second listener would deliver one payment
  // twice.
  if (_listening.Empty())
    _listening.Add(EventEnum::OnIAPItemPaidForSM, Bind(this, &SMActivityCircusGiftManager::OnBuySuccessEvent));
}

void SMActivityCircusGiftManager::Release() {
  ActivityEntityBase::Release();
  // Emptied so that the next Init finds no listener and adds its own again.
  _listening.Clear();
}

void SMActivityCircusGiftManager::InitFromServerData(const ActivityServerData& data) {
  TakeServerData(data, _publicConfig);
  Log::Info("InitConfig:{}", Guid());
}

void SMActivityCircusGiftManager::InitServerDataFinish() {
  // The order matters: InitConfigHubData chooses the ActiveId by which InitModel then finds the
  // offer's row.
  SetUpOnce(*this,
            {&SMActivityCircusGiftManager::InitUI, &SMActivityCircusGiftManager::InitConfigHubData,
             &SMActivityCircusGiftManager::InitModel},
            _curActivity);
}

void SMActivityCircusGiftManager::InitUI() {
  // Adds the window once for each Init, which puts the flag back to false.
  if (std::exchange(_uiReady, true)) return;
  UIManager::Instance().AddWindowMeta(kMainWindow, UIWindowLayer::Normal, UIWindowType::Normal);
}

void SMActivityCircusGiftManager::InitConfigHubData() {
  _activityCfgDict.Refill(Module().GetConfig<ActivityConfig>());
  ChooseActiveId(StorageCircusGift(), GetCommon());
}

void SMActivityCircusGiftManager::InitModel() {
  _curActivity = GetActivityConfig(StorageCircusGift().ActiveId());
  // Without a row the offer counts as closed, because IsOpen, OpenTypePasses' callers and the
  // model all test _curActivity first.
  if (!_curActivity) return;
  _rewardsMap.clear();
  // If two rows share an Id, the later one wins.
  for (const RowPtr<Rewards>& row : Module().GetConfig<Rewards>()) _rewardsMap.insert_or_assign(row->Id, row);
}

// The record belongs to the current ActivityId and is added on first access, so a new activity
// starts with a record of its own. Even a read adds one, so ActivityId should be set before this
// is called.
StorageSMCircusGiftActivity& SMActivityCircusGiftManager::StorageCircusGift() {
  return *ActivityStorageData().ActivitySMCircusGift().GetOrAdd(ActivityId);
}

// Needs _curActivity, which it reads without a test; both callers check it first.
bool SMActivityCircusGiftManager::OpenTypePasses() const {
  return ActivityOpening::Unlocking(*_curActivity, ActivityOpening::Levels::Screw).UnlockPasses();
}

void SMActivityCircusGiftManager::UpdateActivityState() {
  if (!_curActivity || !OpenTypePasses()) return;
  StorageSMCircusGiftActivity& record = StorageCircusGift();
  // An offer already unlocked and running keeps its choice; only a locked or closed one is chosen
  // again.
  if (record.IsActivityUnlock() && IsOpen()) return;
  const auto mapping = GetCommon();
  if (!mapping) return;
  // Chosen again straight away: a record taken through 0 and back would count as changed at every list.
  record.SetActiveId(mapping->ActivityId);
  // Both run again because ActiveId has just changed: the first refills the rows, the second looks
  // up the new one.
  InitConfigHubData();
  InitModel();
  // Set last, because IsOpen requires it: the offer opens only after its row has been looked up.
  record.SetIsActivityUnlock(true);
}

bool SMActivityCircusGiftManager::IsOpen() {
  if (!_curActivity || !OpenTypePasses()) return false;
  // The reward time counts as open too, since the gift goes on selling through it.
  if (!IsActivityOpened() && !IsActivityInReward()) return false;
  return StorageCircusGift().IsActivityUnlock();
}

bool SMActivityCircusGiftManager::IsShowEntrance() { return IsOpen() && !StorageCircusGift().IsBuy(); }

// The open time while there is some, then the reward time: with 0 open and 90000 ms of reward time
// left, the result is 90000. The window takes 0 or less as the end of the offer.
int64_t SMActivityCircusGiftManager::OfferLeftTime() const {
  const int64_t open = GetActivityLeftTime();
  return open != 0 ? open : GetActivityRewardLeftTime();
}

std::string SMActivityCircusGiftManager::OfferLeftTimeString() const {
  return CommonUtils::FormatLongToTimeStr(OfferLeftTime());
}

std::optional<CircusGiftModel> SMActivityCircusGiftManager::GetCircusGiftModel() {
  if (!IsShowEntrance()) return std::nullopt;
  // A tier whose id has no row becomes null instead of failing the whole model, so users of the
  // model test each tier.
  const auto tier = [&](int id) {
    const auto found = _rewardsMap.find(id);
    return found == _rewardsMap.end() ? nullptr : found->second;
  };
  return CircusGiftModel{.paidreward = tier(_curActivity->PaidRewardId),
                         .freereward = tier(_curActivity->FreeRewardId),
                         .discount = _curActivity->Discount};
}

bool SMActivityCircusGiftManager::CanShowUI() {
  if (!SceneFsm::Instance().IsInHome() || !IsShowEntrance()) return false;
  const int64_t now = APIManager::Instance().GetServerTime();
  StorageSMCircusGiftActivity& record = StorageCircusGift();
  // PopupTime is in seconds: 3600 means 3600000 ms between popups. It is widened before the
  // multiplication, as a 32-bit product would overflow from 2147484 seconds up.
  if (now - record.UiPopTime() < int64_t{_curActivity->PopupTime} * 1000) return false;
  // A true answer has already stored the popup's time, so asking without opening the window still
  // starts the wait.
  record.SetUiPopTime(now);
  ExecuteActivityChange();
  return true;
}

// Searches a plain list instead of using a map, so the items keep the order in which they first
// appear.
void SMActivityCircusGiftManager::SafeAddDic(std::vector<std::pair<int, int>>& sums, int rewardId, int rewardNum) {
  const auto found = std::ranges::find(sums, rewardId, &std::pair<int, int>::first);
  if (found != sums.end()) {
    found->second += rewardNum;
  } else {
    sums.emplace_back(rewardId, rewardNum);
  }
}

// An item without its amount is left out rather than read past its list.
ResList SMActivityCircusGiftManager::SumRewards(const Rewards* paid, const Rewards* free) {
  std::vector<std::pair<int, int>> sums;
  // The paid tier comes first and a missing tier adds nothing. Paid 100 of item 1 and 3 of item 2,
  // with 50 of item 1 free, gives 150 of item 1, then 3 of item 2.
  for (const Rewards* tier : {paid, free}) {
    if (!tier) continue;
    const size_t pairs = std::min(tier->RewardIds.size(), tier->RewardNumber.size());
    for (size_t j = 0; j < pairs; ++j) SafeAddDic(sums, tier->RewardIds[j], tier->RewardNumber[j]);
  }
  ResList rewards;
  for (const auto& [id, num] : sums) rewards.emplace_back(static_cast<ResourceId>(id), num);
  return rewards;
}

// A payment is delivered exactly once, when the screw shop announces it. One that the offer can take buys it; one
// that lands while it can't (closed, not yet set up after a restart, or bought already) is still paid out, as the
// tiers of the offer whose paid tier the row sells.
void SMActivityCircusGiftManager::OnBuySuccessEvent(const BaseEvent& event) {
  const auto shopRow = event.datas.TryGet<RowPtr<velmora::TableShop>>(0);
  if (!shopRow || !*shopRow) return;
  const int shopId = (*shopRow)->id;
  // The event can carry a row that isn't this gift's, so the shop id decides. The model is empty
  // when the offer is closed or bought, which leads to the late path below.
  if (const auto model = GetCircusGiftModel(); model && model->paidreward && model->paidreward->ShopId == shopId) {
    const ResList rewards = SumRewards(model->paidreward.get(), model->freereward.get());
    // The wallet is filled before anything is shown, so the delivery doesn't hang on the reward
    // window.
    OnBuySuccess(rewards);
    return Collect(rewards, *shopRow);
  }
  const auto late = ModelSoldAs(shopId);
  // No configured offer sells its paid tier under this id, so the payment is for something else
  // and is left alone.
  if (!late) return;
  Log::Info("{}: offer paid as {} while it could not take it; delivered", Guid(), shopId);
  const ResList rewards = SumRewards(late->paidreward.get(), late->freereward.get());
  // Paid directly, because OnBuySuccess returns without paying when the offer isn't open.
  if (!rewards.empty()) UserData::Instance().AddRes(rewards, {ItemChangeReason::SmitemChangeReasonCircusgift});
  // ActivityId is tested first, since IsOpen and StorageCircusGift may look up the record by it
  // and would add one under an empty key.
  if (!ActivityId.empty() && IsOpen()) StorageCircusGift().SetIsBuy(true);
  Collect(rewards, *shopRow);
}

void SMActivityCircusGiftManager::OnBuySuccess(const ResList& rewards) {
  if (!IsOpen()) return;
  if (!rewards.empty()) UserData::Instance().AddRes(rewards, {ItemChangeReason::SmitemChangeReasonCircusgift});
  StorageCircusGift().SetIsBuy(true);
}

// Works from the configuration's rows, so it finds the tiers even before the offer is set up. The
// discount is left out, as the result is used for paying and not for the window.
std::optional<CircusGiftModel> SMActivityCircusGiftManager::ModelSoldAs(int shopId) const {
  const Rows<Rewards> tiers = Module().GetConfig<Rewards>();
  Rows<ActivityConfig> offers = Module().GetConfig<ActivityConfig>();
  // The current offer goes first, so it wins when several offers sell their paid tier under the
  // same shop id.
  if (_curActivity) offers.insert(offers.begin(), _curActivity);
  for (const RowPtr<ActivityConfig>& offer : offers) {
    const RowPtr<Rewards> paid = FindRewards(tiers, offer->PaidRewardId);
    if (paid && paid->ShopId == shopId) {
      return CircusGiftModel{.paidreward = paid, .freereward = FindRewards(tiers, offer->FreeRewardId)};
    }
  }
  return std::nullopt;
}

void SMActivityCircusGiftManager::Collect(const ResList& rewards, const RowPtr<velmora::TableShop>& shopRow) {
  // Holds its own copy of the rewards, because an open window runs it only at the end of its hide,
  // after this call has returned. An empty list shows nothing, but the window still closes.
  Action<> collect = [rewards] {
    if (!rewards.empty()) CommonUtils::ShowReward(rewards);
  };
  const auto window = UIManager::Instance().GetOpenedWindowByPath(kMainWindow).As<CircusGiftMainController>();
  if (window) return window->OnBuyCircusGiftSuccess(shopRow, std::move(collect));
  collect();
}

void SMActivityCircusGiftManager::BIScrewCircusgiftIcon() {
  GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventScrewCircusgiftIcon,
                                          std::to_string(SMActivityHelper::GetCurLevel()));
}

void SMActivityCircusGiftManager::BIScrewCircusgiftJoin() {
  GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventScrewCircusgiftJoin,
                                          std::to_string(SMActivityHelper::GetCurLevel()));
}

void SMActivityCircusGiftManager::ClearCache() {
  // Removes the records of every circus gift activity, not just the current one, and with them the
  // mark that the gift was bought.
  if (IsOpen()) ActivityStorageData().ActivitySMCircusGift().Clear();
}

std::vector<ScrewMatchGameManager::DebugCfg> SMActivityCircusGiftManager::GetDebugCfg() {
  return {{"清楚活动数据", [this](const std::string&, const std::string&) { ClearCache(); }}};
}

void RegisterSMCircusGift() {
  TableChecks::RegisterFile("Configs/UserGroup/sm_activity_circusgift", &CheckCircusModule);
  RegisterConfigModule<SMCircusGiftConfigManager>();
  // Creates the manager if nothing has yet; it listens for payments only from its Init on.
  RegisterActivity(SMActivityCircusGiftManager::Instance());
  RegisterScrewWindows<CircusGiftMainController, CircusGiftButtonController>();
  HomePopupSlots().Fill(SMActivityCircusGiftManager::kMainWindow,
                        {[] { return SMActivityCircusGiftManager::Instance().CanShowUI(); }});
  SMActivityHelper::RightHomeEntries().Fill(SMActivityModules::CircusGift, &CircusGiftButtonController::CreateHomeUI);
}

}  // namespace velmora::ScrewScripts

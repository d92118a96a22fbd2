/*
 * Runs one season pass from the server's data to the player's rewards. Once the server data is in,
 * the windows, the configuration and the model are set up in that order, and the season's id is
 * pinned in the stored record. Won levels raise the count in that record, while payments either
 * grant the gold pass or are kept until a fitting season claims them. The state checks build on
 * each other, from the opening conditions through the time window to the entrance and the daily
 * popup, so a change in one of the lower ones reaches all that rest on it.
 */
#include "liveops/battle_pass/pass_activity.h"

#include <string>

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "configs/rows/global_rows.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/layout/layout.h"
#include "engine/timing/clock.h"
#include "engine/tweens/tween.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_time.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kActivateTip = "&key.UI_BattlePass_Activate_Tip";
constexpr auto kEndText = "&key.UI_bp_end";
constexpr auto kContinueKey = "UI_button_taptocontinue";
// Past it, a player in the reward time is still offered the gold pass.
constexpr int kLevelWorthTheGoldPass = 15;

// Kept in the profile until a season with that shop row takes it.
std::string KeptPaymentKey(int shopId) { return "GoldPassPaid_" + std::to_string(shopId); }

// Level events have a dispatcher of their own; the progress and purchase events sent below go
// through EventDispatcher::Instance() instead.
Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

}  // namespace

// The model gets a function rather than a reference to the record, because the record depends on
// ActivityId and can be dropped by ClearCache. Looking it up on each use avoids holding on to a
// stale one.
PassActivity::PassActivity(const PassTraits& traits)
    : _traits(traits),
      _module(traits),
      _model(traits, [this]() -> StorageBattlePassActivity& { return StorageBattlePass(); }) {}

std::string PassActivity::Guid() const { return std::string(_traits.activityType); }

StorageBattlePassActivity& PassActivity::StorageBattlePass() const {
  // There is one record per ActivityId, and it is created on first request, so even a plain read
  // can add an entry to the storage.
  return *_traits.records(ActivityStorageData()).GetOrAdd(ActivityId);
}

void PassActivity::InitFromServerData(const ActivityServerData& data) { TakeServerData(data, _activityConfigs); }

void PassActivity::InitServerDataFinish() {
  // The order of the steps matters: InitConfigHubData fills the rows and pins the season's id, and
  // InitModel then looks that id up among them. A kept payment is claimed only after that, since
  // it needs the current season's shop row.
  if (SetUpOnce(*this, {&PassActivity::InitUI, &PassActivity::InitConfigHubData, &PassActivity::InitModel},
                _curActivity))
    ClaimKeptPayment();
}

void PassActivity::InitUI() {
  // The windows belong to the interface of this start of the game; the level events outlast it, and hear the win once.
  UIManager& windows = UIManager::Instance();
  for (const std::string_view path : {_traits.layouts.rewardBox, _traits.layouts.main, _traits.layouts.help,
                                      _traits.layouts.buy, _traits.layouts.bought}) {
    // Skips layouts this pass doesn't have and paths already listed, so running the setup again
    // adds no window twice.
    if (!path.empty() && !windows.WindowsInfo().Find(std::string(path)))
      windows.AddWindowMeta(path, UIWindowLayer::Normal, UIWindowType::Normal);
  }
  // Sets the flag and tests its old value in one go: the first call goes on to subscribe, later
  // ones return here. A second subscription would count each win twice.
  if (std::exchange(_uiRegistered, true)) return;
  LevelEvents().AddEvent(_traits.winEvent, Bind(this, &PassActivity::OnEventGameVictory));
}

// Payments are heard from the start: one delivered before the activity list has come must not be lost.
void PassActivity::Init() {
  ActivityEntityBase::Init();
  // Subscribes only while the list is empty, so a repeated Init doesn't handle one payment twice.
  if (_payments.Empty()) _payments.Add(_traits.paidEvent, Bind(this, &PassActivity::OnBuySuccess));
}

void PassActivity::Release() {
  ActivityEntityBase::Release();
  _payments.Clear();
  // Clearing the flag along with the listener lets a later InitUI subscribe again; if nothing was
  // subscribed, nothing is removed.
  if (std::exchange(_uiRegistered, false)) {
    LevelEvents().RemoveEvent(_traits.winEvent, Bind(this, &PassActivity::OnEventGameVictory));
  }
}

void PassActivity::InitConfigHubData() {
  _activityCfgDict.clear();
  for (const RowPtr<PassActivityConfig>& row : _module.GetConfig<PassActivityConfig>()) {
    // If two rows share an ActivityId, the later one wins.
    _activityCfgDict.insert_or_assign(row->ActivityId, row);
  }
  _model.SetLadder(_module.GetConfig<PassReward>());
  InitActivityData();
}

void PassActivity::InitActivityData() {
  StorageBattlePassActivity& record = StorageBattlePass();
  // A pinned season stays: with ActiveId 3, a mapping that now names 5 changes nothing until the
  // id is set back to 0. Without a mapping the id stays unset and the next call tries again.
  if (record.ActiveId() > 0) return;
  if (const RowPtr<PassMapping> mapping = GetMapping()) record.SetActiveId(mapping->TreasureId);
}

// Gives null when no row has the pinned id, which PassesOpenConditions treats as a pass that is
// off.
void PassActivity::InitModel() { _curActivity = GetActivityConfig(StorageBattlePass().ActiveId()); }

void PassActivity::UpdateActivityState() {
  if (_traits.repin == PassRepin::OnceWhenMappingOpens) {
    // The unlock flag makes this a one-time step: once it is set, later updates only look for a
    // kept payment.
    if (!IsEnable() || StorageBattlePass().IsActivityUnlock()) return ClaimKeptPayment();
    const RowPtr<PassMapping> mapping = GetMapping();
    if (mapping && mapping->IsOpen) {
      // Has to come first, as InitActivityData leaves any id above 0 alone. With a stored 3 and a
      // mapping to 5, the reset lets 5 be pinned, and InitModel then loads row 5.
      StorageBattlePass().SetActiveId(0);
      InitActivityData();
      InitModel();
      // Set only after the new season is pinned and loaded, so an update that finds the mapping
      // closed leaves the step open for a later one.
      StorageBattlePass().SetIsActivityUnlock(true);
    }
  } else if (_curActivity && (PassesOpenConditions() || StorageBattlePass().IsActivityUnlock()) && IsEnable() &&
             static_cast<uint64_t>(APIManager::Instance().GetServerTime()) >= RewardEndTime) {
    const RowPtr<PassMapping> mapping = GetMapping();
    if (mapping && mapping->IsOpen) {
      StorageBattlePass().SetActiveId(0);
      InitActivityData();
      InitModel();
    }
  }
  // Runs last, because pinning a new season may have changed the shop row under which a kept
  // payment is looked up.
  ClaimKeptPayment();
}

const Rows<PassReward>& PassActivity::GetRewardList() {
  // Reloads the ladder on each call; the reference returned below belongs to the model and shows
  // whatever ladder was set last.
  _model.SetLadder(_module.GetConfig<PassReward>());
  return _model.Ladder();
}

RowPtr<PassActivityConfig> PassActivity::GetActivityConfig(int activityId) const {
  const auto found = _activityCfgDict.find(activityId);
  return found == _activityCfgDict.end() ? nullptr : found->second;
}

Rows<PassMapping> PassActivity::GetMappings() { return _mappings.Get(_module); }

RowPtr<PassMapping> PassActivity::GetMapping() { return FirstRow(GetMappings()); }

// A ladder needs a level and the final chest: without them the pass stays off.
bool PassActivity::PassesOpenConditions() const {
  if (!_curActivity || _model.Ladder().size() < 2) return false;
  using OpenCheck = bool (*)(const std::vector<int>&, const std::vector<int>&, const std::string&, bool);
  // The pass's own check takes precedence over the common one. The cast gives the common function
  // exactly the signature of OpenCheck, so both branches have one type.
  const OpenCheck check =
      _traits.openCheck ? _traits.openCheck : static_cast<OpenCheck>(&ActivityManager::CheckOpenType);
  return check(_curActivity->OpenType, _curActivity->OpenTypeParam, {}, false);
}

// True in the reward time for everyone, whereas ShowActive then also asks that the player has
// joined. The windows and counts follow this one, the entrance the stricter one.
bool PassActivity::IsEnable() const {
  auto& self = const_cast<PassActivity&>(*this);
  return PassesOpenConditions() && (self.IsActivityOpened(false) || self.IsActivityInReward());
}

bool PassActivity::ShowActive() const {
  auto& self = const_cast<PassActivity&>(*this);
  if (!PassesOpenConditions()) return false;
  return self.IsActivityOpened(false) || (self.IsActivityInReward() && IsJoinGame());
}

bool PassActivity::IsShowEntrance() const {
  if (!_traits.rewardTimeNeedsClaims) return ShowActive();
  auto& self = const_cast<PassActivity&>(*this);
  if (!PassesOpenConditions()) return false;
  if (self.IsActivityOpened(false)) return true;
  if (!self.IsActivityInReward() || !IsJoinGame()) return false;
  // In the reward time the entrance needs a reason to stay: something to claim, or a gold pass
  // still worth selling. With nothing to claim and no gold pass, level 15 keeps it and level 14
  // hides it.
  return _model.CalculateCaimableCount() > 0 || (_model.GetCurLvele() >= kLevelWorthTheGoldPass && !BuyGoldPass());
}

// Not a plain query: a true answer uses up the day's popup, so asking again on the same day gives
// false.
bool PassActivity::CanShowUI() {
  if (!IsShowEntrance() || CommonUtils::IsSameDayWithToday(StorageBattlePass().PopupTimeStampMs())) return false;
  // Where the home queue opens the window, the check answers only for a window that can open now.
  if (!_traits.popupOpensWindow && (!SceneFsm::Instance().IsInHome() || !IsEnable())) return false;
  // Stamped only after the checks above, so an attempt made away from home doesn't cost the player
  // the day's popup.
  StorageBattlePass().SetPopupTimeStampMs(static_cast<uint64_t>(Clock::UnixMilliseconds()));
  if (_traits.popupOpensWindow) OpenMainUI(true);
  ExecuteActivityChange();
  return true;
}

std::optional<int> PassActivity::TryGetShopId() const {
  if (!IsShowEntrance() || BuyGoldPass()) return std::nullopt;
  // Needs no null check: IsShowEntrance is true only if PassesOpenConditions has found a current
  // season.
  return _curActivity->ShopId;
}

std::string PassActivity::GetLeftOrEndText() const {
  return GetActivityLeftTime() > 0 ? GetActivityLeftTimeString() : Localized(kEndText);
}

// Empty outside the open and reward times, unlike GetLeftOrEndText, which falls back to the end
// text whenever no time is left.
std::string PassActivity::GetLeftText() const {
  auto& self = const_cast<PassActivity&>(*this);
  if (self.IsActivityOpened(false)) return GetActivityLeftTimeString();
  if (self.IsActivityInReward()) return Localized(kEndText);
  return {};
}

void PassActivity::OpenMainUI(bool isPopUp) {
  if (!IsEnable() || !SceneFsm::Instance().IsInHome()) return;
  UIManager::Instance().OpenWindow(_traits.layouts.main, isPopUp, {});
}

void PassActivity::OpenBuyWindow() {
  UIManager::Instance().OpenWindow(_traits.layouts.buy, {std::make_shared<BuyGoldenTicketParams>()});
}

void PassActivity::ShowRewardUI(ResList resDatas, Action<> finishCallback) {
  const auto window =
      CommonGetRewardController::Show(std::move(resDatas), /*isOnlyUI=*/true, std::move(finishCallback));
  if (!window) return;
  window->SetTitle("");
  window->SetButtonText(kContinueKey);
  // The summary as the main window closes flies these with the coins.
  window->LeaveUnlimitedLivesHeld();
  Model().HoldStoredLives();
}

void PassActivity::ShowChestUI(int showType, int chestIconId, ResList resDatas, Action<> finishCallback) {
  // A pass without a chest window shows the same rewards in the common one, where the show type
  // and the chest icon aren't used.
  if (_traits.layouts.rewardBox.empty()) return ShowRewardUI(std::move(resDatas), std::move(finishCallback));
  UIManager::Instance().OpenWindow(_traits.layouts.rewardBox,
                                   {showType, chestIconId, std::move(resDatas), std::move(finishCallback)});
}

void PassActivity::FlyItem(Vec3 from, Node* parent, int itemId, int itemNum, Action<> action) {
  constexpr float kRise = 150, kRiseSeconds = 1, kFadeDelay = 0.5f, kFadeSeconds = 0.5f;

  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(_traits.layouts.flyItem);
  // Without a layout there is nothing to fly, but the action still runs, so whatever waits for it
  // goes on.
  if (!layout) return action();
  const Ref<Node> label = layout->Instantiate(parent);
  // Comes before the position is set; the other way round it would undo the starting point.
  label->ResetLocalPose();
  label->SetPosition(from);
  label->Child("InfiniteTag")->SetActive(false);
  const ResData amount(itemId, itemNum);
  label->Child("NumberText")->SetActive(true);
  label->Child<LocalizeTextMeshProUGUI>("NumberText")->SetText(amount.GetNumStr());
  label->Child<Image>("Icon")->SetSprite(amount.GetIconSprite());
  const Ref<CanvasGroup> group = label->GetOrAdd<CanvasGroup>();
  Tweens::LocalMoveY(label, kRise, kRiseSeconds);
  // The fade starts after 0.5 s and lasts 0.5 s, so it ends together with the rise of 1 s. The
  // label may have been destroyed with its parent by then, hence the test; the action runs either
  // way.
  Tweens::Fade(group, 0, kFadeSeconds).SetDelay(kFadeDelay).OnComplete([label, action = std::move(action)] {
    if (label) label->Destroy();
    action();
  });
}

void PassActivity::BIOpenMain() const {
  GameBIManager::Instance().SendGameEvent(_traits.analytics.openMain, std::to_string(_model.GetCurLvele()),
                                          BuyGoldPass() ? "1" : "0");
}

void PassActivity::BIClaimRewards(int level, int type) const {
  GameBIManager::Instance().SendGameEvent(_traits.analytics.claim, std::to_string(level), std::to_string(type));
}

void PassActivity::BIOpenBuyGoldenTicket() const {
  GameBIManager::Instance().SendGameEvent(_traits.analytics.openBuy, std::to_string(_model.GetCurLvele()));
}

void PassActivity::BIGoldpassPurchase() const {
  GameBIManager::Instance().SendGameEvent(_traits.analytics.purchase, std::to_string(_model.GetCurLvele()));
}

// Reads 0 while the pass is off even if the record holds a count, and SetPassCount likewise drops
// its value then.
int PassActivity::GetPassCount() const { return IsEnable() ? StorageBattlePass().PassCount() : 0; }

void PassActivity::SetPassCount(int value) {
  if (IsEnable()) StorageBattlePass().SetPassCount(value);
}

// Empties the records of all this pass's ActivityIds, not just the current one; references taken
// from StorageBattlePass earlier must not be used afterwards.
void PassActivity::ClearCache() { _traits.records(ActivityStorageData()).Clear(); }

void PassActivity::OnEventGameVictory() {
  // Wins count only in the open time and below the top level; the reward time is for claiming.
  if (!IsEnable() || IsActivityInReward() || _model.IsPassMaxLevel()) return;
  Preferences::SetInt(_traits.winPreference, 0);
  StorageBattlePassActivity& record = StorageBattlePass();
  record.SetPassCount(record.PassCount() + 1);
  // Sent after the count is stored, so listeners that read it get the new value.
  EventDispatcher::Instance().DispatchEvent(_traits.events.progress);
}

void PassActivity::OnBuySuccess(const BaseEvent& evt) {
  // Ignores events with fewer than three values or without a shop row in front; only that first
  // value is read here.
  if (evt.datas.Size() < 3 || !evt.datas[0].Is<RowPtr<TableShop>>()) return;
  const RowPtr<TableShop> row = evt.datas[0].Get<RowPtr<TableShop>>();
  if (_curActivity && IsOpenOrInReward() && row->id == GetShopId() && !BuyGoldPass()) return GrantGoldPass();
  // Delivered before the list has configured the pass, after its season, for another season's row (a late delivery)
  // or for a season that has its gold pass already: not lost, but kept for a season of that shop row.
  if (row->productType == _traits.goldPassProductType) KeepPayment(row->id);
}

void PassActivity::GrantGoldPass() {
  if (_traits.layouts.bought.empty()) {
    CommonUtils::OpenCommonConfirmWindow({.DescString = Localized(kActivateTip)});
  } else {
    UIManager::Instance().OpenWindow(_traits.layouts.bought);
  }
  // Set before the event goes out, so listeners see the pass as bought. It also stops a second
  // grant, since both callers test it first.
  SetBuyGoldPass(true);
  if (_traits.onGoldPass) _traits.onGoldPass();
  EventDispatcher::Instance().DispatchEvent(_traits.events.bought);
}

void PassActivity::KeepPayment(int shopId) {
  Log::Warning("{}: the gold pass of shop row {} is kept until a season of it opens", Guid(), shopId);
  // The key carries the shop row: a payment for row 12 is stored under "GoldPassPaid_12" and
  // reaches only a season that sells row 12.
  AddKeptPayment(ActivityStorageData(), KeptPaymentKey(shopId));
}

// A season takes one of the payments kept for its shop row; a season that has its gold pass leaves them for the next.
void PassActivity::ClaimKeptPayment() {
  if (!_curActivity || !IsOpenOrInReward() || BuyGoldPass()) return;
  // Taking uses up a kept payment, so it comes after all the checks and is followed at once by the
  // grant.
  if (TakeKeptPayment(ActivityStorageData(), KeptPaymentKey(_curActivity->ShopId))) GrantGoldPass();
}

}  // namespace velmora

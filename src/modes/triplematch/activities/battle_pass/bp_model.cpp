/*
 * Keeps the rules of the pass: how points are won, which rewards can be claimed, what a purchase
 * grants and when the offer may pop up. Entering a level decides whether it can score, winning it
 * raises CollectPoint, and the main window later moves LastShowPoint up to it. A payment is
 * applied to the season at hand or kept in the profile until a pass with its shop row can take it.
 * The raised cap of the lives is worked out again as the season's state changes, and kept up for
 * an earlier purchase while no season is bound.
 */
#include "modes/triplematch/activities/battle_pass/bp_model.h"

#include <algorithm>
#include <utility>

#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "economy/items/item_model.h"
#include "economy/utils/time_texts.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "engine/scene/component.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/string_utils.h"
#include "framework/utils/utils.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/activities/framework/activity_entrance.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/windows/rc_item_view.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_config.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "network/kept_claims.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "ui/localization/localize_text.h"

namespace velmora::RcBattlePass {
namespace {

// In milliseconds, like the server time it is measured against.
constexpr int64_t kDay = 24 * 60 * 60 * 1000;
constexpr int kTimedItemType = static_cast<int>(ItemType::AddDuration);
constexpr int kDefaultPassGroup = 100;
// Who raises the lives' cap for a pass bought earlier while no season is bound.
constexpr char kKeptRaiseKey[] = "the bought golden pass";
constexpr float kKeptCheckSeconds = 1;

uint64_t Now() { return static_cast<uint64_t>(APIManager::Instance().GetServerTime()); }
int MainLevel() { return RcModel::Instance().GetMainLevel(); }
std::string Text(int value) { return std::to_string(value); }

bool Contains(const StorageList<int>& list, int value) { return list.Contains(value); }

// A time item's units as a duration, anything else as a count.
std::string AmountText(int itemId, int count) {
  const auto config = ItemModel::Instance().GetConfigById(itemId);
  if (config && config->Type == kTimedItemType && config->Param.size() >= 2) {
    // With a Param[1] of 60 seconds, a count of 30 makes 1,800,000 milliseconds. The product is
    // taken in 64 bits, as large counts would overflow an int.
    return CommonUtils3::FormatPropItemTime(int64_t{count} * config->Param[1] * 1000);
  }
  return CommonUtils::FormatNumber(count);
}

// Kept in the profile until a pass that sells that shop row is bound.
std::string KeptPaymentKey(int shopId) { return "TMGoldPassPaid_" + std::to_string(shopId); }

// Runs the float's end action once, as the float goes: when it has risen, or sooner, with the window that holds it.
class FlutterEnd : public Component {
 public:
  Action<> action;

 protected:
  void OnDestroy() override {
    // The action is taken out before it runs, so it can't run a second time.
    if (const Action<> ended = std::exchange(action, {})) ended();
  }
};

}  // namespace

bool Model::Init() {
  // Nothing is registered when the base fails, so there is then nothing to undo.
  if (!ActivityModel::Init()) return false;
  activityEntrance = UIEntrance::Register(std::string(kEntranceType), &UIEntrance::IsShow);
  _listening.Add(TMatchEvents::kWin, Bind(this, &Model::OnGameWin));
  _listening.Add(TMatchEvents::kEnter, Bind(this, &Model::OnGameEnter));
  return true;
}

void Model::Dispose() {
  Activity::LogoutEntrance(activityEntrance);
  _listening.Clear();
  ActivityModel::Dispose();
}

void Model::OnConfigRead(const std::string& activityId, uint64_t startTime) {
  // The cap is set for the pass as it stands. If a kept payment then buys it, OnPurchase sets the
  // cap again by itself.
  ChangeExtraEnergyMax();
  ClaimKeptPayment();
  DebugUtil::Log("the 3D pass {0} starts at {1}", activityId, startTime);
}

bool Model::IsJoinedActivity() { return HasEntity() && GetData().IsJoinGame(); }

// The raise holds while the pass is open or in its reward time, so a change of state may start or
// end it.
void Model::OnActivityStateUpdate(Activity::State, Activity::State) { ChangeExtraEnergyMax(); }

void Model::OpenActivityMainUI() { UIMain::Open(); }

// Makes a blank record when the season has none yet, so even a read may add one. Callers that may
// run without a season test HasEntity first.
StorageTMBattlePass& Model::GetData() {
  return *Activity::Configure::GetData().ActivityTMBattlePass().GetOrAdd(StorageKey());
}

bool Model::IsBuy() { return HasEntity() && GetData().IsBuy(); }

// Time left to play, or once that is over, time left to claim. 0 means that both have ended.
int64_t Model::CountDown() const {
  const int64_t open = GetActivityLeftTime();
  return open != 0 ? open : GetActivityRewardLeftTime();
}

RowPtr<Config::Base> Model::GetBaseConfig() const {
  const auto mapping = TMatchLevelConfigManager::Instance().FirstMapping();
  // Without a mapping for the player, the default group picks the row.
  const int group = mapping ? mapping->BpGroup : kDefaultPassGroup;
  return FindRow(ConfigMgr().BaseList, &Config::Base::Mapping, group);
}

const Rows<Config::Rewards>& Model::GetRewardsConfigList() {
  if (_rewardsRead) return _rewardsList;
  const auto base = GetBaseConfig();
  // An empty list is not remembered as read here, so a later call tries again once there is a base
  // row.
  if (!base) return _rewardsList;
  for (const auto& row : ConfigMgr().RewardsList) {
    if (row->GroupId == base->Id) _rewardsList.push_back(row);
  }
  _rewardsRead = true;
  return _rewardsList;
}

RowPtr<Config::CyclicRewards> Model::GetCyclicConfig() const {
  const auto base = GetBaseConfig();
  if (!base) return nullptr;
  for (const auto& row : ConfigMgr().CyclicRewardsList) {
    if (row->GroupId == base->Id) return row;
  }
  return nullptr;
}

// The last row is the highest because the tables are checked for levels in order.
RowPtr<Config::Rewards> Model::GetNormalMaxRewardConfig() {
  const auto& rows = GetRewardsConfigList();
  return rows.empty() ? nullptr : rows.back();
}

// 0 without a loop row, so whoever divides by it has to guard against that.
int Model::NeedPoint() const {
  const auto loop = GetCyclicConfig();
  return loop ? loop->NeedPoint : 0;
}

int Model::UnlockLevel() const { return GlobalConfigManager::Instance().GetNumValue("TMBattlePassUnlockLevel"); }

bool Model::IsActivityActive(bool isDependRes) {
  return GameUtils::IsLevelArrive(UnlockLevel()) && (IsActivityOpened(isDependRes) || IsActivityInReward(isDependRes));
}

// The difficulty goes into the record, from which GetAddNum reads it when the level is won.
void Model::SetEnterDifficult(int difficulty) {
  if (IsOpen()) GetData().SetGameDifficult(difficulty);
}

// Whether a level can score is settled on entering it. One entered while the pass was open still
// scores if it is won in the reward time; one entered in the reward time does not.
void Model::OnGameEnter(const BaseEvent&) {
  if (IsOpen()) {
    GetData().SetCanAddPoint(true);
  } else if (IsInReward()) {
    GetData().SetCanAddPoint(false);
  }
}

int Model::GetAddNum() {
  if (!HasEntity()) return 0;
  const StorageTMBattlePass& data = GetData();
  const auto base = GetBaseConfig();
  const int difficulty = data.GameDifficult();
  if (difficulty <= 0 || !data.CanAddPoint() || !base) return 0;
  const auto& points = base->DifficultToPoint;
  // Difficulties count from 1. With points of 10, 20 and 30, difficulty 2 gives 20, and difficulty
  // 4 gives 0 as it is past the list.
  return difficulty <= static_cast<int>(points.size()) ? points[difficulty - 1] : 0;
}

void Model::OnGameWin(const BaseEvent&) {
  if (!OpenOrInReward() || !GetData().CanAddPoint()) return;
  // LastShowPoint stays behind on purpose of the replay: the gap between the two is what the main
  // window plays when it opens.
  GetData().SetCollectPoint(GetData().CollectPoint() + GetAddNum());
}

bool Model::CanAddPoint() { return OpenOrInReward() && GetAddNum() != 0 && GetData().CanAddPoint(); }

RcRewardItemData Model::GetAddRewardData() {
  return RcRewardItemData("RcCommon", "ui_common_icon_entry_goldpass", true, GetAddNum());
}

// Element 0 is the free slot and element 1 the golden one, which stays locked until the pass is
// bought.
std::array<GoldenPassRewardStatus, 2> Model::GetRewardStatus(const Config::Rewards& config) {
  std::array status = {GoldenPassRewardStatus::Lock, GoldenPassRewardStatus::Lock};
  StorageTMBattlePass& data = GetData();
  // Goes by the points shown, not those collected, so a reward opens when the window's replay has
  // reached its level.
  if (data.LastShowPoint() < config.Point) return status;
  status[0] =
      Contains(data.FreeRecord(), config.Level) ? GoldenPassRewardStatus::Received : GoldenPassRewardStatus::Available;
  if (data.IsBuy()) {
    status[1] =
        Contains(data.PayRecord(), config.Level) ? GoldenPassRewardStatus::Received : GoldenPassRewardStatus::Available;
  }
  return status;
}

void Model::ClaimedSuccess(const Config::Rewards& config, int claimedType) {
  if (claimedType == kGoldenClaim) GetData().PayRecord().Add(config.Level);
  if (claimedType == kFreeClaim) GetData().FreeRecord().Add(config.Level);
  // Saved at once, so that the claim is on record together with what it gave.
  KeptClaims::SaveWithProfile();
}

bool Model::canClaimCyclicReward() {
  const auto last = GetNormalMaxRewardConfig();
  if (!IsBuy() || !last) return false;
  StorageTMBattlePass& data = GetData();
  if (data.CollectPoint() <= last->Point) return false;
  // The first query past the last level starts the loop's count there, so this check may write to
  // the record.
  if (data.CyclicPointRecord() == 0) data.SetCyclicPointRecord(last->Point);
  const int need = NeedPoint();
  // With the last level at 100 and a need of 50, 160 points allow one claim. It moves the record
  // to 150, and the 10 points left are not enough for another.
  return need > 0 && data.CollectPoint() - data.CyclicPointRecord() >= need;
}

void Model::ClaimCyclicRewardSuccess() {
  // Moves on by the cost of one reward rather than to the points collected, so that further
  // rewards and the remainder are kept.
  GetData().SetCyclicPointRecord(GetData().CyclicPointRecord() + NeedPoint());
  EventDispatcher::Instance().DispatchEvent(kClaimedGoldenPassReward);
}

bool Model::IsHaveRewardClaim() {
  if (!HasEntity()) return false;
  StorageTMBattlePass& data = GetData();
  for (const auto& row : GetRewardsConfigList()) {
    // The rows rise in points, so none after this one can be reached. The collected points count
    // here, so the badge may light before the window has replayed them.
    if (row->Point > data.CollectPoint()) break;
    if (!Contains(data.FreeRecord(), row->Level)) return true;
    if (data.IsBuy() && !Contains(data.PayRecord(), row->Level)) return true;
  }
  return canClaimCyclicReward();
}

float Model::GetCurLevelProgress() {
  if (!OpenOrInReward()) return 0;
  // Anything to claim shows as a full bar, whatever the progress of the current level.
  if (IsHaveRewardClaim()) return 1;
  const auto& rows = GetRewardsConfigList();
  const auto last = GetNormalMaxRewardConfig();
  if (!last) return 0;
  const int points = GetData().CollectPoint();
  const int need = NeedPoint();
  // The loop bar starts over at each need: 170 points with the last level at 100 and a need of 50
  // leave 20, a bar of 0.4.
  if (points >= last->Point) return need > 0 ? static_cast<float>((points - last->Point) % need) / need : 0;
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    if (rows[i + 1]->Point > points) {
      // The share of the span between two rows: 15 points between rows at 10 and 30 make 0.25.
      return static_cast<float>(points - rows[i]->Point) / static_cast<float>(rows[i + 1]->Point - rows[i]->Point);
    }
  }
  return 0;
}

// The level being worked towards, which the analytics events report. With rows at 0, 10 and 30, 12
// points give level 2 and exactly 10 points give level 1. More than one loop need past the last
// row gives one level above the last.
int Model::GetNowMaxLevel() {
  const int points = HasEntity() ? GetData().CollectPoint() : 0;
  const auto last = GetNormalMaxRewardConfig();
  if (points == 0 || !last) return 0;
  if (points >= last->Point) return last->Level + (points - last->Point > NeedPoint() ? 1 : 0);
  const auto& rows = GetRewardsConfigList();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->Point >= points) return i == 0 ? 1 : rows[i - 1]->Level + 1;
  }
  return last->Level;
}

bool Model::FirstGetActivityInOpen() {
  const uint64_t first = StringExtension::ToULong(GetData().FirstGetActitityTime());
  return first < EndTime();
}

// Adds up the golden slots of all the levels, with the same item in several rows merged into one
// total. The loop reward is not counted.
OrderedMap<int, int> Model::GetAllBuyRewards() {
  OrderedMap<int, int> totals;
  for (const auto& row : GetRewardsConfigList()) {
    for (size_t i = 0; i < row->PayRewardID.size() && i < row->PayRewardCnt.size(); ++i) {
      totals[row->PayRewardID[i]] += row->PayRewardCnt[i];
    }
  }
  return totals;
}

void Model::OnPurchase() {
  // The store and the purchase window may both report one payment: the pass is applied once a season.
  if (!HasEntity() || GetData().IsBuy()) return;
  StorageTMBattlePass& data = GetData();
  // Has to come before the cap is changed, as ChangeExtraEnergyMax raises nothing for a pass that
  // is not bought.
  data.SetIsBuy(true);
  ChangeExtraEnergyMax();
  auto& items = ItemModel::Instance();
  // Measured against the raised cap, so the purchase also fills the new room: 3 lives under a cap
  // raised from 5 to 8 bring 5 more.
  const int missing = items.GetItemMax(kLives) - items.GetNum(kLives);
  if (missing > 0) {
    items.PayAndGet(kLives, missing,
                    ItemChangeReasonArgs(ItemChangeReason::MatchBuylives, Text(MainLevel()), "TMBATTLEPASS"));
  }
  if (const auto base = GetBaseConfig(); base && !base->BuyRewardIds.empty()) {
    items.PayAndGet(base->BuyRewardIds[0], 1, std::nullopt, false,
                    static_cast<int>(GetActivityRewardLeftTime() / 1000));
  }
  // The golden slot of level 0 is the pass itself, which has just been granted; unmarked, it would
  // show as a reward to claim.
  if (!Contains(data.PayRecord(), 0)) data.PayRecord().Add(0);
  // Sent last, so that listeners find the purchase fully applied.
  EventDispatcher::Instance().DispatchEvent(kBuyGoldenPassSuccess);
}

void Model::OnPaid(int shopId, const std::string& transactionId) {
  if (HasEntity()) {
    StorageTMBattlePass& data = GetData();
    // The same payment reported again changes nothing. One with another id, for a pass already
    // bought, goes on to be kept.
    if (!transactionId.empty() && data.PaidTransaction() == transactionId) return;
    if (!data.IsBuy()) {
      // Written before the purchase is applied, so that a repeated report is recognised.
      data.SetPaidTransaction(transactionId);
      return OnPurchase();
    }
  }
  DebugUtil::LogWarning("the 3D golden pass of shop row {0} is kept until a pass of it can take it", shopId);
  AddKeptPayment(Activity::Configure::GetData(), KeptPaymentKey(shopId));
}

// A pass takes one of the payments kept for its shop row; a pass bought already leaves them for the next.
void Model::ClaimKeptPayment() {
  const auto base = GetBaseConfig();
  if (!HasEntity() || !base || GetData().IsBuy()) return;
  // The payment is taken out after the checks above, so it is not used up by a pass that could not
  // apply it.
  if (TakeKeptPayment(Activity::Configure::GetData(), KeptPaymentKey(base->ShopId))) OnPurchase();
}

void Model::Update() {
  ModelBase::Update();
  // Looks once a second rather than each frame, which is soon enough to notice that the golden
  // item has run out.
  if (Time::Now() - _lastKeptCheck < kKeptCheckSeconds) return;
  _lastKeptCheck = Time::Now();
  KeepTheBoughtRaise();
}

// The raise owed to a pass bought earlier while the activity list has not been had, or 0 when
// there is none.
int Model::KeptRaise() {
  // A list of the server's that binds no pass has ended it.
  if (HasEntity() || Activity::Model::Instance().IsInit()) return 0;
  // The sheets that the game ships serve while the server's are not to be had.
  if (ConfigMgr().BaseList.empty()) ConfigMgr().InitConfig("");
  const auto base = GetBaseConfig();
  auto& items = ItemModel::Instance();
  // The golden item bought with the pass is timed, so its countdown tells whether the purchase
  // still holds.
  if (!base || base->BuyRewardIds.empty() || items.GetCountdown(base->BuyRewardIds[0]) == 0) return 0;
  const auto& seasons = Activity::Configure::GetData().ActivityTMBattlePass();
  const bool bought = std::ranges::any_of(seasons, [](const auto& season) { return season.second->IsBuy(); });
  // The current cap already holds the kept raise, so that is taken off first. With a plain cap of
  // 5 and an EnergyMax of 8 the raise is 3, and the next check finds 8 - 3 = 5 and gives 3 again;
  // otherwise it would swing back to 0.
  return bought ? std::max(0, base->EnergyMax - (items.GetItemMax(kLives) - _keptRaise)) : 0;
}

void Model::KeepTheBoughtRaise() {
  const int raise = KeptRaise();
  // Most checks find no change and leave the cap alone.
  if (raise == _keptRaise) return;
  _keptRaise = raise;
  ItemModel::Instance().SetTMTicketMax(kKeptRaiseKey, raise);
}

void Model::ChangeExtraEnergyMax() {
  // Once a season is bound this drops the kept raise, so that it does not count beside the
  // season's own.
  KeepTheBoughtRaise();
  if (!HasEntity()) return;
  auto& items = ItemModel::Instance();
  // Cleared first, so that the cap read below is the one without this raise. It also ends the
  // raise when the checks below return early.
  items.SetTMTicketMax(ActivityId(), 0);
  const auto base = GetBaseConfig();
  if (!base || !(IsActivityOpened(false) || IsActivityInReward(false)) || !GetData().IsBuy()) return;
  // The difference up to EnergyMax: a cap of 5 and an EnergyMax of 8 give a raise of 3.
  items.SetTMTicketMax(ActivityId(), base->EnergyMax - items.GetItemMax(kLives));
}

bool Model::IsShopShow() { return IsOpen() && !IsBuy(); }

// Pops the offer up by itself, at most once a day, and tells the caller whether it did.
bool Model::TryToOpenBuyGoldenTicket() {
  DebugUtil::Log("the 3D pass unlocks at level {0}; the main level is {1}", UnlockLevel(), MainLevel());
  if (MainLevel() < UnlockLevel() || !IsOpen() || IsBuy()) return false;
  const uint64_t now = Now();
  if (const uint64_t last = StringExtension::ToULong(GetData().LastPopupTime()); last != 0) {
    // Days are counted in whole multiples of 24 hours, not from the last popup: one shown 23 hours
    // into a day may show again an hour later. A stored time of 0 means never shown.
    const uint64_t dayStart = last - last % kDay;
    if (now < dayStart + kDay) return false;
  }
  UIBuyGoldenTicket::Open(nullptr);
  GetData().SetLastPopupTime(std::to_string(now));
  return true;
}

bool Model::ReviveCanShow() {
  if (!GameUtils::IsLevelArrive(UnlockLevel()) || !IsOpen() || IsBuy()) return false;
  const auto base = GetBaseConfig();
  const uint64_t now = Now();
  const uint64_t last = GetData().LastReviveShowTime();
  // The times are unsigned, so with a clock behind the stored time the difference below would wrap
  // to a huge number and pass the test.
  if (now < last) return false;
  return now - last > static_cast<uint64_t>(base ? base->ReviveShowCd : 0) * 1000;
}

// Starts the cooldown that ReviveCanShow measures.
void Model::SetLastShowTime() { GetData().SetLastReviveShowTime(Now()); }

// Floats an item's icon and amount up from a point, then runs the action. The float hangs under
// the given node and goes with it, which also sets off the action.
void Model::PlayItemFlutter(Node& tr, int itemId, int itemNum, Vec2 srcPos, Action<> action, SpritePtr iconSprite,
                            float scale) {
  // The icon grows for 0.2 seconds and rises for one more, ending at 1.2. The fade runs from 0.8
  // to 1.19, so it is done just before the float is destroyed.
  constexpr float kGrowSeconds = 0.2f, kRise = 200, kRiseSeconds = 1, kFadeAfter = 0.8f, kFadeSeconds = 0.39f;
  const auto layout =
      ResourcesManager::Instance().LoadResource<Layout>("ZoderurAzedozo/RcBusiness/RcBattlePass/Prefabs/FlyItem");
  // With no float to show, the action still has to run, as the caller may be waiting for it.
  if (!layout) return action();
  const Ref<Node> fly = layout->Instantiate(&tr);
  fly->Add<FlutterEnd>()->action = std::move(action);
  fly->Child("InfiniteTag")->SetActive(false);
  fly->Child("NumberText")->SetActive(true);
  // The amount stays beside the icon, where the tile passes' float-up also shows it: an icon alone would not say how
  // much was won.
  fly->Child<LocalizeTextMeshProUGUI>("NumberText")->SetText(AmountText(itemId, itemNum));
  const Ref<Image> icon = fly->Child<Image>("Icon");
  icon->SetSprite(iconSprite ? iconSprite : ItemModel::Instance().GetItemSprite(itemId));
  fly->SetPosition({srcPos.x, srcPos.y, 0});
  fly->SetLocalScale(Vec3(0));
  const Ref<CanvasGroup> fade = icon->OwnNode().GetOrAdd<CanvasGroup>();
  Tweens::Sequence()
      .Append(Tweens::Scale(fly, scale, kGrowSeconds))
      .Append(Tweens::MoveY(fly, srcPos.y + kRise, kRiseSeconds).SetEase(Ease::InQuart))
      .Insert(kFadeAfter, Tweens::Fade(fade, 0, kFadeSeconds))
      .SetTarget(fly)
      .OnComplete([fly] {
        // Destroying the float is what runs the action, through FlutterEnd. The float may be gone
        // already if its window closed first.
        if (fly) fly->Destroy();
      });
}

void Model::BIOpenMain() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTmBpEntermain, Text(GetNowMaxLevel()),
                                          IsBuy() ? "1" : "0");
}

void Model::BIClaimRewards(int level, int type, int itemId, int itemConut) {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTmBpClaimrewards, Text(level), Text(type),
                                          Text(itemId), Text(itemConut));
}

void Model::BIOpenBuyGoldenTicket() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTmBpPopGoldpass, Text(GetNowMaxLevel()));
}

void Model::BIGoldpassPurchase() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTmBpGoldpassPurchase, Text(GetNowMaxLevel()));
}

void Model::BIClaimLoopRewards(int getNum, int itemId, int itemConut) {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTmBpLoop, Text(getNum), Text(GetNowMaxLevel()),
                                          Text(itemId), Text(itemConut));
}

void Model::DebugNewStorage() {
  // Puts a blank record in place of the season's, so a reference taken earlier no longer leads to
  // the one in use.
  Activity::Configure::GetData().ActivityTMBattlePass().Set(StorageKey(), std::make_shared<StorageTMBattlePass>());
}

void Model::DebugAddPoint(int num) { GetData().SetCollectPoint(GetData().CollectPoint() + num); }

void Model::DebugSetNormalMax() {
  // Sets the points rather than adding to them, so a total already past the last level comes down
  // to it.
  if (const auto last = GetNormalMaxRewardConfig()) GetData().SetCollectPoint(last->Point);
}

// Marks the reached levels as claimed without granting their items; the golden slots are marked
// just for a bought pass.
void Model::DebugSetAllRewardClaimed() {
  StorageTMBattlePass& data = GetData();
  for (const auto& row : GetRewardsConfigList()) {
    if (row->Point > data.CollectPoint()) continue;
    data.FreeRecord().Add(row->Level);
    if (data.IsBuy()) data.PayRecord().Add(row->Level);
  }
}

// The order matters: the points are set first, then the shown points copy them, and the claim
// marks go by the collected points.
void Model::DebugCompleteNormal() {
  DebugSetNormalMax();
  GetData().SetLastShowPoint(GetData().CollectPoint());
  DebugSetAllRewardClaimed();
}

}  // namespace velmora::RcBattlePass

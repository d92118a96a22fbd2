/*
 * Keeps the ladder's progress as one number in the run's record, BuyIndex, which is both the count
 * of packs bought and the zero-based place of the next one. A delivery from the shop raises it
 * through CountPack, and the step to four pays the final reward. Deliveries that arrive with no
 * ladder bound are parked as counters in the profile's flags and replayed by ClaimKeptPacks when a
 * config is read. Opening, validity and the daily popup are all derived from the activity's phase,
 * the group's row and that same count.
 */
#include "modes/triplematch/activities/recharge/rc_recharge_model.h"

#include "economy/items/item_model.h"
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"
#include "modes/triplematch/activities/framework/activity_entrance.h"
#include "modes/triplematch/activities/recharge/rc_recharge_windows.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "shop/core/store_model.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"

namespace velmora::Activity::RcRechargeGiftPack {
namespace {

constexpr uint64_t kDay = 24ull * 60 * 60 * 1000;
constexpr int kDefaultGroup = 100;

uint64_t Now() { return static_cast<uint64_t>(APIManager::Instance().GetServerTime()); }

// Shop row 2803 gives "TMRechargePaid_2803"; the flag's value is the number of kept deliveries,
// written as text.
std::string KeptPackKey(int shopId) { return "TMRechargePaid_" + std::to_string(shopId); }

}  // namespace

bool Model::Init() {
  if (!ActivityModel::Init()) return false;
  activityEntrance = UIEntrance::Register(EntranceType, &UIEntrance::IsShow);
  return true;
}

void Model::Dispose() {
  LogoutEntrance(activityEntrance);
  ActivityModel::Dispose();
}

void Model::OnConfigRead(const std::string& activityId, uint64_t startTime) {
  ClaimKeptPacks();
  DebugUtil::Log("the recharge gift pack {0} starts at {1}", activityId, startTime);
}

bool Model::IsActivityOpened(bool) { return ActivityModel::IsActivityOpened(true) && CheckCondition(); }

void Model::OpenActivityMainUI() { UIMain::Open(); }

StorageTMRechargeGiftPack& Model::data() {
  auto& records = Configure::GetData().ActivityTMRechargeGiftPack();
  // Asked before GetOrAdd, which would make the key exist. The group is thus stored only when the
  // record is made, and a later change of the player's mapping does not move a ladder under way to
  // another row.
  const bool made = !records.ContainsKey(StorageKey());
  auto& record = *records.GetOrAdd(StorageKey());
  if (made) record.SetUserGroup(GetRechargeGroup());
  return record;
}

int Model::GetRechargeGroup() {
  const auto mapping = TMatchLevelConfigManager::Instance().FirstMapping();
  return mapping ? mapping->RechargeGroup : kDefaultGroup;
}

RowPtr<TMatchLevel::Recharge> Model::GetUserGroupRecharge() {
  const auto rows = TMatchLevelConfigManager::Instance().GetConfig<TMatchLevel::Recharge>();
  if (rows.empty()) return nullptr;
  // Without a bound entity there is no record to read, so the player's present mapping stands in.
  const int group = HasEntity() ? data().UserGroup() : GetRechargeGroup();
  for (const auto& row : rows) {
    if (row->RechargeGroup == group) return row;
  }
  return rows.front();
}

bool Model::CheckCondition() {
  const auto row = GetUserGroupRecharge();
  return row && row->IsOpen && RcModel::Instance().GetMainLevel() >= row->OpenLevel;
}

bool Model::IsActivityActive(bool isDependRes) {
  return IsActivityOpened(isDependRes) || IsActivityInReward(isDependRes);
}

bool Model::IsValid() { return (IsActivityOpened(true) || IsActivityInReward(true)) && !IsFinish(); }

bool Model::IsDataValid() { return IsActivityOpened(false) || IsActivityInReward(false); }

// With four packs, BuyIndex 3 still has the last one to sell and 4 is finished.
bool Model::IsFinish() { return HasEntity() && data().BuyIndex() > GiftPackNum - 1; }

uint64_t Model::CountDown() const {
  const int64_t open = GetActivityLeftTime();
  return static_cast<uint64_t>(open != 0 ? open : GetActivityRewardLeftTime());
}

int Model::GetUnLockIndex() { return HasEntity() ? data().BuyIndex() : 0; }

RowPtr<Config::Base> Model::GetRechargeBaseConfigWithID(int id) const {
  return FindRow(ConfigMgr().BaseList, &Config::Base::Id, id);
}

RowPtr<Config::Base> Model::GetRechargeBaseConfigWithShopID(int shopId) const {
  return FindRow(ConfigMgr().BaseList, &Config::Base::ShopId, shopId);
}

std::string Model::GetPrice(int shopId) { return StoreModel::Instance().GetPriceString(shopId); }

void Model::Purchase(int shopId) { StoreModel::Instance().Purchase(shopId, nullptr); }

bool Model::TryToOpenPopup() {
  // The flag is spent by the first call whatever the ladder's state, so a ladder that becomes
  // valid later can open at the second check.
  if (std::exchange(isFirst, false)) return false;
  if (!IsValid()) return false;
  const uint64_t now = Now();
  if (const uint64_t last = data().LastPopTime(); last != 0) {
    // Rounds down to the day's start and adds a day. With kDay at 86,400,000, a last popup at
    // 100,000,000 gives 86,400,000 + 86,400,000 = 172,800,000, the first moment at which the
    // window may open again.
    const uint64_t nextDay = last - last % kDay + kDay;
    if (now < nextDay) return false;
  }
  UIMain::Open();
  data().SetLastPopTime(now);
  return true;
}

// The count and the final reward change together, in the shop's delivery, so that a restart can lose neither nor
// pay the reward twice.
void Model::OnPackDelivered(int shopId) {
  if (!HasEntity()) {
    // Delivered before a ladder is bound (a payment completed at an earlier start, or with the run no longer listed):
    // kept in the profile by shop row, and counted when a ladder binds.
    auto& flags = Configure::GetData().SpecialFlag();
    const std::string key = KeptPackKey(shopId);
    // A missing flag reads as 0, so repeated deliveries of one row add up: "1", then "2".
    flags.Set(key, std::to_string(StringExtension::ToInt(flags.ValueOr(key, "0")) + 1));
    return DebugUtil::LogWarning("the recharge pack of shop row {0} is kept until a ladder is bound", shopId);
  }
  CountPack();
}

void Model::CountPack() {
  StorageTMRechargeGiftPack& record = data();
  const int bought = record.BuyIndex() + 1;
  record.SetBuyIndex(bought);
  // Equality, not "at least": only the step from 3 to 4 pays, and a count beyond four pays nothing
  // more.
  if (bought == GiftPackNum) PayFinalReward();
}

void Model::PayFinalReward() {
  const auto row = GetUserGroupRecharge();
  if (!row) return;
  ItemModel::Instance().PayAndGet(
      row->FinalRewardId, row->FinalRewardCnt,
      ItemChangeReasonArgs(ItemChangeReason::TmRechargeBuy, std::to_string(RcModel::Instance().GetMainLevel())));
}

// A kept pack that is the bound ladder's next counts as if delivered now. One that is not was bought on a ladder that
// has gone: its goods came with the shop's delivery, and the fourth's final reward is paid here. Packs of rows that
// are not on this ladder stay kept.
void Model::ClaimKeptPacks() {
  const auto row = GetUserGroupRecharge();
  if (!HasEntity() || !row) return;
  auto& flags = Configure::GetData().SpecialFlag();
  // Places are walked in ladder order because each counted pack makes the next place current. With
  // BuyIndex 1 and packs kept for places 1 and 2, the first raises it to 2, and the second then
  // matches too.
  for (int place = 0; place < GiftPackNum && place < static_cast<int>(row->Gifts.size()); ++place) {
    const auto pack = GetRechargeBaseConfigWithID(row->Gifts[place]);
    if (!pack) continue;
    const std::string key = KeptPackKey(pack->ShopId);
    if (!flags.ContainsKey(key)) continue;
    const int count = StringExtension::ToInt(flags[key]);
    // Removed before the replay, so a later config read finds nothing to claim again.
    flags.Remove(key);
    for (int i = 0; i < count; ++i) {
      // BuyIndex is read afresh for each copy. Two kept copies of place 1 on a ladder at 1 count
      // once: the second finds BuyIndex 2 and, not being the fourth place, changes nothing.
      if (data().BuyIndex() == place) {
        CountPack();
      } else if (place == GiftPackNum - 1) {
        PayFinalReward();
      }
    }
  }
}

void Model::DebugClearCurrentStorage() {
  if (HasEntity()) Configure::GetData().ActivityTMRechargeGiftPack().Remove(StorageKey());
}

}  // namespace velmora::Activity::RcRechargeGiftPack

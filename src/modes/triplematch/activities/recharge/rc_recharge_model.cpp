#include "modes/triplematch/activities/recharge/rc_recharge_model.h"

#include "economy/items/item_model.h"
#include "framework/core/debug_util.h"
#include "modes/triplematch/activities/recharge/rc_recharge_windows.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "shop/store_model.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"

namespace velmora::Activity::RcRechargeGiftPack {
namespace {

constexpr uint64_t kDay = 24ull * 60 * 60 * 1000;
constexpr int kDefaultGroup = 100;

uint64_t Now() { return static_cast<uint64_t>(APIManager::Instance().GetServerTime()); }

}  // namespace

bool Model::Init() {
  if (!ActivityModel::Init()) return false;
  activityEntrance = UIEntrance::Register(EntranceType, &UIEntrance::IsShow);
  return true;
}

void Model::OnConfigRead(const std::string& activityId, uint64_t startTime) {
  DebugUtil::Log("the recharge gift pack {0} starts at {1}", activityId, startTime);
}

bool Model::IsActivityOpened(bool) { return ActivityModel::IsActivityOpened(true) && CheckCondition(); }

void Model::OpenActivityMainUI() { UIMain::Open(); }

StorageTMRechargeGiftPack& Model::data() {
  auto& records = Configure::GetData().ActivityTMRechargeGiftPack();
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

bool Model::IsFinish() { return HasEntity() && data().BuyIndex() > GiftPackNum - 1; }

uint64_t Model::CountDown() const {
  const int64_t open = GetActivityLeftTime();
  return static_cast<uint64_t>(open != 0 ? open : GetActivityRewardLeftTime());
}

int Model::GetUnLockIndex() { return HasEntity() ? data().BuyIndex() : 0; }

RowPtr<Config::Base> Model::GetRechargeBaseConfigWithID(int id) const {
  for (const auto& row : ConfigMgr().BaseList) {
    if (row->Id == id) return row;
  }
  return nullptr;
}

RowPtr<Config::Base> Model::GetRechargeBaseConfigWithShopID(int shopId) const {
  for (const auto& row : ConfigMgr().BaseList) {
    if (row->ShopId == shopId) return row;
  }
  return nullptr;
}

std::string Model::GetPrice(int shopId) { return StoreModel::Instance().GetPriceString(shopId); }

void Model::Purchase(int shopId) { StoreModel::Instance().Purchase(shopId, nullptr); }

bool Model::TryToOpenPopup() {
  if (std::exchange(isFirst, false)) return false;
  if (!IsValid()) return false;
  const uint64_t now = Now();
  if (const uint64_t last = data().LastPopTime(); last != 0) {
    const uint64_t nextDay = last - last % kDay + kDay;
    if (now < nextDay) return false;
  }
  UIMain::Open();
  data().SetLastPopTime(now);
  return true;
}

// The count and the final reward change together, in the shop's delivery, so that a restart can lose neither nor
// pay the reward twice.
void Model::OnPackDelivered() {
  if (!HasEntity()) return DebugUtil::LogError("a recharge pack was delivered with no ladder running");
  StorageTMRechargeGiftPack& record = data();
  const int bought = record.BuyIndex() + 1;
  record.SetBuyIndex(bought);
  if (bought != GiftPackNum) return;
  const auto row = GetUserGroupRecharge();
  if (!row) return;
  ItemModel::Instance().PayAndGet(
      row->FinalRewardId, row->FinalRewardCnt,
      ItemChangeReasonArgs(ItemChangeReason::TmRechargeBuy, std::to_string(RcModel::Instance().GetMainLevel())));
}

void Model::Debug_ClearCurrentStorage() {
  if (HasEntity()) Configure::GetData().ActivityTMRechargeGiftPack().Remove(StorageKey());
}

}  // namespace velmora::Activity::RcRechargeGiftPack

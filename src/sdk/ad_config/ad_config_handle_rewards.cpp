/*
 * Turns a rewarded video into what it grants. A placement leads to its bonus row, which yields
 * either its first entry or, for type 1, the entry at an index kept for that bonus in the stored
 * ad data. The index and a day stamp in CoolingTimeManager share one key, so both are written
 * together.
 */
#include "economy/wallet/res_data.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "liveops/core/config_hub/module_rows.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/ad_config_manager.h"
#include "sdk/ad_config/user_group_manager.h"
#include "services/cooling_time_manager.h"
#include "storage/records/ad_records.h"

namespace velmora {
namespace {

// Nothing unless both lists reach that far.
std::vector<ResData> EntryOf(const Ad::Bonus& bonus, int index) {
  // The index must not be negative, as just the upper end is checked here. With three ids and two
  // amounts, index 2 gives nothing.
  if (index >= std::ssize(bonus.Rewardid) || index >= std::ssize(bonus.Num)) return {};
  return {ResData(bonus.Rewardid[index], bonus.Num[index])};
}

}  // namespace

std::vector<ResData> AdConfigHandle::GetBonus(std::string_view placeId, bool isUpdateIndex) {
  const auto placement = GetRvAd(placeId);
  return placement ? GetBonus(placement->Bonus, isUpdateIndex) : std::vector<ResData>();
}

std::vector<ResData> AdConfigHandle::GetBonus(int id, bool isUpdateIndex) {
  constexpr int kRotating = 1;
  const auto bonus = FindRow(AdConfigManager::Instance().GetConfig<Ad::Bonus>(), &Ad::Bonus::Id, id);
  if (!bonus) return {};
  return bonus->RewardType == kRotating ? GetRewardByIndex(bonus, isUpdateIndex) : EntryOf(*bonus, 0);
}

std::vector<ResData> AdConfigHandle::GetRewardByIndex(const RowPtr<Ad::Bonus>& bonus, bool isUpdateIndex) {
  if (!bonus) return {};
  const std::string key = "ADRewardKey_" + std::to_string(bonus->Id);
  CoolingTimeManager& days = CoolingTimeManager::Instance();

  int index = 0;
  if (days.IsCooling(CDType::OtherDay, key)) {
    index = UserGroupManager::AdData().AdRewardIndex().ValueOr(key) + (isUpdateIndex ? 1 : 0);
  }
  // Wraps past the last entry: with three ids, a stored 2 moved on by one is 3 and becomes 0. A
  // stored index left from a longer list also ends up at 0.
  if (index < 0 || index >= std::ssize(bonus->Rewardid)) index = 0;

  // Written for previews too: the stamp below makes later calls today read the stored index, so
  // yesterday's must be replaced.
  UpdateRewardIndex(key, index);
  days.UpdateCoolTime(CDType::OtherDay, key, TimeUtils::DeviceMilliseconds());
  return EntryOf(*bonus, index);
}

void AdConfigHandle::UpdateRewardIndex(const std::string& coolTimeKey, int index) {
  UserGroupManager::AdData().AdRewardIndex().Set(coolTimeKey, index);
}

}  // namespace velmora

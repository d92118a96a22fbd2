/*
 * Stores when each cooldown began in the StorageHome record and works out on request whether it
 * still holds, so no timer runs. OtherDay lasts for the calendar day of its start, LossTime for
 * the interval stored with it.
 */
#include "framework/timers/cooling_time_manager.h"

#include "framework/utils/common_time.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

StorageCoolTime& Record() { return StorageManager::GetStorage<StorageHome>()->CoolTimeData(); }

auto& StartTimes(CDType type) { return type == CDType::OtherDay ? Record().OtherDay() : Record().LossTime(); }

}  // namespace

void CoolingTimeManager::UpdateCoolTime(CDType type, const std::string& key, int64_t time, int64_t interval) {
  StartTimes(type).Set(key, time);
  if (type == CDType::LossTime) Record().IntervalTime().Set(key, interval);
}

bool CoolingTimeManager::IsCooling(CDType type, const std::string& key) const {
  const std::optional<int64_t> start = StartTimes(type).TryGetValue(key);
  if (!start) return false;
  if (type == CDType::OtherDay) return CommonUtils::ConvertFromTimestampWithZone(*start).Date() == DateTime::Today();
  // With a start of 1000 and an interval of 60, the key cools through 1059 and is free at 1060.
  return CommonUtils::GetTimeStamp() - *start < Record().IntervalTime().ValueOr(key);
}

void CoolingTimeManager::RemoveCooling(CDType type, const std::string& key) {
  // A LossTime interval stays stored, but IsCooling does not read it without a start time.
  if (StartTimes(type).ContainsKey(key)) StartTimes(type).Remove(key);
}

}  // namespace velmora

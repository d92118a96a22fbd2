/*
 * Stores when each cool-down began and works out on request whether it still runs, so nothing has
 * to tick or expire. An entry that has run out stays until it is overwritten or removed.
 */
#include "services/cooling_time_manager.h"

#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

StorageCoolTime& Record() { return StorageManager::GetStorage<StorageHome>()->CoolTimeData(); }

// The start times of a kind of cool-down; none for a value outside the two kinds, such as one read from a table.
auto* StartTimes(CDType type) {
  StorageCoolTime& record = Record();
  return type == CDType::OtherDay ? &record.OtherDay() : type == CDType::LossTime ? &record.LossTime() : nullptr;
}

}  // namespace

void CoolingTimeManager::UpdateCoolTime(CDType type, const std::string& key, int64_t time, int64_t interval) {
  auto* starts = StartTimes(type);
  if (!starts) return;
  starts->Set(key, time);
  // Only LossTime needs a length; OtherDay ends with the date.
  if (type == CDType::LossTime) Record().IntervalTime().Set(key, interval);
}

bool CoolingTimeManager::IsCooling(CDType type, const std::string& key) const {
  const auto* starts = StartTimes(type);
  const std::optional<int64_t> start = starts ? starts->TryGetValue(key) : std::nullopt;
  if (!start) return false;
  if (type == CDType::OtherDay) return CommonUtils::ConvertFromTimestampWithZone(*start).Date() == DateTime::Today();
  // The end is exclusive: started at 1000 with an interval of 500, it cools at 1499 and no longer
  // at 1500.
  return TimeUtils::DeviceMilliseconds() - *start < Record().IntervalTime().ValueOr(key);
}

void CoolingTimeManager::RemoveCooling(CDType type, const std::string& key) {
  auto* starts = StartTimes(type);
  // A LossTime interval stays behind, without effect, as IsCooling stops at the missing start.
  if (starts && starts->ContainsKey(key)) starts->Remove(key);
}

}  // namespace velmora

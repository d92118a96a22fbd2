/*
 * Decides which day of a repeating bonus cycle can be claimed, from the saved count of consecutive
 * login days and the day of the last claim. Asking for a state also records today's login, so even
 * the queries write to storage. Days are whole numbers taken from the device's clock.
 */
#include "liveops/daily/bonus/daily_bonus_model.h"

#include "configs/global_config_manager.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr int64_t kMillisecondsPerDay = 86'400'000;

StorageHome& Home() { return *StorageManager::GetStorage<StorageHome>(); }

}  // namespace

int DailyBonusModel::Today() { return static_cast<int>(TimeUtils::DeviceMilliseconds() / kMillisecondsPerDay); }

bool DailyBonusModel::IsOpen() const {
  return LevelGroupSystem::Instance().GetCurLevelCountIdx() >=
         GlobalConfigManager::Instance().GetNumValue("daily_bonus_unlock");
}

int DailyBonusModel::CheckConsecutiveLoginDays() {
  const int today = Today();
  // The gap must be taken before the next line overwrites the saved day. After a login on day 100,
  // day 101 adds one and day 103 starts again at 1; a second call on the same day finds 0 and
  // leaves the count alone.
  const int gap = today - Home().LastLoginDay();
  Home().SetLastLoginDay(today);
  if (gap == 1) {
    Home().SetConsecutiveLoginDays(Home().ConsecutiveLoginDays() + 1);
  } else if (gap >= 2) {
    Home().SetConsecutiveLoginDays(1);
  }
  return Home().ConsecutiveLoginDays();
}

DailyBonusModel::BonusState DailyBonusModel::GetDailyBonusState(int day) {
  const int count = CheckConsecutiveLoginDays() % DailyDays;
  // Also true when the device's clock stands before the day of the last claim.
  const bool claimedToday = Home().LastClaimDailyBonusDay() >= Today();
  // A finished week starts again tomorrow.
  if (day == 1 && count == 0 && claimedToday) return BonusState::NextDayCanClaim;
  // A remainder of 0 stands for the cycle's last day. If DailyDays is 7, a count of 9 makes day 2
  // today's, and day 3 is announced once day 2 is claimed.
  const int todays = count == 0 ? DailyDays : count;
  if (day < todays) return BonusState::NotCanClaim;
  if (day == todays) return claimedToday ? BonusState::NotCanClaim : BonusState::CanClaim;
  return day == todays + 1 && claimedToday ? BonusState::NextDayCanClaim : BonusState::NotCanClaim;
}

bool DailyBonusModel::CheckIsHaveCanClaim() {
  for (int day = 1; day <= DailyDays; ++day) {
    if (GetDailyBonusState(day) == BonusState::CanClaim) return true;
  }
  return false;
}

bool DailyBonusModel::ClaimBonus(int day, bool, int) {
  // A second claim on the same day fails here, because the first one saved today as claimed. The
  // two unnamed arguments have no effect.
  if (day < 1 || day > DailyDays || GetDailyBonusState(day) != BonusState::CanClaim) return false;
  EventDispatcher::Instance().DispatchEvent(EventEnum::UpdateDailyBonus);
  Home().SetLastClaimDailyBonusDay(Today());
  return true;
}

bool DailyBonusModel::IsDailyBonusPopingUp() const {
  return static_cast<bool>(UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIPopupDailyBonus));
}

}  // namespace velmora

/*
 * Works out days and midnights from Unix milliseconds, and turns spans of time into short texts.
 * FormatLongToTimeStr and FormatPropItemTime split their milliseconds with Duration, while
 * GetLimitTimeNumText and GetFormatTimeString take seconds, so a caller must mind the unit. The
 * server's time comes by two ways: TimeUtils' running clock, and APIManager's last sync, which
 * passes through ProcessServerTimeValidate.
 */
#include "economy/utils/time_texts.h"

#include "engine/core/numbers.h"
#include "framework/device/device_helper.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "network/api_manager.h"
#include "network/server_time.h"
#include "ui/localization/localization_manager.h"

namespace velmora::CommonUtils3 {
namespace {

// A negative span counts as zero, and a part of a second is dropped: 93,784,999 ms is 93,784 s,
// which gives 1 day, 2 hours, 3 minutes and 4 seconds.
struct Duration {
  explicit Duration(int64_t milliseconds) {
    const int64_t total = std::max<int64_t>(milliseconds, 0) / kMillisecondsPerSecond;
    days = total / kSecondsPerDay;
    hours = total % kSecondsPerDay / kSecondsPerHour;
    minutes = total % kSecondsPerHour / kSecondsPerMinute;
    seconds = total % kSecondsPerMinute;
  }

  int64_t days, hours, minutes, seconds;
};

std::string WithUnit(int64_t count, char unit) { return TimeWithUnit(count, unit); }

// The smaller unit is left out when there is none of it.
std::string TwoUnits(int64_t large, char largeUnit, int64_t small, char smallUnit) {
  return WithUnit(large, largeUnit) + (small > 0 ? " " + WithUnit(small, smallUnit) : "");
}

// Minutes round the hours up only when there are no hours: 2 days 45 minutes reads "2d 1h", but 2
// days 3 hours 45 minutes stays "2d 3h".
std::string DaysAndHours(const Duration& time) {
  constexpr int kHalfHourMinutes = 30;
  return TwoUnits(time.days, 'd', time.hours == 0 && time.minutes >= kHalfHourMinutes ? 1 : time.hours, 'h');
}

}  // namespace

int GetTotalDays(uint64_t milliseconds) { return static_cast<int>(milliseconds / OneDayMillSecond); }

// Compares day numbers and not elapsed time, so 00:01 is a day after 23:59.
bool IsDayAfter(uint64_t time) { return TimeUtils::ServerMilliseconds() / OneDayMillSecond > time / OneDayMillSecond; }

int64_t GetMorningTimestamp(int64_t time) { return DateTime::FromUnixMilliseconds(time).Date().ToUnixMilliseconds(); }

int64_t GetDaysMorningTimestamp(int64_t time, int day) {
  // Widened before multiplying, since 25 days in milliseconds no longer fit an int.
  return GetMorningTimestamp(time) + int64_t{day} * OneDayMillSecond;
}

DateTime GetServerTime() { return ConvertFromUnixTimestamp(TimeUtils::ServerMilliseconds()); }

uint64_t GetLastSyncServerTime() {
  constexpr uint64_t kHeartBeatGap = 30'000;
  static uint64_t heartBeatTime = 0;

  const uint64_t lastSync = APIManager::Instance().GetLastSyncServerTime();
  // The gap is measured on the device's clock and shared by all callers. If that clock is set
  // back, the unsigned difference wraps to a huge number and a heartbeat goes out at once.
  if (const uint64_t now = DeviceHelper::CurrentTimeMillis(); lastSync == 0 && now - heartBeatTime > kHeartBeatGap) {
    heartBeatTime = now;
    APIManager::Instance().HeartBeat();
  }
  // The sync time was read before the heartbeat, so the call that sends one still gives 0.
  return ProcessServerTimeValidate(lastSync);
}

uint64_t ProcessServerTimeValidate(uint64_t serverTime) {
  constexpr uint64_t kEarliest = 1'577'808'000'000;
  constexpr uint64_t kTwentyYears = 631'152'000'000;
  // Both ends are accepted, and the 0 of a missing sync fails the lower one and stays 0.
  return serverTime >= kEarliest && serverTime <= kEarliest + kTwentyYears ? serverTime : 0;
}

std::string FormatLongToTimeStr(int64_t milliseconds, bool usingFullFormat) {
  const Duration time(milliseconds);
  if (time.days == 0) return fmt::format("{:02}:{:02}:{:02}", time.hours, time.minutes, time.seconds);
  if (usingFullFormat) return fmt::format("{} {:02}:{:02}", WithUnit(time.days, 'd'), time.hours, time.minutes);
  return DaysAndHours(time);
}

std::string FormatPropItemTime(int64_t milliseconds, bool isShowS) {
  const Duration time(milliseconds);
  if (time.days > 0) return DaysAndHours(time);
  if (time.hours > 0) return TwoUnits(time.hours, 'h', time.minutes, 'm');
  if (time.minutes > 0) return TwoUnits(time.minutes, 'm', isShowS ? time.seconds : 0, 's');
  // An empty or negative span ends here as zero seconds, even without isShowS.
  return WithUnit(time.seconds, 's');
}

std::string GetLimitTimeNumText(int64_t seconds) {
  if (seconds < kSecondsPerMinute) return WithUnit(seconds, 's');
  const int64_t minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
  if (seconds < kSecondsPerHour) return WithUnit(minutes, 'm');
  const std::string hours = WithUnit(seconds / kSecondsPerHour, 'h');
  // Left-over seconds are dropped, so 3,659 s shows as one hour. Days are not split off either:
  // 90,000 s is 25 hours.
  if (minutes == 0) return hours;
  // Run together, as "1h30m", where the language writes its units against the number.
  return fmt::format("{}{}{}", hours, SpacesUnits() ? kUnitSpace : "", WithUnit(minutes, 'm'));
}

std::string GetUnlimiteLeftTimeString(int64_t milliseconds) {
  if (milliseconds < OneHourMillSecond)
    return TimeUtils::GetTimeString("%mm:%ss", milliseconds / kMillisecondsPerSecond);
  const bool inDays = milliseconds >= OneDayMillSecond;
  const float units =
      static_cast<float>(milliseconds) / static_cast<float>(inDays ? OneDayMillSecond : OneHourMillSecond);
  // The unit is chosen before rounding, so 23 hours 40 minutes becomes 24 hours and not one day.
  return WithUnit(Numbers::RoundToInt(units), inDays ? 'd' : 'h');
}

std::string GetFormatTimeString(int64_t seconds) { return TimeUtils::GetTimeString("%hh:%mm:%ss", seconds); }

}  // namespace velmora::CommonUtils3

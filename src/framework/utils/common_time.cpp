/*
 * Turns stamps into dates and tells days apart. The tests against today take milliseconds, convert
 * them to a local date and compare dates, while the new-day pair works on raw seconds and applies
 * no time zone.
 */
#include "framework/utils/common_time.h"

#include <cmath>

#include "engine/timing/clock.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"

namespace velmora::CommonUtils {

int64_t ConvertDateTimeToTimeStamp(DateTime date) {
  // The integer division drops whatever is left below a millisecond.
  return (date - DateTime::UnixEpoch()).Ticks() / TimeSpan::kTicksPerMillisecond;
}

DateTime ConvertFromUnixTimestamp(uint64_t timestamp) { return FormatLongToTimeDate(static_cast<int64_t>(timestamp)); }

DateTime FormatLongToTimeDate(int64_t timestamp) { return DateTime::FromUnixMilliseconds(timestamp); }

DateTime ConvertFromTimestampWithZone(uint64_t timestamp) {
  return TimeUtils::EpochLocalStart().AddMilliseconds(static_cast<double>(timestamp));
}

DateTime Convert2UnixDateTime(uint64_t timestamp) { return DateTime::FromUnixSeconds(static_cast<int64_t>(timestamp)); }

bool IsSameDayWithToday(uint64_t milliseconds) {
  return ConvertFromUnixTimestamp(milliseconds).ToLocalTime().Date() == DateTime::Today();
}

bool IsBeforeToday(uint64_t milliseconds) {
  return ConvertFromUnixTimestamp(milliseconds).ToLocalTime().Date() < DateTime::Today();
}

bool IsAfterTomorrow(uint64_t milliseconds) {
  return ConvertFromUnixTimestamp(milliseconds).ToLocalTime().Date() > DateTime::Today().AddDays(1);
}

bool IsNewDay(uint64_t timePre, uint64_t timeNow) {
  // An equal or earlier timeNow fails the first test, so a clock set back does not start a new
  // day.
  return timePre < timeNow && !TimeUtils::IsSameDay(static_cast<int64_t>(timePre), static_cast<int64_t>(timeNow));
}

int64_t GetRemainingTimeToZeroClock(uint64_t curTime) {
  // Runs from 1 to 86400: at 86399 one second remains, and at an exact multiple of 86400 a whole
  // day does, not 0.
  return kSecondsPerDay - static_cast<int64_t>(curTime % kSecondsPerDay);
}

std::string ConvertDateNumber(int number) { return (number > 9 ? "" : "0") + std::to_string(number); }

}  // namespace velmora::CommonUtils

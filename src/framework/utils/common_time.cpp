#include "framework/utils/common_time.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/timing/clock.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "ui/localization/localization_manager.h"

namespace velmora::CommonUtils {
namespace {

constexpr int kHalfHour = 30;

TimeSpan DurationSpan(int64_t milliseconds) {
  const int64_t seconds = std::clamp<int64_t>(milliseconds / kMillisecondsPerSecond, 0, INT32_MAX);
  return TimeSpan(0, 0, static_cast<int>(seconds));
}

std::string DurationText(int64_t milliseconds, bool full, bool dropZeroHours) {
  const TimeSpan span = DurationSpan(milliseconds);
  if (span.Days() == 0) {
    if (dropZeroHours && !full && span.Hours() == 0) return Format("{0:D2}:{1:D2}", span.Minutes(), span.Seconds());
    return Format("{0:D2}:{1:D2}:{2:D2}", span.Hours(), span.Minutes(), span.Seconds());
  }
  const std::string days = TimeWithUnit(span.Days(), 'd');
  if (full) return Format("{0} {1:D2}:{2:D2}", days, span.Hours(), span.Minutes());
  if (span.Hours() > 0) return days + " " + TimeWithUnit(span.Hours(), 'h');
  return span.Minutes() >= kHalfHour ? days + " " + TimeWithUnit(1, 'h') : days;
}

}  // namespace

int64_t GetTimeStamp() { return Utils::GetTimeStamp(); }

int64_t GetTimeStampSecond() { return Utils::GetTimeStampSeconds(); }

int64_t GetUTCTime() { return Clock::UnixMilliseconds(); }

int64_t GetCurTime() { return ConvertDateTimeToTimeStamp(DateTime::Now()); }

int64_t GetElapsedMilliseconds() { return std::llround(Clock::RealSeconds() * kMillisecondsPerSecond); }

int64_t ConvertDateTimeToTimeStamp(DateTime date) { return Utils::GetTimeStamp(date, true); }

DateTime ConvertFromUnixTimestamp(uint64_t timestamp) { return FormatLongToTimeDate(static_cast<int64_t>(timestamp)); }

DateTime FormatLongToTimeDate(int64_t timestamp) { return DateTime::FromUnixMilliseconds(timestamp); }

DateTime ConvertFromTimestampWithZone(uint64_t timestamp) {
  return TimeUtils::EpochLocalStart().AddMilliseconds(static_cast<double>(timestamp));
}

DateTime Convert2UnixDateTime(uint64_t timestamp) { return DateTime::FromUnixSeconds(static_cast<int64_t>(timestamp)); }

bool IsSameDayWithToday(uint64_t milliseconds) {
  return ConvertFromUnixTimestamp(milliseconds).ToLocalTime().Date() == DateTime::Today();
}

bool IsSameDay(uint64_t time1, uint64_t time2) { return time1 / kSecondsPerDay == time2 / kSecondsPerDay; }

bool IsNewDay(uint64_t timePre, uint64_t timeNow) { return timePre < timeNow && !IsSameDay(timePre, timeNow); }

int64_t GetRemainingTimeToZeroClock(uint64_t curTime) {
  return kSecondsPerDay - static_cast<int64_t>(curTime % kSecondsPerDay);
}

std::string DisplayTimeStr(int second) {
  const TimeSpan span(0, 0, second);
  if (second >= kSecondsPerDay) {
    const std::string days = TimeWithUnit(span.Days(), 'd');
    if (span.Hours() == 0) return days;
    return Format("{0} {1:d2}{2}{3}", days, span.Hours(), SpacesUnits() ? kUnitSpace : "", TimeUnit('h'));
  }
  const int hours = second / kSecondsPerHour;
  if (hours == 0) return Format("{0:d2}:{1:d2}", span.Minutes(), span.Seconds());
  return Format("{0:d2}:{1:d2}:{2:d2}", hours, span.Minutes(), span.Seconds());
}

std::string CountDown(int64_t endSeconds, bool& isCountEnd, std::string_view finishStr) {
  const int left = static_cast<int>(endSeconds - static_cast<int64_t>(TimeUtils::GetServerUTCTime()));
  isCountEnd = left < 1;
  return isCountEnd ? std::string(finishStr) : DisplayTimeStr(left);
}

std::string FormatLongToTimeStr(int64_t milliseconds, bool usingFullFormat) {
  return DurationText(milliseconds, usingFullFormat, false);
}

int64_t TimeTextKey(int64_t milliseconds, bool usingFullFormat) {
  constexpr int64_t kPerDay = 24 * 60;
  const TimeSpan span = DurationSpan(milliseconds);
  const int64_t days = span.Days();
  if (days == 0) return static_cast<int64_t>(span.TotalSeconds());
  // A day or more shows no seconds, and without the full format no minutes: half an hour reads as one hour when the
  // hours are none. These keys are negative, apart from the seconds of the last day.
  const int64_t within = usingFullFormat    ? span.Hours() * 60 + span.Minutes()
                         : span.Hours() > 0 ? span.Hours()
                                            : (span.Minutes() >= kHalfHour ? 1 : 0);
  return -(days * kPerDay + within) - 1;
}

std::string FormatLongToTimeStrMin(int64_t milliseconds, bool usingFullFormat) {
  return DurationText(milliseconds, usingFullFormat, true);
}

std::string ConvertDateNumber(int number) { return (number > 9 ? "" : "0") + std::to_string(number); }

}  // namespace velmora::CommonUtils

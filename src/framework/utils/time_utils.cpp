/*
 * Converts between device clock readings, stamps, dates and their texts. The device stamps and the
 * conversions between universal and local stamps rest on EpochLocalStart, so they share one fixed
 * offset, the zone's in 1970. Both date parsers take the same path: pad on request, parse, then
 * fall back to EpochLocalStart with a logged error. A caller therefore cannot tell a failure from
 * a real date at that moment.
 */
#include "framework/utils/time_utils.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"
#include "framework/utils/common_time.h"
#include "framework/utils/utils.h"

namespace velmora {
namespace TimeUtils {
namespace {

// At eight hours east in 1970 this is 28,800,000; west of Greenwich it is negative.
int64_t UtcToLocalDiff() {
  return (EpochLocalStart() - DateTime::UnixEpoch()).Ticks() / TimeSpan::kTicksPerMillisecond;
}

// The fraction is dropped toward zero: 1.9 s gives 1 and -1.9 s gives -1. An int holds about 68
// years either way.
int WholeSeconds(TimeSpan span) { return static_cast<int>(span.Ticks() / TimeSpan::kTicksPerSecond); }

// Zeros go at the end, so only a tail of digits can be left out: with "yyyyMMddHHmmss", "20240101"
// becomes "20240101000000".
std::string Filled(std::string_view time, std::string_view format, bool fill) {
  std::string text(time);
  if (fill && text.size() < format.size()) text.resize(format.size(), '0');
  return text;
}

// The log gets the caller's own text, not the padded one.
DateTime OrEpoch(std::optional<DateTime> parsed, std::string_view time, std::string_view format) {
  if (!parsed) DebugUtil::LogError("\"{0}\" is not a date of the form {1}", time, format);
  return parsed.value_or(EpochLocalStart());
}

std::optional<DateTime> ParseWithZone(std::string_view time, std::string_view format) {
  constexpr size_t kOffsetLength = std::string_view("+00:00").size();

  // Cuts the zone letters off the format's end. A format without them is left whole and parsed as
  // it stands.
  const std::string_view plainFormat = format.substr(0, format.find_last_not_of("ZKz") + 1);
  if (plainFormat == format) return DateTime::TryParseExact(time, format);
  if (time.ends_with('Z')) return DateTime::TryParseExact(time.substr(0, time.size() - 1), plainFormat);
  // Only "K" lets the zone be absent; the other zone formats refuse such a text.
  if (const auto zoneless = DateTime::TryParseExact(time, plainFormat))
    return format.ends_with('K') ? zoneless : std::nullopt;
  if (time.size() < kOffsetLength) return std::nullopt;

  const size_t zoneStart = time.size() - kOffsetLength;
  const auto reading = DateTime::TryParseExact(time.substr(0, zoneStart), plainFormat);
  if (!reading) return std::nullopt;
  // The reading is written out in one fixed form with its offset behind it, so that the general
  // parser applies the offset whatever the caller's format was. "08:00:00+08:00" is midnight
  // universal time, which is then turned into local time.
  const auto utc =
      DateTime::TryParse(reading->ToString("yyyy-MM-dd HH:mm:ss.fff") + std::string(time.substr(zoneStart)));
  return utc ? std::optional(utc->ToLocalTime()) : std::nullopt;
}

}  // namespace

DateTime EpochLocalStart() { return DateTime::UnixEpoch().ToLocalTime(); }

int64_t DeviceMilliseconds() { return (DateTime::Now() - EpochLocalStart()).Ticks() / TimeSpan::kTicksPerMillisecond; }

int64_t DeviceSeconds() { return DeviceMilliseconds() / kMillisecondsPerSecond; }

int64_t LocalClockMilliseconds() { return CommonUtils::ConvertDateTimeToTimeStamp(DateTime::Now()); }

int64_t SteadyMilliseconds() { return std::llround(Clock::RealSeconds() * kMillisecondsPerSecond); }

int64_t ConvertUtcToLocalTimeStamp(int64_t utcTimeStamp) { return utcTimeStamp + UtcToLocalDiff(); }

int64_t ConvertLocalToUtcTimeStamp(int64_t localTimeStamp) { return localTimeStamp - UtcToLocalDiff(); }

int GetSecondsUTC(DateTime dateTime) { return WholeSeconds(dateTime - DateTime::UnixEpoch()); }

int GetSecondsLocal(DateTime dateTime) { return WholeSeconds(dateTime - EpochLocalStart()); }

DateTime GetDateTime(int64_t timeStamp) { return DateTime::FromUnixMilliseconds(timeStamp); }

std::string GetDateTimeString(DateTime utc) { return utc.ToLocalTime().ToString("yyyy-MM-dd  HH:mm:ss"); }

std::string GetDateByTimeStamp(int64_t timeStamp) { return GetDateTimeString(GetDateTime(timeStamp)); }

DateTime ParseDataTime(std::string_view time, std::string_view timeFormat, bool needCheckOrFill) {
  return OrEpoch(DateTime::TryParseExact(Filled(time, timeFormat, needCheckOrFill), timeFormat), time, timeFormat);
}

DateTime ParseDataTimeUTC(std::string_view time, std::string_view timeFormat, bool needCheckOrFill) {
  return OrEpoch(ParseWithZone(Filled(time, timeFormat, needCheckOrFill), timeFormat), time, timeFormat);
}

// Minutes are never carried into hours, and two digits are only the least width: 6000 gives
// "100:00".
std::string GetTimeMinutesString(int second) {
  return Format("{0:d2}:{1:d2}", second / kSecondsPerMinute, second % kSecondsPerMinute);
}

}  // namespace TimeUtils

std::string TimeSpanExtensions::GetTimeStringByHourMinSec(int64_t seconds) {
  return TimeUtils::GetTimeString("%hh:%mm:%ss", std::max<int64_t>(seconds, 0));
}

// The capital D is plain text; in lower case it would join "%d" into the two-digit token.
std::string TimeSpanExtensions::GetTimeStringByDHMS(int64_t seconds) {
  return TimeUtils::GetTimeString("%dD:%hh:%mm:%ss", std::max<int64_t>(seconds, 0));
}

std::string TimeSpanExtensions::GetDateTimeString(int64_t seconds) {
  return DateTime::FromUnixSeconds(seconds).ToString("yyyy/M/d HH:mm:ss");
}

}  // namespace velmora

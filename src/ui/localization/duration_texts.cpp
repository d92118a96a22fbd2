/*
 * Writes seconds and milliseconds as clock texts such as "03:04:59", or with the unit words of the
 * current locale, as in "2d 3h". The millisecond functions start from DurationSpan; DurationText
 * then picks the layout, and TimeTextKey repeats its case split to give a number instead of a
 * text, so the two have to be changed together. DisplayTimeStr and GetTimeString take whole
 * seconds and have layouts of their own.
 */
#include "ui/localization/duration_texts.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "engine/data/format.h"
#include "engine/timing/date_time.h"
#include "framework/utils/time_utils.h"
#include "network/server_time.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace CommonUtils {
namespace {

constexpr int kHalfHour = 30;

// Part seconds are cut off, so 1999 ms gives 1 s. A negative duration becomes zero, and the upper
// bound keeps the cast to int from overflowing.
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
  // Minutes count only when the hours are zero: 1 day 0:45 reads "1d 1h" and 1 day 0:10 reads
  // "1d", while 1 day 3:50 stays "1d 3h".
  return span.Minutes() >= kHalfHour ? days + " " + TimeWithUnit(1, 'h') : days;
}

}  // namespace

std::string DisplayTimeStr(int second) {
  const TimeSpan span(0, 0, second);
  if (second >= kSecondsPerDay) {
    const std::string days = TimeWithUnit(span.Days(), 'd');
    if (span.Hours() == 0) return days;
    // TimeWithUnit writes no leading zero, so the padded hour is joined to its unit here: 93600 s
    // gives "1d 02h" in a locale that does not space its units.
    return Format("{0} {1:d2}{2}{3}", days, span.Hours(), SpacesUnits() ? kUnitSpace : "", TimeUnit('h'));
  }
  const int hours = second / kSecondsPerHour;
  if (hours == 0) return Format("{0:d2}:{1:d2}", span.Minutes(), span.Seconds());
  return Format("{0:d2}:{1:d2}:{2:d2}", hours, span.Minutes(), span.Seconds());
}

std::string CountDown(int64_t endSeconds, bool& isCountEnd, std::string_view finishStr) {
  const int left = static_cast<int>(endSeconds - static_cast<int64_t>(TimeUtils::ServerSeconds()));
  // The end second itself already counts as over, since a difference of 0 sets the flag.
  isCountEnd = left < 1;
  return isCountEnd ? std::string(finishStr) : DisplayTimeStr(left);
}

std::string FormatLongToTimeStr(int64_t milliseconds, bool usingFullFormat) {
  return DurationText(milliseconds, usingFullFormat, false);
}

// The language has no part in the key, so a text kept by it must be made anew when the locale
// changes. Compare only keys made with the same `usingFullFormat`: 1 day 0:03 in full and 1 day
// 3:00 in short both give -1444.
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
  // `within` is at most 23 * 60 + 59 = 1439, less than kPerDay, so different day counts cannot
  // meet in one key. In full, 1 day 2:03 gives -(1440 + 123) - 1 = -1564.
  return -(days * kPerDay + within) - 1;
}

std::string FormatLongToTimeStrMin(int64_t milliseconds, bool usingFullFormat) {
  return DurationText(milliseconds, usingFullFormat, true);
}

}  // namespace CommonUtils

namespace TimeUtils {

std::string GetTimeString(int second, bool shortStr) {
  if (second < 1) return "00m00s";
  // For 12000 s, which is 3 h 20 min, the short form gives "3h" and the other "03:20". The latter
  // has no unit, so 3 min 20 s reads the same.
  const auto text = [shortStr](int major, char unit, int minor) {
    return shortStr ? TimeWithUnit(major, unit) : fmt::format("{:02}:{:02}", major, minor);
  };
  const TimeSpan span(0, 0, second);
  if (second < kSecondsPerHour) return text(span.Minutes(), 'm', span.Seconds());
  if (second < kSecondsPerDay) return text(span.Hours(), 'h', span.Minutes());
  return text(span.Days(), 'd', span.Hours());
}

}  // namespace TimeUtils
}  // namespace velmora

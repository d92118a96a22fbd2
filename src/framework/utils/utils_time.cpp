/*
 * Works out universal dates, day numbers and countdowns, and fills time patterns. The countdowns
 * and tomorrow's stamp all start from Now, and the day comparisons all go through GetDayBySeconds,
 * so a change to either reaches them all.
 */
#include <cstdlib>

#include "engine/core/strings.h"
#include "engine/timing/clock.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"

namespace velmora::TimeUtils {
namespace {

TimeSpan SinceEpoch() { return Now() - DateTime::UnixEpoch(); }

// Fills the unit's two-digit token, or else its plain one. False when the text has neither.
bool FillUnit(std::string& text, char letter, int64_t value) {
  // The plain token is the start of the padded one, so the padded one must be looked for first;
  // otherwise "%hh" with 5 would become "5h" instead of "05".
  const std::string plain{'%', letter};
  const std::string padded = plain + letter;
  if (Strings::Contains(text, padded)) {
    text = Strings::Replace(text, padded, (value <= 9 ? "0" : "") + std::to_string(value));
  } else if (Strings::Contains(text, plain)) {
    text = Strings::Replace(text, plain, std::to_string(value));
  } else {
    return false;
  }
  return true;
}

}  // namespace

DateTime Now() { return DateTime::UtcNow(); }

DateTime ParseTime(int64_t seconds) { return DateTime::FromUnixSeconds(seconds); }

DateTime ParseTimeMilliSecond(int64_t milliseconds) { return DateTime::FromUnixMilliseconds(milliseconds); }

DateTime ParseTimeFromNow(double seconds) { return Now().AddSeconds(seconds); }

// Negative once the date has passed.
double Countdown(DateTime date) { return (date - Now()).TotalSeconds(); }

double Countdown(int64_t seconds) { return static_cast<double>(seconds) - SinceEpoch().TotalSeconds(); }

double PastTime(DateTime date) { return -Countdown(date); }

int GetDayBySeconds(int64_t seconds) { return static_cast<int>(seconds / kSecondsPerDay); }

// Counts midnights crossed, not time elapsed: 86399 and 86400 are one second apart but give 1.
int GetDayInterval(int64_t seconds1, int64_t seconds2) {
  return std::abs(GetDayBySeconds(seconds1) - GetDayBySeconds(seconds2));
}

bool IsSameDay(int64_t seconds1, int64_t seconds2) { return GetDayInterval(seconds1, seconds2) == 0; }

// Date drops the time of day before the day is added.
int64_t GetTomorrowTimestamp() { return Now().Date().AddDays(1).ToUnixSeconds(); }

std::string GetDateString() { return DateTime::Now().ToString(); }

// Shifts by Clock::UtcOffset, not by the offset of 1970 that ConvertUtcToLocalTimeStamp uses.
std::string GetTimeStampDateString(int64_t milliseconds, std::string_view format) {
  return (ParseTimeMilliSecond(milliseconds) + Clock::UtcOffset()).ToString(format);
}

std::string GetTimeString(std::string_view format, int64_t seconds) {
  // Put aside, or the minutes' token would take its first two characters.
  constexpr std::string_view kMillisecondsMark = "\x01";

  std::string text = Strings::Replace(format, "%ms", kMillisecondsMark);
  int64_t hours = seconds / kSecondsPerHour;
  int64_t minutes = seconds / kSecondsPerMinute;
  int64_t milliseconds = seconds * kMillisecondsPerSecond;
  // The order from large to small matters: a unit found in the text reduces the next smaller one
  // before that is filled in. For 90061 seconds, "%d %hh" gives "1 01", while "%hh" alone gives
  // "25".
  if (FillUnit(text, 'd', seconds / kSecondsPerDay)) hours %= 24;
  if (FillUnit(text, 'h', hours)) minutes %= 60;
  if (FillUnit(text, 'm', minutes)) seconds %= 60;
  // The input is whole seconds, so nothing remains for milliseconds once seconds are shown.
  // Without "%s" they hold the full count: 2 seconds give 2000.
  if (FillUnit(text, 's', seconds)) milliseconds = 0;
  return Strings::Replace(text, kMillisecondsMark, std::to_string(milliseconds));
}

}  // namespace velmora::TimeUtils

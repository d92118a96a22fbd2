/*
 * Turns calendar readings into one count of ticks since the start of the year 1, and back again.
 * The calendar sums go through std::chrono, which counts days from 1970, so kDaysTo1970 shifts
 * between the two origins. The constructors that take values refuse anything outside the range, so
 * the other methods can rely on a tick count that is never negative. The offset between local and
 * universal time comes from Clock.
 */
#include "engine/timing/date_time.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/timing/clock.h"

namespace velmora {
namespace {

namespace chrono = std::chrono;

constexpr int kMaxYear = 9999;
constexpr int64_t kDaysTo1970 = 719'162;
constexpr int64_t kDaysTo10000 = 3'652'059;
constexpr int64_t kEpochTicks = kDaysTo1970 * TimeSpan::kTicksPerDay;
constexpr int64_t kMaxTicks = kDaysTo10000 * TimeSpan::kTicksPerDay - 1;

// The division drops the time of day, and it rounds down only because ticks are not negative. Tick
// 0 becomes day -719162, which is 1 January of the year 1.
chrono::year_month_day CalendarOf(int64_t ticks) {
  return chrono::sys_days(chrono::days(ticks / TimeSpan::kTicksPerDay - kDaysTo1970));
}

bool Within(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  constexpr auto kLongest = static_cast<double>(INT64_MAX / kTicksPerMillisecond);
  // The comparison is negated so that NaN, which compares false with everything, is refused too.
  // Within the limit the product below cannot overflow.
  if (!(std::abs(milliseconds) <= kLongest)) throw std::out_of_range(fmt::format("{} ms is too long", milliseconds));
  return TimeSpan(std::llround(milliseconds) * kTicksPerMillisecond);
}

DateTime::DateTime(int64_t ticks) : _ticks(ticks) {
  if (ticks < 0 || ticks > kMaxTicks) throw std::out_of_range("the date is outside the years 1 to 9999");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // DaysInMonth throws for a bad year or month before chrono is handed either of them.
  if (!Within(day, 1, DaysInMonth(year, month)) || !Within(hour, 0, 23) || !Within(minute, 0, 59) ||
      !Within(second, 0, 59) || !Within(millisecond, 0, 999)) {
    throw std::out_of_range(fmt::format("there is no {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
  }
  // Days before 1970 come out negative, 31 December 1969 as -1, and adding kEpochTicks brings the
  // sum back to the year 1.
  const int days = static_cast<int>(chrono::sys_days(chrono::year(year) / month / day).time_since_epoch().count());
  _ticks = kEpochTicks + TimeSpan(days, hour, minute, second).Ticks() + millisecond * TimeSpan::kTicksPerMillisecond;
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::UtcNow() { return Clock::UtcNow(); }
DateTime DateTime::UnixEpoch() { return DateTime(kEpochTicks); }
DateTime DateTime::MaxValue() { return DateTime(kMaxTicks); }
DateTime DateTime::FromUnixSeconds(int64_t seconds) { return UnixEpoch().AddSeconds(static_cast<double>(seconds)); }

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
  return UnixEpoch().AddMilliseconds(static_cast<double>(milliseconds));
}

int DateTime::DaysInMonth(int year, int month) {
  if (!Within(year, 1, kMaxYear) || !Within(month, 1, 12)) {
    throw std::out_of_range(fmt::format("there is no month {}-{}", year, month));
  }
  return static_cast<int>(static_cast<unsigned>((chrono::year(year) / month / chrono::last).day()));
}

bool DateTime::IsLeapYear(int year) { return chrono::year(year).is_leap(); }

int DateTime::Year() const { return static_cast<int>(CalendarOf(_ticks).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CalendarOf(_ticks).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CalendarOf(_ticks).day())); }
int DateTime::DayOfYear() const { return (*this - DateTime(Year(), 1, 1)).Days() + 1; }

DayOfWeek DateTime::DayOfWeek() const {
  // c_encoding gives 0 for Sunday, so the enum has to keep its order.
  return static_cast<velmora::DayOfWeek>(chrono::weekday(CalendarOf(_ticks)).c_encoding());
}

int64_t DateTime::ToUnixSeconds() const {
  // Each side is divided before the subtraction, so moments before 1970 round down: half a second
  // before the epoch gives -1, not 0.
  return _ticks / TimeSpan::kTicksPerSecond - kEpochTicks / TimeSpan::kTicksPerSecond;
}

int64_t DateTime::ToUnixMilliseconds() const {
  return _ticks / TimeSpan::kTicksPerMillisecond - kEpochTicks / TimeSpan::kTicksPerMillisecond;
}

DateTime DateTime::ToLocalTime() const {
  // Clamped, so that an offset applied at either end of the range does not throw.
  return DateTime(std::clamp<int64_t>(_ticks + Clock::UtcOffsetAt(*this).Ticks(), 0, kMaxTicks));
}

// The offset belongs to the universal moment, which is what is being looked for; a second look settles it on the days
// when the clocks change.
DateTime DateTime::ToUniversalTime() const {
  const auto lessOffsetAt = [this](DateTime utc) {
    return DateTime(std::clamp<int64_t>(_ticks - Clock::UtcOffsetAt(utc).Ticks(), 0, kMaxTicks));
  };
  // The inner call takes the local reading for a universal one to get a first guess; the outer
  // call uses the offset in force at that guess.
  return lessOffsetAt(lessOffsetAt(*this));
}

DateTime DateTime::AddMonths(int months) const {
  // Months are counted from zero, so that / and % split them cleanly. 31 January 2024 plus 1 gives
  // 24289, which is year 2024 and month 2, and the day drops from 31 to 29. A total that leaves
  // the range is thrown out by DaysInMonth.
  const int total = Year() * 12 + Month() - 1 + months;
  const int year = total / 12;
  const int month = total % 12 + 1;
  return DateTime(year, month, std::min(Day(), DaysInMonth(year, month))) + TimeOfDay();
}

}  // namespace velmora

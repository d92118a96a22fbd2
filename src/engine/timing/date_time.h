#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A length of time, in ticks of 100 ns.
class TimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}
  constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}
  constexpr TimeSpan(int days, int hours, int minutes, int seconds)
      : _ticks(days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond) {}

  // Rounded to the millisecond. Throw std::out_of_range for a length that cannot be held.
  static TimeSpan FromMilliseconds(double milliseconds);
  static TimeSpan FromSeconds(double seconds) { return FromMilliseconds(seconds * 1000); }
  static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60); }
  static TimeSpan FromHours(double hours) { return FromMinutes(hours * 60); }
  static TimeSpan FromDays(double days) { return FromHours(days * 24); }

  constexpr int64_t Ticks() const { return _ticks; }
  constexpr int Days() const { return static_cast<int>(_ticks / kTicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(_ticks / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(_ticks / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(_ticks / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(_ticks / kTicksPerMillisecond % 1000); }
  constexpr double TotalDays() const { return static_cast<double>(_ticks) / kTicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(_ticks) / kTicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / kTicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / kTicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / kTicksPerMillisecond; }

  // "[-][d.]hh:mm:ss" by default. A pattern is made of d, h, m, s and f; a backslash or quotes protect other letters.
  std::string ToString(std::string_view pattern = {}) const;

  constexpr auto operator<=>(const TimeSpan&) const = default;
  constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
  constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
  constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }

 private:
  int64_t _ticks = 0;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A reading of a calendar and a clock, from the year 1 to 9999; leaving that range throws std::out_of_range. It carries
// no zone: whoever holds it knows whether it is local or universal.
class DateTime {
 public:
  constexpr DateTime() = default;
  explicit DateTime(int64_t ticks);
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

  // The device's clock.
  static DateTime Now();
  static DateTime UtcNow();
  static DateTime Today() { return Now().Date(); }

  static DateTime UnixEpoch();
  static DateTime MaxValue();
  static DateTime FromUnixSeconds(int64_t seconds);
  static DateTime FromUnixMilliseconds(int64_t milliseconds);
  static int DaysInMonth(int year, int month);
  static bool IsLeapYear(int year);

  // Takes year-month-day (with '-', '/' or '.') or month/day/year, then optionally a time. A trailing "Z" or offset
  // makes the result universal. Parse throws std::invalid_argument.
  static DateTime Parse(std::string_view text);
  static std::optional<DateTime> TryParse(std::string_view text);
  // The pattern's letters are the numeric ones of ToString.
  static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern);

  // Since the start of the year 1.
  constexpr int64_t Ticks() const { return _ticks; }
  int Year() const;
  int Month() const;
  int Day() const;
  int DayOfYear() const;
  velmora::DayOfWeek DayOfWeek() const;
  int Hour() const { return TimeOfDay().Hours(); }
  int Minute() const { return TimeOfDay().Minutes(); }
  int Second() const { return TimeOfDay().Seconds(); }
  int Millisecond() const { return TimeOfDay().Milliseconds(); }
  DateTime Date() const { return *this - TimeOfDay(); }
  TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::kTicksPerDay); }

  // These take the reading as universal.
  int64_t ToUnixSeconds() const;
  int64_t ToUnixMilliseconds() const;
  DateTime ToLocalTime() const;
  // Takes the reading as local.
  DateTime ToUniversalTime() const;

  DateTime AddMilliseconds(double milliseconds) const { return *this + TimeSpan::FromMilliseconds(milliseconds); }
  DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
  DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
  DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
  DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }
  // A day that the new month lacks becomes its last.
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const { return AddMonths(years * 12); }

  // The letters are y, M (MMM and MMMM in English), d (ddd and dddd too), H, h, m, s, f and tt; a backslash or quotes
  // protect others.
  std::string ToString(std::string_view pattern = "yyyy-MM-dd HH:mm:ss") const;

  constexpr auto operator<=>(const DateTime&) const = default;
  DateTime operator+(TimeSpan span) const { return DateTime(_ticks + span.Ticks()); }
  DateTime operator-(TimeSpan span) const { return DateTime(_ticks - span.Ticks()); }
  TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }

 private:
  int64_t _ticks = 0;
};

}  // namespace velmora

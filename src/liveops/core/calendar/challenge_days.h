#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/timing/date_time.h"

// The days of a challenge calendar, by the device's local date: a day is yyyymmdd and its month yyyymm. Any calendar of
// daily levels uses these, whatever its tables and its record.
namespace velmora::ChallengeDays {

// Where a day stands beside today.
enum class Position { Missed, Today, Locked };

int DayKey(DateTime local);
// The device's local date, read from the clock.
DateTime LocalNow();
int TodayKey();

constexpr int GroupOf(int dayKey) { return dayKey / 100; }
constexpr int DayOf(int dayKey) { return dayKey % 100; }
constexpr int MonthOf(int dayKey) { return dayKey / 100 % 100; }
constexpr int YearOfGroup(int groupKey) { return groupKey / 100; }
constexpr int MonthOfGroup(int groupKey) { return groupKey % 100; }

constexpr Position PositionOf(int dayKey, int todayKey) {
  if (dayKey < todayKey) return Position::Missed;
  return dayKey == todayKey ? Position::Today : Position::Locked;
}

// "March", in the player's language; some languages end it with a no-break space.
std::string MonthName(int month);
// The day as a level's label, as the player's language writes a date: "March 7", "7. März".
std::string LevelLabel(int dayKey);
// The month's name and the year: "March 2027", "2027年3月".
std::string MonthTitle(int groupKey);

// What a won challenge pays: more for today's than for a day gone by. A setting that is missing or empty keeps its
// built-in value, and so does one that is no number, unless `unreadable` says what such a setting pays.
struct Pay {
  static constexpr std::string_view kCurDayCoins = "CurDayCoins";
  static constexpr std::string_view kBeforeDayCoins = "BeforeDayCoins";
  static constexpr std::string_view kCurDayKeys = "CurDayDecoCoins";
  static constexpr std::string_view kBeforeDayKeys = "BeforeDayDecoCoins";

  int curDayCoins = 10;
  int beforeDayCoins = 3;
  int curDayKeys = 100;
  int beforeDayKeys = 30;

  // From a calendar's settings, by key.
  static Pay Read(const std::function<std::string(std::string_view key)>& setting,
                  std::optional<int> unreadable = std::nullopt);

  int Coins(bool today) const { return today ? curDayCoins : beforeDayCoins; }
  int Keys(bool today) const { return today ? curDayKeys : beforeDayKeys; }
};

}  // namespace velmora::ChallengeDays

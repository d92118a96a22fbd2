/*
 * Packs local dates into integer day keys, turns those keys into localized labels, and reads from
 * named settings what a won challenge pays. DayKey builds the number that the header's constexpr
 * helpers take apart again, so both must keep the same decimal layout.
 */
#include "liveops/core/calendar/challenge_days.h"

#include <fmt/format.h>

#include "engine/core/numbers.h"
#include "ui/localization/localization_manager.h"

namespace velmora::ChallengeDays {
namespace {

// A number replaces the built-in value, even 0. Empty text leaves it as it is, and other text such
// as "abc" changes it only when `unreadable` is given.
void ReadInto(int& value, std::string_view key, const std::function<std::string(std::string_view)>& setting,
              std::optional<int> unreadable) {
  const std::string text = setting(key);
  if (const auto number = Numbers::TryParseInt(text)) {
    value = *number;
  } else if (!text.empty() && unreadable) {
    value = *unreadable;
  }
}

}  // namespace

std::string MonthName(int month) {
  return LocalizationManager::Instance().GetLocalizedString(fmt::format("UI_game_daily_month{}", month));
}

// March 7, 2027 gives 20270307. Two digits each for month and day make keys sort by date, which
// PositionOf relies on.
int DayKey(DateTime local) { return local.Year() * 10000 + local.Month() * 100 + local.Day(); }

DateTime LocalNow() { return DateTime::Now(); }

int TodayKey() { return DayKey(LocalNow()); }

std::string LevelLabel(int dayKey) { return DayOfMonth(MonthOf(dayKey), DayOf(dayKey)); }

std::string MonthTitle(int groupKey) {
  // A name ends in a no-break space where a language parts it from a number that follows.
  constexpr std::string_view kNoBreakSpace = "\u00a0";
  std::string name = MonthName(MonthOfGroup(groupKey));
  // The space takes two bytes in UTF-8, so its whole length is cut off.
  if (name.ends_with(kNoBreakSpace)) name.resize(name.size() - kNoBreakSpace.size());
  return MonthOfYear(name, YearOfGroup(groupKey));
}

Pay Pay::Read(const std::function<std::string(std::string_view)>& setting, std::optional<int> unreadable) {
  Pay pay;
  ReadInto(pay.curDayCoins, kCurDayCoins, setting, unreadable);
  ReadInto(pay.beforeDayCoins, kBeforeDayCoins, setting, unreadable);
  ReadInto(pay.curDayKeys, kCurDayKeys, setting, unreadable);
  ReadInto(pay.beforeDayKeys, kBeforeDayKeys, setting, unreadable);
  return pay;
}

}  // namespace velmora::ChallengeDays

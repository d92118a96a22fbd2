/*
 * Checks how a day, held as a yyyymmdd number, is taken from the device's local time, placed
 * against today, labelled in four languages and paid. The tests set the clock, its offset and the
 * locale by hand, so the expected values are fixed.
 */
#include "liveops/core/calendar/challenge_days.h"

#include "support/interface_test.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

using ChallengeDaysTest = InterfaceTest;
using ChallengeDays::Position;

TEST_F(ChallengeDaysTest, TodayTurnsAtLocalMidnightOfTheDevicesZone) {
  // A minute before midnight in a zone an hour ahead of UTC, on the last day of the year.
  Clock::Manual()->SetUtcNow(DateTime(2026, 12, 31, 22, 59, 0));
  Clock::Manual()->SetUtcOffset(TimeSpan(1, 0, 0));
  EXPECT_EQ(ChallengeDays::TodayKey(), 20261231);
  // Local time goes from 23:59 to 00:00 while UTC reads only 23:00 on 31 December, so a key taken
  // from the UTC date would still be 20261231.
  Clock::Manual()->Advance(60);
  const int today = ChallengeDays::TodayKey();
  EXPECT_EQ(today, 20270101);
  EXPECT_EQ(ChallengeDays::GroupOf(today), 202701);
  EXPECT_EQ(ChallengeDays::PositionOf(20261231, today), Position::Missed);
  EXPECT_EQ(ChallengeDays::PositionOf(20270101, today), Position::Today);
  EXPECT_EQ(ChallengeDays::PositionOf(20270102, today), Position::Locked);

  // The same moment is still the old year where the zone lies behind UTC.
  Clock::Manual()->SetUtcOffset(TimeSpan(-5, 0, 0));
  EXPECT_EQ(ChallengeDays::TodayKey(), 20261231);
}

TEST_F(ChallengeDaysTest, LabelsJoinTheMonthAndTheDayAsEachLanguageWritesThem) {
  const struct {
    std::string_view locale, label, title;
  } cases[] = {
      {"en", "March\u00a07", "March 2027"},
      {"de", "7.\u00a0März", "März 2027"},
      {"es", "7\u00a0de marzo", "Marzo de 2027"},
      {"jp", "3月7日", "2027年3月"},
  };
  for (const auto& [locale, label, title] : cases) {
    LocalizationManager::Instance().SetCurrentLocale(locale);
    EXPECT_EQ(ChallengeDays::LevelLabel(20270307), label) << locale;
    EXPECT_EQ(ChallengeDays::MonthTitle(202703), title) << locale;
  }
}

TEST_F(ChallengeDaysTest, PayKeepsItsBuiltInValueForASettingThatIsNoNumber) {
  // Only the first value is a number. The lookup below gives an empty string for a key it does not
  // find, so a missing setting reaches Read just as the empty one does, and both end at the
  // built-in amount.
  const std::map<std::string, std::string, std::less<>> settings = {
      {"CurDayCoins", "25"}, {"BeforeDayCoins", ""}, {"CurDayDecoCoins", "lots"}};
  const auto pay = ChallengeDays::Pay::Read([&](std::string_view key) {
    const auto found = settings.find(key);
    return found == settings.end() ? std::string() : found->second;
  });
  EXPECT_EQ(pay.Coins(true), 25);
  EXPECT_EQ(pay.Coins(false), 3);
  EXPECT_EQ(pay.Keys(true), 100);
  EXPECT_EQ(pay.Keys(false), 30);
}

}  // namespace
}  // namespace velmora

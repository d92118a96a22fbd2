/*
 * Checks dates, their text forms, local time and frame timing against values worked out by hand.
 * The date tests pass fixed moments, while the last two switch to a manual clock first and move it
 * themselves, so no result hangs on the machine's own time.
 */
#include "engine/timing/time.h"

#include <gtest/gtest.h>

#include "engine/timing/clock.h"

namespace velmora {
namespace {

TEST(DateTime, KnowsTheCalendar) {
  const DateTime date = DateTime::FromUnixMilliseconds(1'709'211'845'007);
  EXPECT_EQ(date.ToString("dddd d MMM yy, h:mm:ss.fff tt 'day' \\d"), "Thursday 29 Feb 24, 1:04:05.007 PM day d");
  EXPECT_EQ(date.DayOfYear(), 60);
  EXPECT_EQ(date.AddYears(1).Date(), DateTime(2025, 2, 28));
  EXPECT_EQ(date.AddMonths(-2).Date(), DateTime(2023, 12, 29));
  // Midnight less 13:04:05.007 two days later; the text leaves out the 7 ms.
  EXPECT_EQ((date.Date() - date.AddDays(2)).ToString(), "-2.13:04:05");
  // Seconds round down, not towards zero, so 1 ms before 1970 is -1.
  EXPECT_EQ(DateTime::UnixEpoch().AddMilliseconds(-1).ToUnixSeconds(), -1);
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(date.AddDays(1e7), std::out_of_range);
}

TEST(DateTime, ReadsTheUsualForms) {
  const DateTime expected(2024, 3, 9, 14, 5, 0);
  for (const char* text : {"2024-03-09 14:05:00", "2024/3/9 14:05", "03/09/2024 2:05:00 PM", "2024-03-09T14:05:00.000Z",
                           "2024-03-09T19:35:00+05:30"}) {
    EXPECT_EQ(DateTime::TryParse(text), expected) << text;
  }
  EXPECT_EQ(DateTime::TryParseExact("202403091405", "yyyyMMddHHmm"), expected);
  for (const char* text : {"", "2024-13-01", "2024-03-09 25:00", "2024-03-09 soon", "tomorrow"}) {
    EXPECT_FALSE(DateTime::TryParse(text)) << text;
  }
}

TEST(Clock, KnowsItsZoneNowAndIn1970) {
  ManualClock& clock = Clock::UseManual();
  clock.SetUtcNow(DateTime(2025, 1, 1, 20, 0, 0));
  // The second offset is the one for 1970. 20:01 UTC plus 8 hours is 04:01 the next day.
  clock.SetUtcOffset(TimeSpan(8, 0, 0), TimeSpan(7, 30, 0));
  clock.Advance(60);
  EXPECT_EQ(DateTime::Now(), DateTime(2025, 1, 2, 4, 1, 0));
  EXPECT_EQ(DateTime::Now().ToUniversalTime(), DateTime::UtcNow());
  EXPECT_EQ(DateTime::UnixEpoch().ToLocalTime(), DateTime(1970, 1, 1, 7, 30, 0));
}

TEST(Time, ScalesFramesAndDoesNotLeapAfterAStall) {
  ManualClock& clock = Clock::UseManual();
  Time::SetTimeScale(0.5f);
  int fixedSteps = 0;
  for (int frame = 0; frame < 120; ++frame) {
    clock.Advance(1.0 / 60);
    Time::BeginFrame();
    while (Time::NextFixedStep()) ++fixedSteps;
  }
  // 120 frames of 1/60 s make 2 s, which the scale halves to 1 s: 50 fixed steps of 0.02 s.
  EXPECT_FLOAT_EQ(Time::Now(), 1);
  EXPECT_FLOAT_EQ(Time::UnscaledTime(), 2);
  EXPECT_EQ(fixedSteps, 50);

  clock.Advance(100);
  Time::BeginFrame();
  // A stalled frame is cut to 1/3 s before the scale halves it, while the unscaled delta keeps all
  // 100 s.
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 3);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 100);
}

}  // namespace
}  // namespace velmora

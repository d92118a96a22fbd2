/*
 * Checks the helpers for time texts, day limits, parsing, weighted picks and small collections,
 * mostly as tables of inputs and expected results. Tests on the fixture set the manual clock and
 * its offset, and one switches to the system clock and sets the process's time zone to reach the
 * real zone rules. The random picks are drawn many times from a fixed seed and compared as sets,
 * so both a missing and a forbidden result fail.
 */
#include <cstdlib>
#include <ctime>
#include <set>

#include "engine/timing/clock.h"
#include "framework/collections/circle_linked_list.h"
#include "framework/collections/priority_queue.h"
#include "framework/utils/common_utils.h"
#include "framework/utils/mask_word.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "network/server_time.h"
#include "support/engine_test.h"
#include "ui/localization/duration_texts.h"

namespace velmora {
namespace {

using Utilities = EngineTest;

TEST(TimeTexts, EachFormatHasItsOwnUnits) {
  using namespace CommonUtils;
  // FormatLongToTimeStr and its Min variant take milliseconds, the other helpers seconds. 90061
  // seconds are 1 day, 1 hour, 1 minute and 1 second, so a pattern without days shows 25 hours. In
  // the text for 90000 the two fields are days and hours, not hours and minutes.
  const std::pair<std::string, std::string_view> cases[] = {
      {DisplayTimeStr(59), "00:59"},
      {DisplayTimeStr(3600), "01:00:00"},
      {DisplayTimeStr(86400), "1d"},
      {DisplayTimeStr(90000), "1d 01h"},
      {FormatLongToTimeStr(-5), "00:00:00"},
      {FormatLongToTimeStr(61'000), "00:01:01"},
      {FormatLongToTimeStrMin(61'000), "01:01"},
      {FormatLongToTimeStr(86'400'000), "1d"},
      {FormatLongToTimeStr(88'200'000), "1d 1h"},
      {FormatLongToTimeStr(90'061'000, true), "1d 01:01"},
      {TimeUtils::GetTimeString(0, true), "00m00s"},
      {TimeUtils::GetTimeString(3599, true), "59m"},
      {TimeUtils::GetTimeString(90000, false), "01:01"},
      {TimeUtils::GetTimeMinutesString(3725), "62:05"},
      {TimeUtils::GetTimeString("%dd %hh:%mm:%ss", 90061), "01 01:01:01"},
      {TimeUtils::GetTimeString("%h:%mm", 90061), "25:01"},
      {TimeUtils::GetTimeString("%ms", 2), "2000"},
      {TimeSpanExtensions::GetTimeStringByDHMS(90061), "1D:01:01:01"},
      {TimeSpanExtensions::GetDateTimeString(0), "1970/1/1 00:00:00"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

// A timer that skips its text while the key stays would show a stale text if the two ever disagreed.
TEST(CommonTime, TheTimeTextKeyChangesExactlyWhenTheTextDoes) {
  using namespace CommonUtils;
  for (const bool full : {false, true}) {
    // Starts below zero, where the text is the same as for 0, so the key has to be the same too.
    int64_t previous = -1'000;
    // Steps of 7 seconds over three days cross minute, hour and day limits, and give neighbours
    // with equal texts as well as different ones.
    for (int64_t ms = 0; ms < 3 * 86'400'000LL; ms += 7'000) {
      const bool sameText = FormatLongToTimeStr(previous, full) == FormatLongToTimeStr(ms, full);
      const bool sameKey = TimeTextKey(previous, full) == TimeTextKey(ms, full);
      ASSERT_EQ(sameText, sameKey) << previous << " ms and " << ms << " ms, full " << full;
      previous = ms;
    }
  }
}

TEST_F(Utilities, ACountDownEndsOnTheServersSecond) {
  // Whole seconds, the precision at which the countdown is expected to end.
  const auto now = static_cast<int64_t>(TimeUtils::ServerSeconds());
  bool ended = false;
  EXPECT_EQ(CommonUtils::CountDown(now, ended, "over"), "over");
  EXPECT_TRUE(ended);
  // The flag is still true from the call before, so this also shows that a running countdown
  // clears it.
  EXPECT_EQ(CommonUtils::CountDown(now + 1, ended, "over"), "00:01");
  EXPECT_FALSE(ended);
}

TEST_F(Utilities, InSummerTimeOnlyDeviceStampsMove) {
  // Noon on a summer day in a zone that is an hour ahead in winter, as it was in 1970.
  Clock::Manual()->SetUtcNow(DateTime(2025, 7, 1, 10, 0, 0));
  // The first offset is the one in force, the second the zone's winter one; their difference is
  // the summer hour.
  Clock::Manual()->SetUtcOffset(TimeSpan(2, 0, 0), TimeSpan(1, 0, 0));
  const int64_t unixNow = Clock::UnixMilliseconds();
  const auto unixAt = [](int day, int hour, int minute) {
    return DateTime(2025, 7, 1).AddDays(day).AddMinutes(hour * 60 + minute).ToUnixMilliseconds();
  };

  // The device stamp runs ahead by the summer hour, and converting it adds the winter hour: 10:00
  // becomes 11:00, then noon.
  EXPECT_EQ(TimeUtils::DeviceMilliseconds(), unixNow + 3'600'000);
  EXPECT_EQ(CommonUtils::ConvertFromTimestampWithZone(TimeUtils::DeviceMilliseconds()), DateTime(2025, 7, 1, 12, 0, 0));
  // Adds the winter offset of one hour, not the two hours in force.
  EXPECT_EQ(TimeUtils::ServerLocalSeconds(), TimeUtils::ServerSeconds() + 3600);
  // Days are compared at the full two hours, so the local 1 July lasts from 22:00 UTC on 30 June
  // up to 22:00 UTC on 1 July.
  EXPECT_FALSE(CommonUtils::IsSameDayWithToday(unixAt(-1, 21, 59)));
  EXPECT_TRUE(CommonUtils::IsSameDayWithToday(unixAt(-1, 22, 0)));
  EXPECT_TRUE(CommonUtils::IsSameDayWithToday(unixAt(0, 21, 59)));
  EXPECT_FALSE(CommonUtils::IsSameDayWithToday(unixAt(0, 22, 0)));
}

TEST(Days, AMomentIsShownWithTheOffsetThatTheMachinesZoneHadThen) {
  Clock::UseSystem();
  // Central European time: one hour ahead of UTC, two from the last Sunday of March to the last
  // Sunday of October. The setting holds for the whole process, and tzset makes the C library read
  // it.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  // The pairs sit around both changes. One minute after 01:59 the local clock reads 03:00, and in
  // October 22:00 UTC is midnight on one day but 23:00 on the next.
  const std::pair<DateTime, std::string_view> cases[] = {
      {DateTime(2025, 3, 30, 0, 59, 0), "2025-03-30  01:59:00"},
      {DateTime(2025, 3, 30, 1, 0, 0), "2025-03-30  03:00:00"},
      {DateTime(2025, 10, 25, 22, 0, 0), "2025-10-26  00:00:00"},
      {DateTime(2025, 10, 26, 22, 0, 0), "2025-10-26  23:00:00"},
  };
  for (const auto& [utc, local] : cases) EXPECT_EQ(TimeUtils::GetDateByTimeStamp(utc.ToUnixMilliseconds()), local);
}

TEST(Days, EndAtEachMultipleOfADaysSeconds) {
  // Seconds of 2 January 2027, 00:00:00 and 23:59:59 on the clock that they were read from.
  constexpr uint64_t kMidnight = 1'798'848'000;
  constexpr uint64_t kLastSecond = kMidnight + 86'399;
  // A new day needs a higher day number, not 24 hours: one second across midnight is enough,
  // 86,399 seconds within a day are not, and going back never counts.
  const struct {
    uint64_t before, now;
    bool newDay;
  } cases[] = {
      {86399, 86400, true},
      {86400, 86399, false},
      {0, 86399, false},
      {kMidnight, kMidnight, false},
      {kMidnight, kLastSecond, false},
      {kLastSecond, kLastSecond + 1, true},
      {kMidnight - 1, kLastSecond, true},
      {kMidnight, kMidnight + 9 * 86'400, true},
      {kLastSecond + 1, kMidnight, false},
  };
  for (const auto& [before, now, newDay] : cases)
    EXPECT_EQ(CommonUtils::IsNewDay(before, now), newDay) << before << " " << now;
  const std::pair<int64_t, int> days[] = {{0, 0}, {86399, 0}, {86400, 1}, {kMidnight, 20820}, {kLastSecond, 20820}};
  for (const auto& [seconds, day] : days) EXPECT_EQ(TimeUtils::GetDayBySeconds(seconds), day) << seconds;
  // At midnight itself a full day remains, not zero.
  EXPECT_EQ(CommonUtils::GetRemainingTimeToZeroClock(86400), 86400);
  // Counts day numbers, 3 minus 0, although the moments are only two days and a second apart.
  EXPECT_EQ(TimeUtils::GetDayInterval(3 * 86400, 86399), 3);
}

TEST_F(Utilities, DatesParseExactlyOrFallBackToTheEpoch) {
  Clock::Manual()->SetUtcOffset(TimeSpan(8, 0, 0));
  // A text without the pattern's hours still parses, as midnight. One without month and day gives
  // the epoch, shown at the offset set above, hence 08:00.
  EXPECT_EQ(TimeUtils::ParseDataTime("20240305", "yyyyMMddHH", true), DateTime(2024, 3, 5));
  EXPECT_EQ(TimeUtils::ParseDataTime("2024", "yyyyMMdd", true), DateTime(1970, 1, 1, 8));
  EXPECT_EQ(TimeUtils::ParseDataTimeUTC("2024-03-05 10Z", "yyyy-MM-dd HHK"), DateTime(2024, 3, 5, 10));
  // 10:00 at +02:00 is 08:00 UTC, returned as 16:00 at the 8-hour offset, while the text with Z
  // keeps its 10.
  EXPECT_EQ(TimeUtils::ParseDataTimeUTC("2024-03-05 10+02:00", "yyyy-MM-dd HHzzz"), DateTime(2024, 3, 5, 16));
}

TEST(Texts, AnAddressIsCheckedWithoutBacktracking) {
  // Spaces around the address and accented letters are accepted.
  for (const char* good : {"a@bc.de", " first.last-x_y@mail.example.com ", "aéb@b-c.museum"}) {
    EXPECT_TRUE(CommonUtils::IsEmail(good)) << good;
  }
  // Among the limits: the label before the last dot needs two characters, and the last one letters
  // only, where one is too few and ten are too many.
  for (const char* bad : {"", "a@b.de", "a@bc.d", "a@bc.abcdefghij", "a.@bc.de", "_a@bc.de", "a+b@bc.de", "a@@bc.de",
                          "a@bc..de", "a@bc-.de", "a@de", "a@bc.d3"}) {
    EXPECT_FALSE(CommonUtils::IsEmail(bad)) << bad;
  }
  // A backtracking matcher could retry the long run of letters at great cost before it gives up at
  // the '!'.
  EXPECT_FALSE(CommonUtils::IsEmail(std::string(5000, 'a') + "!@bc.de"));
}

TEST(Texts, ValuesParseOrGiveANeutralOne) {
  // Grouping commas and a zero fraction are accepted for an integer, but a real fraction gives 0
  // instead of being cut off.
  EXPECT_EQ(StringExtension::ToInt(" 1,234.0 "), 1234);
  EXPECT_EQ(StringExtension::ToInt("1.5"), 0);
  EXPECT_EQ(StringExtension::ToByte("256"), 0);
  EXPECT_EQ(StringExtension::ToFloat("1,234"), 0);
  // Parentheses mark a negative number, as in bookkeeping.
  EXPECT_EQ(StringExtension::ToDouble("(1,234.5)"), -1234.5);
  // Alpha comes last, and hex 80 is 128. A text of the wrong length throws here, whereas
  // StringToColor falls back to white.
  EXPECT_EQ(StringExtension::HexToColor("FF800080"), Color::Bytes(255, 128, 0, 128));
  EXPECT_THROW(StringExtension::HexToColor("FF80"), std::invalid_argument);
  EXPECT_EQ(StringUtils::StringToColor("nope"), Color::White());
  EXPECT_EQ(StringUtils::StringToVector3("1,2"), Vec3(0));
  // A bad entry becomes 0 and keeps its place, so the positions of the others do not shift.
  EXPECT_EQ(CommonUtils::StringToIntList("1,2,x"), (std::vector{1, 2, 0}));
  EXPECT_EQ(StringUtils::UpperSnakeToUpperCamel("GAME__EVENT_PASS"), "GameEventPass");

  // The negative id and the entry without a count are dropped, and "3_9_4" takes its last part as
  // the value.
  const OrderedMap<int, int> rewards = CommonUtils::RewardStringToData("101_5;-1_3;3_9_4;7", ';', '_');
  EXPECT_EQ(rewards.Keys(), (std::vector{101, 3}));
  EXPECT_EQ(rewards.Values(), (std::vector{5, 4}));
  // What precedes the '?' is ignored and a repeated name joins its values with a comma. A part
  // with two '=' keeps its name but loses its value.
  const std::vector<NameValueCollection::Entry> query = {{"a", "1,4"}, {"b", ""}, {"c", ""}};
  EXPECT_EQ(CommonUtils::ParseQueryString("x?a=1&b&c=2=3&a=4").Entries(), query);
}

TEST(Texts, AreShapedForPlayers) {
  EXPECT_EQ(CommonUtils::PlayerIdToString(1), "b2c3d5");
  EXPECT_EQ(CommonUtils::StringToPlayerId("b2c3d5"), 1u);
  // 50 / 1024 is about 0.05, which is shown as 0.1 and not as 0.0.
  EXPECT_EQ(CommonUtils::FormatSize(50), "0.1K");
  EXPECT_EQ(CommonUtils::FormatSize(1536), "1.5K");
  EXPECT_EQ(CommonUtils::FormatSize(1048576), "1.0M");
  // The tab, the emoji and the zero-width joiner go, while accented and Chinese letters stay.
  EXPECT_EQ(CommonUtils::Validate("Zoë\t😀\u200d猫"), "Zoë猫");

  MaskWord::SetWords({"ab", "abcd", "Éa"});
  // False means that a masked word was found, whatever its case.
  EXPECT_FALSE(MaskWord::Check("xxABx"));
  EXPECT_TRUE(MaskWord::Check("acb"));
  // The longest word wins, so "abcd" gives four stars, not two and "cd". Stars count characters,
  // not bytes: "éA" gives two.
  EXPECT_EQ(MaskWord::Format("XabcdxAbcéA"), "X****x**c**");
}

TEST(Picks, ReachEveryWeightedIndexAndNoOther) {
  const auto seen = [](const std::function<int()>& pick) {
    std::set<int> picks;
    // The rarest index has a chance of 1 in 4, so 300 draws practically cannot miss it.
    for (int draw = 0; draw < 300; ++draw) picks.insert(pick());
    return picks;
  };
  const std::vector weights = {1, 0, 3};
  Random::Seed(1);
  EXPECT_EQ(seen([&] { return CommonUtils::RandomByWeight(weights); }), (std::set{0, 2}));
  EXPECT_EQ(seen([&] { return CommonUtils::RandomIndexByWeight(weights); }), (std::set{0, 2}));
  EXPECT_EQ(seen([&] { return CommonUtils::RandomIndexByProbability(weights); }), (std::set{0, 2}));
  EXPECT_EQ(seen([&] { return ExtendMethods::GetRandomWithPower(weights); }), (std::set{0, 2}));
  // Returns the element itself, hence 1 and 3 where the index variants give 0 and 2.
  EXPECT_EQ(seen([&] { return IListExtensions::WeightedSelection(weights, 0, std::identity()); }), (std::set{1, 3}));
  EXPECT_EQ(seen([&] { return IListExtensions::WeightedSelectionIndex(weights, 0.f, std::identity()); }),
            (std::set{0, 2}));
  // 2 is one past the last index, a result that belongs to neither weight.
  EXPECT_EQ(seen([] { return CommonUtils::GetRandomWeightResult({30, 30}); }), (std::set{0, 1, 2}));
  // The second argument is a value to leave out, not an index: 0 and 3 remain of 1, 0 and 3.
  EXPECT_EQ(seen([&] { return IListExtensions::RandomPickOne(weights, 1); }), (std::set{0, 3}));
  // The last entry is fixed at the upper bound, while the first varies below it.
  EXPECT_EQ(seen([] { return CommonUtils::GetRandomList(1, 4).back(); }), std::set{4});
  EXPECT_EQ(seen([] { return CommonUtils::GetRandomList(1, 4).front(); }), (std::set{1, 2, 3}));

  // With no weight at all, the last key is taken.
  EXPECT_EQ(CommonUtils::RandomByWeight(OrderedMap<int, int>{{7, 0}, {9, 0}}), 9);
  EXPECT_EQ(CommonUtils::RandomIndexByWeight({}), -1);
  // The upper bound is excluded, so three distinct numbers from 5 to 8 must be exactly 5, 6 and 7.
  // Asking for more than the range holds throws.
  const std::vector<int> distinct = CommonUtils::GenerateRandom(3, 5, 8);
  EXPECT_EQ(std::set(distinct.begin(), distinct.end()), (std::set{5, 6, 7}));
  EXPECT_THROW(CommonUtils::GenerateRandom(5, 0, 3), std::out_of_range);
}

TEST(Collections, TheRingKeepsItsHeadAndTail) {
  CircleLinkedList<char> ring;
  // Reads the ring forwards by index, then backwards from the tail, so a wrong Previous link shows
  // even if the forward order is right.
  const auto bothWays = [&ring] {
    std::string text;
    for (int i = 0; i < ring.Count(); ++i) text += ring[i]->Value;
    // A ring has no end to stop at, so the length of the text ends the walk.
    for (auto* node = ring.tailNode(); std::ssize(text) < 2 * ring.Count(); node = node->Previous) text += node->Value;
    return text;
  };
  ring.Add('a');
  ring.Add('b');
  // Going in before the head places 'x' at the tail and leaves the head at 'a': the ring reads a,
  // b, x, then a, y, b, x.
  ring.InsertPrevious(ring.headNode(), 'x');
  ring.InsertPrevious(ring[1], 'y');
  EXPECT_EQ(bothWays(), "aybxxbya");
  ring.Remove(ring.headNode());
  ring.Remove(ring.tailNode());
  EXPECT_EQ(bothWays(), "ybby");
  while (ring.Count() > 0) ring.Remove(ring.headNode());
  EXPECT_EQ(ring.tailNode(), nullptr);
}

TEST(Collections, QueuesAndMapsGiveTheRightEnd) {
  PriorityQueue<int> queue;
  for (const int value : {5, 1, 4}) queue.Enqueue(value);
  // The smallest value comes first, and the fourth call finds the queue empty and gives 0.
  for (const int expected : {1, 4, 5, 0}) EXPECT_EQ(queue.Dequeue(), expected);

  OrderedMap<int, char> map{{1, 'A'}, {2, 'B'}, {3, 'A'}};
  // Of the two entries with 'A' the last one goes: key 3 is removed and key 1 stays.
  EXPECT_TRUE(DictionaryExtensions::RemoveByValue(map, 'A'));
  EXPECT_FALSE(DictionaryExtensions::RemoveByValue(map, 'C'));
  EXPECT_EQ(map.Keys(), (std::vector{1, 2}));
}

}  // namespace
}  // namespace velmora

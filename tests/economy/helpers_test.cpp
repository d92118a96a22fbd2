/*
 * Feeds small inputs to the text, parsing, picking and rounding helpers and compares the results
 * with fixed answers, edge cases included. The badge test instead drives the shared
 * RedPointCenter, setting counts by dotted key and reading back the sums and whether a badge is
 * active.
 */
#include "economy/economy_test.h"
#include "economy/rewards/red_point_center.h"
#include "economy/rewards/reward_modal.h"
#include "economy/utils/common_utils3.h"

namespace velmora {
namespace {

using namespace CommonUtils3;
using Helpers = EconomyTest;

TEST_F(Helpers, WriteDurations) {
  constexpr int64_t kMinute = 60, kHour = 3600, kDay = 86400;
  const struct {
    int64_t seconds;
    // Halves differ by column: countdown and prop turn 1d 30m into 1d 1h, while unlimited rounds a
    // half to the even number, so both 1h30m and 2h30m read 2h. The limit column has no days,
    // hence 36h.
    std::string_view countdown, full, prop, limit, unlimited;
  } cases[] = {
      {0, "00:00:00", "00:00:00", "0s", "0s", "00:00"},
      {90, "00:01:30", "00:01:30", "1m 30s", "1m", "01:30"},
      {kHour + 30 * kMinute, "01:30:00", "01:30:00", "1h 30m", "1h30m", "2h"},
      {2 * kHour + 30 * kMinute, "02:30:00", "02:30:00", "2h 30m", "2h30m", "2h"},
      {kDay + 29 * kMinute, "1d", "1d 00:29", "1d", "24h29m", "1d"},
      {kDay + 30 * kMinute, "1d 1h", "1d 00:30", "1d 1h", "24h30m", "1d"},
      {kDay + 12 * kHour, "1d 12h", "1d 12:00", "1d 12h", "36h", "2d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatLongToTimeStr(c.seconds * 1000), c.countdown);
    EXPECT_EQ(FormatLongToTimeStr(c.seconds * 1000, true), c.full);
    EXPECT_EQ(FormatPropItemTime(c.seconds * 1000, true), c.prop);
    // Takes seconds, unlike the other formatters in this loop, which take milliseconds.
    EXPECT_EQ(GetLimitTimeNumText(c.seconds), c.limit);
    EXPECT_EQ(GetUnlimiteLeftTimeString(c.seconds * 1000), c.unlimited);
  }
  EXPECT_EQ(GetItemText(50029, 4) + GetItemTextLimitTimeSplitText(50029, 4) + GetItemText(50901, 3) + GetItemText(9, 2),
            "1h15mx4+3x2");
}

TEST_F(Helpers, ReadTexts) {
  // The entry with id 0 is dropped, and the entry of three numbers gives its last one, 5, as the
  // value.
  const auto rewards = RewardStringToData("50001,10,5|0,1|50002,3", '|', ',');
  EXPECT_EQ(rewards.Values(), (std::vector{5, 3}));
  EXPECT_THROW(RewardStringToData("50001,10|", '|', ','), std::invalid_argument);
  EXPECT_EQ(RewardModal::ParseReward("101,50#211,2"),
            (ResList{{ResourceId::Coin, 50}, {ResourceId::CollectKey, 2, 211}}));
  EXPECT_THROW(RewardModal::ParseReward("101"), std::invalid_argument);
  EXPECT_EQ(HexToColor("ABC").ToHex(), "#ABC000FF");
  EXPECT_EQ(GetTrannsCharNumber("aé字😀"), 9);
  EXPECT_EQ(GetField<int>(*Items().GetConfigById(kTicket), "Max"), 5);
  EXPECT_FALSE(GetField<int>(ItemConfig(), "Nothing"));
}

TEST_F(Helpers, PickAndRound) {
  EXPECT_EQ(RandomWeightIndex({0, 0}), -1);
  EXPECT_EQ(RandomWeightIndex({0, 5, 0}), 1);
  for (const auto& [value, rounded] : {std::pair{4, 3}, {5, 6}, {9, 9}, {-2, 0}, {-4, -3}})
    EXPECT_EQ(UpToMultipleOf3(value), rounded);
  const uint64_t now = Clock::UnixMilliseconds();
  EXPECT_TRUE(IsDayAfter(now - OneDayMillSecond));
  // now is unsigned, so subtracting a time that lies ahead would wrap to a huge span; such a time
  // must not count as a day past.
  EXPECT_FALSE(IsDayAfter(now - 1000) || IsDayAfter(now + OneDayMillSecond));
}

TEST_F(Helpers, BadgesFollowTheSumOfTheirLeaves) {
  auto& center = RedPointCenter::Instance();
  center.Init();
  const auto badge = Spawn<RedPointController>();
  badge->SetData("menu.set");
  Step();
  EXPECT_FALSE(badge->OwnNode().ActiveSelf());

  center.Set(RedPointCenter::ContactUsRedPointKey, 2);
  center.Set("menu.mailbox.system", 3);
  center.Set("menu", 9);
  center.Init();
  Step(2);
  // The sum is the 2 and 3 of the leaves; the 9 set on menu itself is not counted, and the second
  // Init keeps what was set.
  EXPECT_EQ(center.Get("menu"), 5);
  EXPECT_EQ(center.Get("menu.set"), 2);
  EXPECT_EQ(center.Get("menu.mailbox"), 0);
  EXPECT_TRUE(badge->OwnNode().ActiveSelf());
}

}  // namespace
}  // namespace velmora

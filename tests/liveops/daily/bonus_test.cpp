/*
 * Checks the seven-day login bonus and the weighted draw of the mystery gift. The bonus tests
 * claim cells, move the calendar with SkipDays and compare the whole week as one string.
 */
#include "liveops/daily/bonus/daily_bonus_model.h"
#include "liveops/daily/daily_test.h"
#include "liveops/daily/popups/video_popups.h"

namespace velmora {
namespace {

using State = DailyBonusModel::BonusState;

class BonusTest : public DailyTest {
 protected:
  static DailyBonusModel& Bonus() { return DailyBonusModel::Instance(); }
  // One digit for each day, from day 1: 1 can be claimed now, 2 opens tomorrow, and 0 is any other
  // cell, claimed ones included. Claiming day 1 therefore turns 1000000 into 0200000.
  static std::string States() {
    std::string states;
    for (int day = 1; day <= DailyBonusModel::DailyDays; ++day)
      states += std::to_string(static_cast<int>(Bonus().GetDailyBonusState(day)));
    return states;
  }
};

TEST_F(BonusTest, DaysInARowPickTodaysCellAndAGapStartsAgain) {
  EXPECT_EQ(States(), "1000000");
  EXPECT_FALSE(Bonus().ClaimBonus(0));
  EXPECT_FALSE(Bonus().ClaimBonus(8));
  EXPECT_TRUE(Bonus().ClaimBonus(1));
  EXPECT_EQ(States(), "0200000");
  SkipDays(1);
  EXPECT_EQ(States(), "0100000");
  for (int day = 2; day <= 7; ++day) {
    ASSERT_TRUE(Bonus().ClaimBonus(day)) << day;
    // No skip after day 7, so the week is looked at on the day it was finished.
    if (day < 7) SkipDays(1);
  }
  // A finished week starts again tomorrow.
  EXPECT_EQ(States(), "2000000");
  SkipDays(3);
  EXPECT_EQ(States(), "1000000");
}

// The weights add up to 0, 5 and 10, and rolls start at 1. So 1 to 5 give the second gift, 6 to 10
// the third, and no roll reaches the first.
TEST_F(BonusTest, AMysteryGiftOfNoWeightIsNeverDrawn) {
  TableMisteryGift row;
  row.rvRewardID = {101, 1, 3};
  row.rvRewardNum = {50, 1, 1};
  row.weight = {0, 5, 5};
  const auto draw = [&](int roll) { return UIPopupMysteryGiftController::RandomResData(&row, roll)->id; };
  for (int roll = 1; roll <= 5; ++roll) EXPECT_EQ(draw(roll), ResourceId::Back) << roll;
  for (int roll = 6; roll <= 10; ++roll) EXPECT_EQ(draw(roll), ResourceId::Shuffle) << roll;
  for (int i = 0; i < 200; ++i) EXPECT_NE(UIPopupMysteryGiftController::RandomResData(&row)->id, ResourceId::Coin);
  EXPECT_FALSE(UIPopupMysteryGiftController::RandomResData(nullptr));
}

}  // namespace
}  // namespace velmora

#include "configs/global_config_manager.h"
#include "liveops/daily/daily_test.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "network/server_time.h"
#include "proto/profile.pb.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "support/servers_copy.h"

namespace velmora {
namespace {

class SignInTest : public DailyTest {
 protected:
  // Past the opening levels, where the sign-in opens.
  SignInTest() {
    LevelGroupSystem::Instance().DebugJumpLevel(GlobalConfigManager::Instance().GetNumValue("daily_sign_unlock"));
  }

  static DailySignModel& Model() { return DailySignModel::Instance(); }
  static StorageDailySign& Record() { return DailySignModel::Record(); }
  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
  // Claims the day, and takes the reward window's rewards.
  static void Claim() {
    ASSERT_EQ(Model().GetCurDailySignState(), DailySignModel::Claimable);
    ASSERT_TRUE(Model().TryClaimBonus({}));
    Step(2);
    Windows().CloseWindow(UINameConst::UIReward);
  }
  static void NextDay() {
    SkipDays(1);
    Model().CheckOrUpdateData();
  }
};

TEST_F(SignInTest, ANewPlayerClaimsDayOneAndTheNextDayComesAfterMidnight) {
  EXPECT_TRUE(Model().IsOpen());
  EXPECT_TRUE(Model().IsCanPopupUI());
  const int before = Coins();
  Claim();
  EXPECT_EQ(Coins(), before + 50);
  EXPECT_FALSE(Model().CheckIsHaveCanClaim());
  EXPECT_FALSE(Model().IsCanPopupUI());
  // Later the same day, nothing; just past the local midnight, day 2.
  Clock::Manual()->SetUtcNow(DateTime(2026, 7, 16, 21, 59, 0));
  Clock::Manual()->SetUtcOffset(TimeSpan(2, 0, 0));
  Model().CheckOrUpdateData();
  EXPECT_FALSE(Model().CheckIsHaveCanClaim());
  NextDay();
  EXPECT_EQ(Model().GetDailySignState(2), DailySignModel::Claimable);
  EXPECT_TRUE(Model().IsCanPopupUI());
}

// Offline, a start on a clock set back a day reads that day as today; the clock put right again is the day already
// claimed, and the next row still waits for the next midnight.
TEST_F(SignInTest, AClockSetBackADayAndPutRightGivesNoSecondRowThatDay) {
  Claim();
  Skip(-86400);
  Model().CheckOrUpdateData();
  EXPECT_FALSE(Model().CheckIsHaveCanClaim());
  Skip(86400);
  Model().CheckOrUpdateData();
  EXPECT_FALSE(Model().CheckIsHaveCanClaim()) << "a second row on the day of the first";
  EXPECT_EQ(Record().CurActiveIdx(), 0);
  NextDay();
  EXPECT_EQ(Model().GetDailySignState(2), DailySignModel::Claimable);
}

// A row left waiting on a clock a day on, claimed on the clock set back, brings no second row when the clock is put
// right: that day was already reached, and the next row waits for its midnight.
TEST_F(SignInTest, ARowClaimedOnAClockSetBackBringsNoSecondRowOnTheDayAlreadyReached) {
  Claim();
  NextDay();
  NextDay();
  Skip(-86400);
  Model().CheckOrUpdateData();
  Claim();
  Skip(86400);
  Model().CheckOrUpdateData();
  EXPECT_FALSE(Model().CheckIsHaveCanClaim()) << "a second row on the day already reached";
  NextDay();
  EXPECT_EQ(Model().GetDailySignState(3), DailySignModel::Claimable);
}

TEST_F(SignInTest, ThePopupsDayIsKeptInServerLocalSecondsUnderTheKeyThatEarlierSavesHold) {
  ASSERT_TRUE(Model().IsCanPopupUI());
  EXPECT_EQ(Record().PopupServerLocalSeconds(), TimeUtils::ServerLocalSeconds());
  StorageDailySign earlier;
  earlier.Fill(Json::Parse(R"({"popupTimeStampMs": 1784239200})"), {});
  EXPECT_EQ(earlier.PopupServerLocalSeconds(), 1784239200u);
}

TEST_F(SignInTest, AWeekWaitsForItsClaimsAndRunsIntoTheNextCycle) {
  Claim();
  // Days away lose nothing: the next row waits.
  SkipDays(5);
  Model().CheckOrUpdateData();
  EXPECT_EQ(Record().CurActiveIdx(), 1);
  for (int day = 2; day <= DailySignModel::DailyDays; ++day) {
    Model().CheckOrUpdateData();
    Claim();
    NextDay();
  }
  EXPECT_EQ(Record().Id(), 1);
  EXPECT_EQ(Record().CurActiveIdx(), 0);
  const auto& rows = GlobalConfigManager::Instance().DailySignDatas();
  EXPECT_EQ(Model().DailySignDatas().front(), rows[DailySignModel::DailyDays % rows.size()]);
  EXPECT_EQ(Model().GetDailySignState(1), DailySignModel::Claimable);
  EXPECT_EQ(Model().GetDailySignState(2), DailySignModel::NotClaimable);
}

TEST_F(SignInTest, ARoomsPieceIsPaidOnceAndLockedFromVideosUntilThen) {
  constexpr int kPuppy = 7000411;
  const auto& third = *Model().DailySignDatas()[2];
  EXPECT_EQ(Model().GetRewardData(third), ResList{ResData(ResourceId::RoomNode, kPuppy)});
  std::string tip;
  EXPECT_TRUE(Model().CheckIsDailySignRoomNode(kPuppy, &tip));
  EXPECT_FALSE(tip.empty());
  for (int day = 1; day <= 3; ++day) {
    Claim();
    NextDay();
  }
  EXPECT_TRUE(RoomManager::Instance().IsRoomNodeUnlock(kPuppy));
  // Once owned, the cycle still shows the piece that it paid.
  EXPECT_EQ(Model().GetRewardData(third), ResList{ResData(ResourceId::RoomNode, kPuppy)});
  Record().CurRewardDict().Clear();
  EXPECT_EQ(Model().GetRewardData(third), ResList{ResData(ResourceId::Coin, 80)});
}

// The server's copy of the profile, taken in place of this one, is in its second week: the model shows and pays that
// week's rows, not those of the week that it replaced.
TEST_F(SignInTest, AProfileTakenFromTheServerShowsAndPaysItsOwnWeek) {
  const auto& rows = GlobalConfigManager::Instance().DailySignDatas();
  ASSERT_EQ(Model().DailySignDatas().front(), rows.front());
  StorageManager& profile = StorageManager::Instance();
  const auto copy = ServersCopyOfTheProfile([](int id) { Record().SetId(id); }, 1, 0);
  profile.ResolveProfileConfict(copy, true);
  // The wallet shows the taken copy's coins a frame or two later.
  Step(2);
  ASSERT_EQ(Record().Id(), 1);
  EXPECT_EQ(Model().DailySignDatas().front(), rows[DailySignModel::DailyDays % rows.size()]);
  const int before = Coins();
  Claim();
  EXPECT_EQ(Coins(), before + 60) << "the first day of the second week";
}

}  // namespace
}  // namespace velmora

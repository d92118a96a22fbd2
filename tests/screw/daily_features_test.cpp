#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "drive/ads.h"
#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/data/json.h"
#include "engine/timing/date_time.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/time_utils.h"
#include "modes/screw/activities/adwheel/ad_wheel_windows.h"
#include "modes/screw/activities/adwheel/sm_ad_wheel_reward_model.h"
#include "modes/screw/activities/dailysign/daily_sign_model.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "network/api_manager.h"
#include "sdk/ad_config/user_group_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/ad_records.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr double kDay = 86400;

class ScrewDailyFeatures : public testing::Test {
 protected:
  ScrewDailyFeatures() { game.EnterLobby(); }

  static void Passed(int levels) { StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(levels); }
  static StorageSMDailySign& Sign() { return StorageManager::GetStorage<StorageSMHome>()->DailySignData(); }
  static StorageSMADWheelRewardData& Wheel() { return SMADWheelRewardModel::storageADWheelRewardData(); }
  // To the second after the next local midnight of the server's clock.
  void PastMidnight() {
    game.Skip(static_cast<double>(DailySignModel::DaySeconds - DailySignModel::Now() % DailySignModel::DaySeconds) + 1);
    for (int i = 0; i < 2; ++i) DailySignModel::Instance().UpdateData();
  }

  Driver game;
  DailySignModel& sign = DailySignModel::Instance();
};

TEST_F(ScrewDailyFeatures, TheSignInPaysADayEachCalendarDayAndClosesAfterTheSeventh) {
  Passed(1);
  sign.Init();
  EXPECT_FALSE(sign.IsOpen()) << "opens at two passed levels";
  Passed(2);
  ASSERT_TRUE(sign.IsOpen());
  EXPECT_EQ(sign.GetState(1), BonusState::CanClaim);
  EXPECT_EQ(sign.GetState(2), BonusState::Locked);
  EXPECT_TRUE(sign.CanPopupUI());
  EXPECT_FALSE(sign.CanPopupUI()) << "once a run";

  const int coins = UserData::Instance().GetRes(ResourceId::SMCoin);
  bool closed = false;
  sign.OnClaimed([&] { closed = true; });
  EXPECT_TRUE(closed);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMCoin), coins + 100);
  EXPECT_EQ(sign.GetState(1), BonusState::Claimed);
  EXPECT_EQ(sign.GetState(2), BonusState::Active) << "day 2 waits for midnight";
  EXPECT_FALSE(sign.HasCanClaimReward());
  EXPECT_GT(sign.GetEntranceTime(), 0);

  PastMidnight();
  EXPECT_EQ(sign.GetState(2), BonusState::CanClaim);
  // Days missed lose nothing: the next day is the next row.
  game.Skip(3 * kDay);
  PastMidnight();
  for (int day = 2; day <= 7; ++day) {
    ASSERT_TRUE(sign.HasCanClaimReward()) << day;
    sign.OnClaimed({});
    PastMidnight();
  }
  EXPECT_TRUE(sign.CollectAll());
  EXPECT_FALSE(sign.IsOpen());
  EXPECT_FALSE(screwDailyModules->CanShowEntrance());
  EXPECT_FALSE(sign.HasCanClaimReward());
}

// A saved game from before the day reached was kept: the day after the claim's is the next day, as it was.
TEST_F(ScrewDailyFeatures, TheSignInOfASaveWithoutTheDayReachedBringsTheNextDayAfterTheClaimsDay) {
  Passed(2);
  const struct {
    const char* claimed;
    uint64_t at;
    BonusState next;
  } saves[] = {
      {"yesterday", DailySignModel::Now() - DailySignModel::DaySeconds, BonusState::CanClaim},
      {"today", DailySignModel::Now(), BonusState::Active},
  };
  sign.Init();
  for (const auto& [claimed, at, next] : saves) {
    Sign().Clear();
    Sign().Fill(Json::Parse(fmt::format(R"({{"claimDay":3,"lastClaimTime":{}}})", at)), {});
    ASSERT_EQ(Sign().ReachedDayAtClaim(), 0) << "the save has no day reached";
    // As a start reads it.
    EventDispatcher::Instance().DispatchEvent(EventEnum::OnLevelIndexChange);
    game.Step(2);
    EXPECT_EQ(sign.GetState(3), BonusState::Claimed) << claimed;
    EXPECT_EQ(sign.GetState(4), next) << claimed;
    if (next == BonusState::CanClaim) {
      sign.OnClaimed({});
      EXPECT_EQ(Sign().ClaimDay(), 4) << claimed;
      EXPECT_EQ(sign.GetState(5), BonusState::Active) << claimed;
    }
  }
}

TEST_F(ScrewDailyFeatures, TheSignInWindowShowsClaimedClaimableAndTheNextDay) {
  Passed(2);
  sign.Init();
  UIManager::Instance().OpenWindow(SMUINameConst::UIPopupDailySign);
  game.WaitFor("UIPopupDailySign/ButtonGroup/ButtonClaim");
  const auto shown = [](std::string_view path) {
    return UIManager::Instance()
        .GetOpenedWindowByPath(SMUINameConst::UIPopupDailySign)
        ->Find(path)
        ->ActiveInHierarchy();
  };
  EXPECT_TRUE(shown("Root/MiddleGroup/Day1/SelectGroup/SelectEffect"));
  EXPECT_FALSE(shown("Root/MiddleGroup/Day2/SelectGroup"));
  EXPECT_FALSE(shown("Root/MiddleGroup/Day1/FinishGroup"));
  game.Tap("UIPopupDailySign/ButtonGroup/ButtonClaim");
  game.WaitFor("CommonGetReward");
  EXPECT_EQ(Sign().ClaimDay(), 1);
  // Taking the rewards brings the sign-in back, with day 1 done and day 2 next.
  game.Tap(game.WaitFor("CommonGetReward/Button"));
  game.WaitFor("UIPopupDailySign/ButtonGroup/FinishText");
  EXPECT_TRUE(shown("Root/MiddleGroup/Day1/FinishGroup"));
  EXPECT_TRUE(shown("Root/MiddleGroup/Day2/SelectGroup"));
  EXPECT_FALSE(shown("Root/MiddleGroup/Day2/SelectGroup/SelectEffect"));
}

// A player at screw level 2 taken to the screw home, its sign-in read there.
DailySignModel& AtTheScrewHomeOfAPlayerAtLevelTwo(Driver& game) {
  game.EnterLobby();
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(2);
  game.Tap(game.WaitFor("Middle/SM"));
  game.Wait(2);
  return DailySignModel::Instance();
}

// The screw home left open across midnight by a game that never reached the server: its own second's tick turns the
// next day claimable and marks the entrance, and the day is paid once.
TEST(ScrewDailyFeaturesOffline, TheScrewHomeBringsTheNextDayAtMidnightByItsOwnClock) {
  constexpr auto kClaimMark = "LeftContent/UIDailySignButton/Root/UIImg_Claim";
  Driver game({.offline = true});
  DailySignModel& sign = AtTheScrewHomeOfAPlayerAtLevelTwo(game);
  ASSERT_TRUE(sign.HasCanClaimReward());
  sign.OnClaimed({});
  game.Wait(2);
  ASSERT_FALSE(game.Sees(kClaimMark)) << "today's is claimed";

  game.Skip(static_cast<double>(DailySignModel::DaySeconds - DailySignModel::Now() % DailySignModel::DaySeconds) - 2);
  game.Wait(1);
  EXPECT_FALSE(sign.HasCanClaimReward()) << "a second before midnight";
  game.Wait(3);
  EXPECT_EQ(sign.GetState(2), BonusState::CanClaim);
  EXPECT_TRUE(game.Sees(kClaimMark));

  const int coins = UserData::Instance().GetRes(ResourceId::SMCoin);
  sign.OnClaimed({});
  EXPECT_GT(UserData::Instance().GetRes(ResourceId::SMCoin), coins);
  EXPECT_EQ(StorageManager::GetStorage<StorageSMHome>()->DailySignData().ClaimDay(), 2);
  game.Wait(2);
  EXPECT_FALSE(game.Sees(kClaimMark));
  EXPECT_FALSE(sign.HasCanClaimReward()) << "day 2 is paid once";
}

// The sign-in's countdown at the screw home, with today's day claimed, as the clock moves under a home left open (a
// computer that slept, a clock put right): it counts to the moment the next day can be claimed, which for a clock set
// back is the end of the day claimed, and never shows the claim mark before that.
TEST(ScrewDailyFeaturesOffline, TheSignInCountsDownToTheNextDayByTheClock) {
  constexpr auto kLeft = "LeftContent/UIDailySignButton/Root/UIImg_Time/UITxt_Time";
  constexpr auto kClaimMark = "LeftContent/UIDailySignButton/Root/UIImg_Claim";
  constexpr int64_t kHour = 3600;
  Driver game({.offline = true});
  DailySignModel& sign = AtTheScrewHomeOfAPlayerAtLevelTwo(game);
  // Ten minutes into a day, so that no move below crosses its end.
  game.Skip(static_cast<double>(DailySignModel::DaySeconds - DailySignModel::Now() % DailySignModel::DaySeconds) + 600);
  game.Wait(2);
  ASSERT_TRUE(sign.HasCanClaimReward());
  sign.OnClaimed({});
  game.Wait(2);
  const uint64_t dayEnds = (DailySignModel::Now() / DailySignModel::DaySeconds + 1) * DailySignModel::DaySeconds;
  // The entrance's tick may lie a second behind.
  const auto showsLeft = [&] {
    const auto left = static_cast<int>(dayEnds - DailySignModel::Now());
    const std::string shown = game.TextOf(kLeft);
    return shown == CommonUtils::DisplayTimeStr(left) || shown == CommonUtils::DisplayTimeStr(left + 1);
  };
  ASSERT_TRUE(showsLeft()) << game.TextOf(kLeft);
  const struct {
    const char* how;
    double seconds;
    bool device;
  } moves[] = {
      {"three hours on", 3 * kHour, false},
      {"five hours on", 5 * kHour, false},
      {"the device's clock two hours back", -2 * kHour, true},
      {"the device's clock back into the day before", -7 * kHour, true},
  };
  for (const auto& [how, seconds, device] : moves) {
    if (device)
      game.MoveDeviceClock(seconds);
    else
      game.Skip(seconds);
    game.Wait(3);
    EXPECT_TRUE(showsLeft()) << how << ": " << game.TextOf(kLeft);
    EXPECT_FALSE(game.Sees(kClaimMark)) << how;
    EXPECT_FALSE(sign.HasCanClaimReward()) << how;
  }
}

TEST_F(ScrewDailyFeatures, TheWheelDrawsItsPrizeByWeightFromTheGroupsPlaces) {
  const auto segments = SMADWheelRewardModel::GetSegments(2);
  ASSERT_TRUE(segments);
  ASSERT_EQ(segments->size(), 8u);
  // The reward sheet's order, not the group's: 2 comes before 9.
  EXPECT_EQ(segments->front().reward, ResData(ResourceId::AddEmptyHole, 1));
  EXPECT_EQ((*segments)[1].reward, ResData(ResourceId::Hammer, 1));
  EXPECT_FALSE(SMADWheelRewardModel::GetSegments(77)) << "a group without its row";
  const std::vector<WheelSegment> weights = {
      {ResData(ResourceId::SMCoin, 1), 0}, {ResData(ResourceId::SMCoin, 2), 0}, {ResData(ResourceId::SMCoin, 3), 5}};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(SMADWheelRewardModel::SegmentOf(weights, r), 2);
  EXPECT_EQ(SMADWheelRewardModel::SegmentOf({{ResData(ResourceId::SMCoin, 1), 0}}, 0), 0);
  EXPECT_EQ(UIADWheelRewardMainController::TargetAngle(0, 0), -2497.5f);
  EXPECT_EQ(UIADWheelRewardMainController::TargetAngle(3, 0), -2362.5f);

  // A watched video pays before the wheel turns, and the next window draws its group again.
  Wheel().SetWheelGroupId(1);
  const int coins = UserData::Instance().GetRes(ResourceId::SMCoin);
  const std::vector<WheelSegment> one = {{ResData(ResourceId::SMCoin, 60), 1}};
  EXPECT_EQ(SMADWheelRewardModel::Instance().Spin(one), 0);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMCoin), coins + 60);
  EXPECT_EQ(Wheel().WheelGroupId(), 0);
  EXPECT_FALSE(SMADWheelRewardModel::Instance().Spin({})) << "no segment, no prize";
}

// Once the wheel stops, its lights blink for one second; then the window lets go of its mask and leaves.
TEST_F(ScrewDailyFeatures, TheWheelRestsOneSecondBetweenItsStopAndItsLeaving) {
  DriveAds::WatchAllUnseen(game);
  UIManager::Instance().OpenWindow(SMADWheelRewardModel::kMainWindow, {});
  game.WaitFor("UIADWheelRewardMain/root/e_ClaimButton");
  DriveAds::WaitForVideo(game);
  const Ref<UIWindow> window = UIManager::Instance().GetOpenedWindowByPath(SMADWheelRewardModel::kMainWindow);
  ASSERT_TRUE(window);
  const Ref<Node> face = window->Find("e_Root/root/e_ZhuanPan");
  const Ref<Node> mask = window->Find("e_Root/e_Mask");
  ASSERT_TRUE(face && mask);
  game.Tap("UIADWheelRewardMain/root/e_ClaimButton");
  game.WaitUntil("the spin", [&] { return face->LocalEulerAngles().z != 0; });
  float angle = face->LocalEulerAngles().z;
  double turned = Time::NowExact();
  while (mask->ActiveSelf() && Time::NowExact() - turned < 3) {
    game.Step();
    if (face->LocalEulerAngles().z == angle) continue;
    angle = face->LocalEulerAngles().z;
    turned = Time::NowExact();
  }
  EXPECT_FALSE(mask->ActiveSelf());
  EXPECT_NEAR(Time::NowExact() - turned, 1.0, 0.05) << "from the wheel's last turn to the mask's going";
}

TEST_F(ScrewDailyFeatures, TheWheelCountsDownToTheMidnightAtWhichItsDayTurns) {
  // An hour before the device's own midnight, while the server's clock reads some other hour of the day.
  const DateTime server = DateTime::UtcNow();
  const DateTime lateEvening = DateTime::Now().Date().AddHours(23);
  game.SetDeviceClock(lateEvening.ToUniversalTime());
  ASSERT_NE(server.Hour(), DateTime::Now().Hour());
  UIManager::Instance().OpenWindow(SMADWheelRewardModel::kMainWindow, {});
  game.WaitFor("UIADWheelRewardMain/root/e_ClaimButton");
  const std::string left = game.TextOf("UIADWheelRewardMain/e_Root/Time/e_TimeText");
  EXPECT_TRUE(left == "01:00:00" || left == "00:59:59") << left;

  game.Skip(3601);
  SMADWheelRewardModel::Instance().CheckReset();
  EXPECT_EQ(Wheel().InitTime(), static_cast<uint64_t>(DateTime::Today().ToUniversalTime().ToUnixMilliseconds()))
      << "the day turned as the countdown ended";
}

// The wheel left open with the day's spins watched, as the device's clock moves under it or the day turns while the
// game is away: it shows no spins of a day in another, and counts down to the moment they come back.
TEST_F(ScrewDailyFeatures, TheWheelLeftOpenShowsTheSpinsOfTheDayTheClockShows) {
  constexpr auto kSpins = "UIADWheelRewardMain/e_Root/root/e_TipsText";
  constexpr auto kLeft = "UIADWheelRewardMain/e_Root/Time/e_TimeText";
  constexpr auto kButton = "UIADWheelRewardMain/root/e_ClaimButton";
  const auto open = [&] {
    UIManager::Instance().OpenWindow(SMADWheelRewardModel::kMainWindow, {});
    game.WaitFor(kButton);
  };
  // The window's tick may lie up to a second behind.
  const auto countsDownTo = [&](DateTime end) {
    const auto left = static_cast<int64_t>(std::ceil((end - DateTime::Now()).TotalSeconds()));
    const std::string shown = game.TextOf(kLeft);
    return shown == CommonUtils::FormatLongToTimeStr(left * 1000) ||
           shown == CommonUtils::FormatLongToTimeStr((left + 1) * 1000);
  };
  const struct {
    const char* how;
    void (*make)(Driver&);
    bool dayTurns;
  } moves[] = {
      {"a day on", [](Driver& game) { game.MoveDeviceClock(kDay); }, true},
      {"a week on", [](Driver& game) { game.MoveDeviceClock(7 * kDay); }, true},
      {"past midnight away",
       [](Driver& game) { game.Skip((DateTime::Today().AddDays(1) - DateTime::Now()).TotalSeconds() + 60); }, true},
      {"a day back", [](Driver& game) { game.MoveDeviceClock(-kDay); }, false},
      {"back past midnight",
       [](Driver& game) { game.MoveDeviceClock(-(DateTime::Now().TimeOfDay().TotalSeconds() + 1800)); }, false},
  };
  Passed(8);
  SMADWheelRewardModel::Instance().Init();
  ASSERT_TRUE(SMADWheelRewardModel::Instance().IsShowEntrance());
  for (const auto& [how, make, dayTurns] : moves) {
    // The day's spins watched, as a saved game holds them.
    StorageAdPlayRecord& spins =
        *UserGroupManager::AdData().AdPlayRecords().GetOrAdd(SMADWheelRewardModel::RV_WHEELREWARD);
    if (!AdSubSystem::Instance().IsFailedByRVWithinLimit(SMADWheelRewardModel::RV_WHEELREWARD)) {
      spins.SetPlayCount(SMADWheelRewardModel::Instance().GetAllPlayCount());
      spins.SetLastPlayTime(TimeUtils::LocalClockMilliseconds());
    }
    open();
    ASSERT_EQ(game.TextOf(kSpins), "Spins left today: 0/5") << how;
    const DateTime before = DateTime::Now();
    const DateTime dayEnds = DateTime::Today().AddDays(1);
    make(game);
    game.Wait(3);
    if (dayTurns) {
      EXPECT_EQ(game.TextOf(kSpins), "Spins left today: 5/5") << how;
      EXPECT_TRUE(countsDownTo(DateTime::Today().AddDays(1))) << how << ": " << game.TextOf(kLeft);
    } else {
      EXPECT_EQ(game.TextOf(kSpins), "Spins left today: 0/5") << how;
      // The spins come back as the day already reached ends, not at the next midnight of the clock set back.
      EXPECT_TRUE(countsDownTo(dayEnds)) << how << ": " << game.TextOf(kLeft);
      game.MoveDeviceClock((before - DateTime::Now()).TotalSeconds() + 3);
    }
    UIManager::Instance().CloseWindow(SMADWheelRewardModel::kMainWindow);
    game.Wait(2);
  }
}

TEST_F(ScrewDailyFeatures, TheWheelPopsUpToItsDailyLimitApartByItsCooldownAndAgainTheNextDay) {
  SMADWheelRewardModel& wheel = SMADWheelRewardModel::Instance();
  Passed(8);
  wheel.Init();
  ASSERT_TRUE(wheel.IsShowEntrance());
  EXPECT_TRUE(wheel.IsCanShow());
  EXPECT_FALSE(wheel.IsCanShow()) << "half an hour apart";
  for (int pop = 2; pop <= 3; ++pop) {
    game.Skip(1801);
    EXPECT_TRUE(wheel.IsCanShow()) << pop;
  }
  game.Skip(1801);
  EXPECT_FALSE(wheel.IsCanShow()) << "three a day";
  game.MoveDeviceClock(-kDay);
  EXPECT_FALSE(wheel.IsCanShow()) << "a day back";
  game.MoveDeviceClock(kDay);
  EXPECT_FALSE(wheel.IsCanShow()) << "the clock put right";
  PastMidnight();
  EXPECT_TRUE(wheel.IsCanShow());
  EXPECT_EQ(Wheel().PopNum(), 1);
  Passed(7);
  EXPECT_FALSE(wheel.IsShowEntrance()) << "from eight passed levels";
}

}  // namespace
}  // namespace velmora::ScrewScripts

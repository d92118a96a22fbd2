/*
 * Checks when the ad policy lets a rewarded video or an interstitial play: the player's level, the
 * interval between videos, limits per day and per group, and the connection. Tests move the game's
 * time or the device's clock and either watch videos or write the stored counters directly, then
 * ask the policy again. Later tests cover the answers to callers, the daily report and a button
 * that follows its video's availability.
 */
#include "configs/ad_const_define.h"
#include "engine/canvas/button.h"
#include "engine/scene/rect_transform.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "platform/ads/ad_network.h"
#include "proto/ua_platform_api.pb.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/user_group_manager.h"
#include "sdk/ads/ad_placement_monitors.h"
#include "sdk/ads/ad_state_refresh_controller.h"
#include "sdk/ads/ad_sub_system.h"
#include "sdk/services_test.h"
#include "storage/records/ad_records.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using namespace ADConstDefine;

constexpr double kHour = 60 * 60;

class AdPolicy : public ServicesTest {
 protected:
  // The splitter's answer and the viewer are scripted before Start, so the first request already
  // meets them; the wait then gives a video time to load.
  AdPolicy() {
    Answer<proto::SGetAdvertisementSplitter>("CGetAdvertisementSplitter", "rate: 0");
    adNetwork.StandIn().viewer = DesktopAdNetwork::Viewer::WatchesToTheEnd;
    Start();
    game.Wait(4);
  }

  static AdSubSystem& Policy() { return AdSubSystem::Instance(); }
  static void Reach(int level) { LevelGroupSystem::Instance().DebugJumpLevel(level); }
  // Until the next one has loaded.
  void Watch(const char* placement) {
    Policy().PlayRV(placement, {}, /*outerReward=*/true);
    game.Wait(1);
  }
};

TEST_F(AdPolicy, AVideoWaitsForItsLevelAndItsInterval) {
  EXPECT_FALSE(Policy().CanPlayRV(RV_Daily));
  Reach(20);
  ASSERT_TRUE(Policy().CanPlayRV(RV_Daily));
  Watch(RV_Daily);
  // Watch has already let one second pass, so this stops about two seconds short of the interval,
  // and the four seconds below go about two beyond it.
  game.Skip(AdConfigHandle::Instance().GetRvAd(RV_Daily)->ShowInterval - 3);
  EXPECT_FALSE(Policy().CanPlayRV(RV_Daily));
  game.Skip(4);
  EXPECT_TRUE(Policy().CanPlayRV(RV_Daily));
  // Level and interval are both met by now, which leaves the lost connection as the reason for the
  // refusal.
  game.SetOnline(false);
  EXPECT_FALSE(Policy().CanPlayRV(RV_Daily));
}

TEST_F(AdPolicy, AGroupOfPlacementsSharesOneDailyLimit) {
  Reach(20);
  const auto& rows = AdConfigHandle::Instance().GetRvAds();
  const auto grouped = std::ranges::find_if(rows, [](const auto& row) { return row->LimitSumGroup != 0; });
  ASSERT_NE(grouped, rows.end());
  const Ad::RVAd& row = **grouped;
  const int limit = AdConfigHandle::Instance().GetRvGroup(row.LimitSumGroup)->LimitSumGroupTime;
  // One real video shows that a play is booked to the group; the count is then set to the limit
  // instead of watching the rest.
  Watch(row.PlaceId.c_str());
  const auto group = UserGroupManager::AdData().RvLimitSumGroupData().ValueOr(row.LimitSumGroup);
  ASSERT_TRUE(group) << "the video watched was not counted in its group";
  EXPECT_EQ(group->PlayCount(), 1);
  group->SetPlayCount(limit);
  EXPECT_TRUE(Policy().IsFailedByRVWithinLimit(row.PlaceId));
  game.Skip(24 * kHour);
  EXPECT_FALSE(Policy().IsFailedByRVWithinLimit(row.PlaceId));
}

TEST_F(AdPolicy, TheInterstitialDayEndsAtThreeInTheMorning) {
  ASSERT_FALSE(Policy().IsReachInterstitialDailyLimit());
  UserGroupManager::AdData().SetPlayedInterstitalToday(AdConfigHandle::Instance().GetCommon()->IntTotalPerDay);
  // Today plus 27 hours is 03:00 tomorrow. The first skip stops a second before it, past midnight
  // with the limit still in force; the second lands a second after it.
  game.Skip((DateTime::Today().AddHours(27) - DateTime::Now()).TotalSeconds() - 1);
  EXPECT_TRUE(Policy().IsReachInterstitialDailyLimit());
  game.Skip(2);
  EXPECT_FALSE(Policy().IsReachInterstitialDailyLimit());
}

// A day's videos, spent, come back once for each later day that the device's clock reaches, in every mode and in a
// group of placements: moving the clock on and back again and again brings no more.
TEST_F(AdPolicy, ADaysVideosComeBackOnceForEachDayTheClockReaches) {
  constexpr double kDay = 24 * kHour;
  const char* placements[] = {RV_WHEELREWARD, RV_ForEnergy, TM_ITEM_MAGNET, RV_GetCoins_Undo};
  // The clock's move, then the videos left.
  const struct {
    // Moves add up: after the first five the clock is back at its starting day, and the last one
    // ends seven days ahead of it. A move of 0 marks the point where the videos are spent again.
    double move;
    bool left;
  } steps[] = {
      {kDay, true},              // a day on: the next day's
      {-kDay, true},             // back: still the next day's, not yet watched
      {0, false},                // watched there
      {kDay, false},             // the next day again: no third day's
      {-kDay, false},            // nor back
      {-kHour, false},           // nor an hour further back
      {7 * kDay + kHour, true},  // a week on
  };
  for (const char* placement : placements) {
    const auto row = AdConfigHandle::Instance().GetRvAd(placement);
    ASSERT_TRUE(row) << placement;
    const auto spend = [&] {
      // The daily limit bounds the loop, and the check ends it sooner where a group's shared limit
      // runs out first.
      for (int i = 0; i < row->LimitPerDay && !Policy().IsFailedByRVWithinLimit(placement); ++i) Watch(placement);
      ASSERT_TRUE(Policy().IsFailedByRVWithinLimit(placement)) << placement;
    };
    spend();
    double moved = 0;
    for (const auto& [move, left] : steps) {
      if (move == 0) spend();
      game.MoveDeviceClock(move);
      moved += move;
      EXPECT_EQ(!Policy().IsFailedByRVWithinLimit(placement), left) << placement << ", " << moved / kHour << " h";
      EXPECT_EQ(Policy().GetRVSurplusPlayCount(placement) > 0, left) << placement << ", " << moved / kHour << " h";
    }
    // Undoes the sum of the moves, so the next placement begins from the same clock.
    game.MoveDeviceClock(-moved);
  }
}

// A video asked for before midnight and watched after it counts in the new day; the day before's plays are gone.
TEST_F(AdPolicy, AVideoEndedAfterMidnightCountsInTheNewDay) {
  StorageAdPlayRecord& record = *UserGroupManager::AdData().AdPlayRecords().GetOrAdd(RV_WHEELREWARD);
  const int limit = AdConfigHandle::Instance().GetRvAd(RV_WHEELREWARD)->LimitPerDay;
  // One play short of the limit, dated a day back. Were the old plays kept, the video below would
  // use up the limit; counted in the new day it is the first, leaving limit - 1.
  record.SetPlayCount(limit - 1);
  record.SetLastPlayTime(TimeUtils::LocalClockMilliseconds() - static_cast<int64_t>(24 * kHour * 1000));
  Watch(RV_WHEELREWARD);
  EXPECT_EQ(Policy().GetRVSurplusPlayCount(RV_WHEELREWARD), limit - 1);
  EXPECT_FALSE(Policy().IsFailedByRVWithinLimit(RV_WHEELREWARD));
}

TEST_F(AdPolicy, EveryCallerIsAnsweredOnceAlsoFromInsideAnAnswerOrDuringAnAd) {
  std::string answers;
  const auto note = [&](char name) {
    // Adds the caller's letter and its result, so the string holds the order of the answers as
    // well as their number.
    return [&answers, name](bool watched) { answers += {name, watched ? '+' : '-'}; };
  };
  const auto playAgain = [&](bool watched) {
    note('a')(watched);
    Policy().PlayRV(RV_MoreChance, note('c'));
  };
  // The second request comes while the first ad plays and is refused at once, giving b-. The end
  // of the ad gives a+, and the request made inside that answer gives c-.
  Policy().PlayRV(RV_MoreChance, playAgain);
  Policy().PlayRV(RV_MoreChance, note('b'));
  game.Wait(1);
  EXPECT_EQ(answers, "b-a+c-") << "the next video has not loaded by then";
  EXPECT_FALSE(Policy().GetIsPlayingRVOrInterstitial());
}

TEST_F(AdPolicy, TheFifteenthVideoOfADayIsReportedOnce) {
  for (int day = 1; day <= 2; ++day) {
    // Sixteen a day goes one past the reporting mark, so a report repeated on each later video
    // would show. The event count runs on over the days: 1, then 2.
    for (int i = 0; i < 16; ++i) AdLogicManager::Instance().AddRewardWatchCount();
    EXPECT_EQ(AppEvents("RV_DIDREWARD_STAGE_1"), day);
    game.Skip(24 * kHour);
  }
  EXPECT_EQ(AppEvents("RV_DIDREWARD_STAGE_2"), 0);
}

TEST_F(AdPolicy, AButtonAppearsWithItsVideoAndCountsEachTimeItComesIntoView) {
  const Ref<Node> holder = Node::Create("Holder", UIRoot::Instance().mRoot);
  const Ref<Node> button = Node::Create("Watch", holder), loading = Node::Create("Loading", holder);
  button->Add<Button>();
  AdStateRefreshController::Bind(holder, RV_Daily, button, loading);
  AdRewardedVideoPlacementMonitor::Bind(button, RV_Daily);
  // A reference to the live counter, so each check below reads its present value.
  const int& exposures = AdLogicManager::Instance().ValidShouleTotalCnt;
  game.Wait(2);
  EXPECT_TRUE(loading->ActiveSelf() && !button->ActiveSelf());
  EXPECT_EQ(exposures, 0);

  Reach(20);
  game.Wait(3);
  EXPECT_TRUE(!loading->ActiveSelf() && button->ActiveSelf());
  EXPECT_EQ(exposures, 1);
  // Far off the screen, then back: leaving adds nothing, and the return is the second exposure.
  for (const float x : {5000.f, 0.f}) {
    button->GetRect()->SetAnchoredPosition({x, 0});
    game.Wait(1);
  }
  EXPECT_EQ(exposures, 2);
}

}  // namespace
}  // namespace velmora

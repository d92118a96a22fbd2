#include <gtest/gtest.h>

#include <functional>

#include "drive/activity_listing.h"
#include "drive/driver.h"
#include "drive/screw_play.h"
#include "economy/wallet/user_data.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_main_window.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/level/level_data.h"
#include "modes/screw/core/level/screw_match_data.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "storage/records/activities/pass_records.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using namespace ScrewScripts;

constexpr int64_t kHour = 3'600'000;

StorageScrewMatch& Progress() { return *StorageManager::GetStorage<StorageScrewMatch>(); }
void WinScrewLevelByTaps(Driver& game, int level, int screwsAlreadyMoved = 0) {
  if (screwsAlreadyMoved > 0) {
    game.WaitUntil("the screw level", [&] { return PlayingScrewLevel() == level; });
    // Screws that went through the holes, as a player who is not following the shortest way moves them.
    ScrewMatchGameManager::Instance()->InGameData()->CollectScrewNum += screwsAlreadyMoved;
  }
  const ScrewReplay play = WinScrewLevel(game, level);
  ASSERT_TRUE(play.won) << play.failure;
}

void LeaveForHome(Driver& game) { LeaveScrewLevelForHome(game); }

// Closes the home's other popups until `done`.
void ClosingPopupsUntil(Driver& game, std::string_view what, const std::function<bool()>& done) {
  game.WaitUntil(
      std::string(what),
      [&] {
        if (done()) return true;
        for (const char* close :
             {"UIPopupDailySign/Root/UIBg/ButtonClose", "SMFirstPayPack/Root/CloseButton",
              "UIWeekChallengeHelp/Root/CloseButton", "TrophyPop/Root/e_CloseBtn", "UIBattlePassMain/CloseButton"})
          if (game.CanTap(close)) game.Tap(close);
        return false;
      },
      60);
}

void UntilShown(Driver& game, std::string_view path) {
  ClosingPopupsUntil(game, path, [&] { return static_cast<bool>(UIManager::Instance().GetOpenedWindowByPath(path)); });
}

using ScrewContestsJourney = EngineTest;

TEST_F(ScrewContestsJourney, AWonScrewLevelFillsThePassItsFreeRewardIsTappedAndTheBoughtGoldPassFillsTheLives) {
  Driver game;
  game.EnterLobby();
  Progress().SetCurLevel(4);
  PassActivity& pass = ScrewPass();
  ListActivity({.id = "smbp_journey",
                .type = std::string(kScrewPass.activityType),
                .startsIn = -kHour,
                .endsIn = 10 * 24 * kHour,
                .rewardsEndIn = 12 * 24 * kHour});
  ActivityManager::Instance().UpdateActivityState();
  // One win short of the first level.
  pass.StorageBattlePass().SetPassCount(1);
  pass.StorageBattlePass().SetLastOpenPassCount(1);
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));

  WinScrewLevelByTaps(game, 5);
  ASSERT_TRUE(pass.IsEnable());
  EXPECT_EQ(pass.StorageBattlePass().PassCount(), 2) << "the screw win counted as its victory showed";
  game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
  game.WaitUntil("the next level", [] { return PlayingScrewLevel() == 6; });
  LeaveForHome(game);

  // Home again: the pass pops up by itself, once today, with its first level reached.
  UntilShown(game, kScrewPass.layouts.main);
  game.Wait(1.5);
  ASSERT_EQ(pass.Model().GetFreeRewardState(1), RewardState::Claimable);
  const int coins = UserData::Instance().GetRes(ResourceId::SMCoin);
  const Ref<TableView_TM> table = game.Find("UIBattlePassMain")->Get<PassMainWindow>()->Table();
  game.Tap(table->GetCell(1)->GetNode()->Child("Root/Free"));
  game.Wait(2);
  EXPECT_EQ(pass.Model().GetFreeRewardState(1), RewardState::Received);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMCoin), coins + pass.GetRewardList()[0]->NormalRewardNum[0]);

  // The gold pass through the screw store's simulated purchase: the lives fill up to their raised cap.
  game.Tap("UIBattlePassMain/Root/Button/Gold/Bg");
  game.Tap(game.WaitFor("SMUIBattlePassBuy/Root/ConfirmButton"));
  game.Tap(game.WaitFor("SimulatedPurchase/ButtonPay", 30));
  game.WaitUntil(
      "the bought window", [] { return UIManager::Instance().GetOpenedWindowByPath(kScrewPass.layouts.bought); }, 30);
  EXPECT_TRUE(pass.BuyGoldPass());
  EXPECT_EQ(EnergyModel::Instance().MaxEnergy(), 8);
  EXPECT_EQ(EnergyModel::Instance().EnergyNumber(), 8);
  EXPECT_EQ(pass.Model().GetGoldRewardState(1), RewardState::Claimable) << "the reached gold reward opens";
  game.Tap("UIBattlePassBuyReward/Root");
  game.Wait(1);

  game.Tap("UIBattlePassMain/CloseButton");
  game.Wait(1);
  EXPECT_FALSE(UIManager::Instance().GetOpenedWindowByPath(kScrewPass.layouts.main));
  EXPECT_FALSE(pass.CanShowUI()) << "once a local day";
}

TEST_F(ScrewContestsJourney, AWonLevelFillingTwoWeeklyStepsPaysEachOnceAsTheWidgetPlaysThem) {
  Driver game;
  game.EnterLobby();
  Progress().SetCurLevel(5);
  WeeklyChallengeModel& weekly = WeeklyChallengeModel::Instance();
  weekly.Init();
  weekly.UpdateData();
  ASSERT_TRUE(weekly.IsOpened());
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));

  const int coins = UserData::Instance().GetRes(ResourceId::SMCoin);
  // The shipped ladder's first two steps need 30 and 40 screws.
  WinScrewLevelByTaps(game, 6, 75);
  game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
  int filled = 0;
  for (const RewardStep& step : weekly.CurLevelProgressStep()) filled += step.EndNum == step.TotalNum ? 1 : 0;
  ASSERT_GE(filled, 2) << "the level's screws fill two steps at least";
  game.WaitUntil("the next level", [] { return PlayingScrewLevel() == 7; });
  LeaveForHome(game);
  // The widget plays the steps; each full one is paid as its bar ends, and its claim flies it.
  for (int claim = 0; claim < filled; ++claim) {
    ClosingPopupsUntil(game, "a step's claim", [&] { return game.Sees("SevenChallenge/RewardSlider/ButtonStart"); });
    game.Wait(1);
    game.Tap("SevenChallenge/RewardSlider/ButtonStart");
    game.Wait(2);
  }
  game.WaitUntil("the playback's end", [&] { return weekly.CurLevelProgressStep().empty(); }, 30);
  EXPECT_EQ(StorageManager::GetStorage<StorageSMHome>()->WeeklyChallengeData().CurClaimedGroupNum(), filled);
  EXPECT_GE(UserData::Instance().GetRes(ResourceId::SMCoin), coins + 50) << "the first step's coins, once";
  EXPECT_EQ(StorageManager::GetStorage<StorageSMHome>()->WeeklyChallengeData().RewardRecord(), "");
}

}  // namespace
}  // namespace velmora

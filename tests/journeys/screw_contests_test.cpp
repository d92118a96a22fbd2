#include <gtest/gtest.h>

#include "drive/activity_listing.h"
#include "drive/driver.h"
#include "drive/screw_play.h"
#include "economy/wallet/user_data.h"
#include "levels/screw_check.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_main_window.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "modes/screw/core/level/level_data.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "storage/records/activities/pass_records.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using namespace ScrewScripts;

constexpr int64_t kHour = 3'600'000;

StorageScrewMatch& Progress() { return *StorageManager::GetStorage<StorageScrewMatch>(); }
void WinScrewLevelByTaps(Driver& game, int level) {
  const ScrewReplay play = WinScrewLevel(game, level);
  ASSERT_TRUE(play.won) << play.failure;
}

void LeaveForHome(Driver& game) { LeaveScrewLevelForHome(game); }

// Closes the home's other popups until the window of that path shows.
void UntilShown(Driver& game, std::string_view path) {
  game.WaitUntil(
      std::string(path),
      [&] {
        if (UIManager::Instance().GetOpenedWindowByPath(path)) return true;
        for (const char* close : {"UIPopupDailySign/Root/UIBg/ButtonClose", "SMFirstPayPack/Root/CloseButton",
                                  "UIWeekChallengeHelp/Root/CloseButton", "TrophyPop/Root/e_CloseBtn"})
          if (game.CanTap(close)) game.Tap(close);
        return false;
      },
      60);
}

using ScrewContestsJourney = EngineTest;

TEST_F(ScrewContestsJourney, AWonScrewLevelFillsThePassWhoseFreeRewardIsClaimedByATap) {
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
  game.Tap("UIBattlePassMain/CloseButton");
  game.Wait(1);
  EXPECT_FALSE(UIManager::Instance().GetOpenedWindowByPath(kScrewPass.layouts.main));
  EXPECT_FALSE(pass.CanShowUI()) << "once a local day";
}

}  // namespace
}  // namespace velmora

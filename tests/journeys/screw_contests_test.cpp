#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/scenes/scene_fsm.h"
#include "drive/activity_listing.h"
#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/offers.h"
#include "drive/screw_play.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/text.h"
#include "engine/data/format.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "journeys/killed_run.h"
#include "journeys/pass_steps.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_main_window.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/duel/screw_duel.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/activities/sandytreasure/sm_sandy_treasure.h"
#include "modes/screw/activities/trophy/screw_trophy.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/level/screw_match_data.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/screens/level/ui_game_victory.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/pass_records.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/localization/localization_manager.h"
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

// In the lobby: the weekly hunt as the game reads it with screw level `done` the last won, then that level's next one
// entered by taps from the screw home.
WeeklyChallengeModel& PlayOnWithTheWeeklyHunt(Driver& game, int done) {
  Progress().SetCurLevel(done);
  WeeklyChallengeModel& weekly = WeeklyChallengeModel::Instance();
  weekly.Init();
  weekly.UpdateData();
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  return weekly;
}

WeeklyChallengeModel& PlayTheNextScrewLevelWithTheWeeklyHunt(Driver& game, int done) {
  game.EnterLobby();
  return PlayOnWithTheWeeklyHunt(game, done);
}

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

// In the lobby, with screw level 4 the last won and a season of the screw pass running for ten days.
PassActivity& ListTheScrewPass(Driver& game) {
  game.EnterLobby();
  Progress().SetCurLevel(4);
  ListActivity({.id = "smbp_journey",
                .type = std::string(kScrewPass.activityType),
                .startsIn = -kHour,
                .endsIn = 10 * 24 * kHour,
                .rewardsEndIn = 12 * 24 * kHour});
  ActivityManager::Instance().UpdateActivityState();
  return ScrewPass();
}

// From the lobby into the screw home, and a won level brings the player home to the pass, which pops up by itself.
void WinHomeToThePass(Driver& game) {
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  WinScrewLevelByTaps(game, 5);
  game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
  game.WaitUntil("the next level", [] { return PlayingScrewLevel() == 6; });
  LeaveForHome(game);
  UntilShown(game, kScrewPass.layouts.main);
  game.Wait(1.5);
}

TEST_F(ScrewContestsJourney, AWonScrewLevelFillsThePassItsFreeRewardIsTappedAndTheBoughtGoldPassFillsTheLives) {
  Driver game;
  PassActivity& pass = ListTheScrewPass(game);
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

// Rewards taken together by Collect show at once, and again in the summary as the window closes: they are paid once.
TEST_F(ScrewContestsJourney, ThePassRewardsCollectedTogetherShowTwiceAndCountOnce) {
  const std::initializer_list<ResourceId> kPaid = {ResourceId::SMCoin, ResourceId::AddEmptyHole, ResourceId::Hammer,
                                                   ResourceId::AddCanPlaceScrewBox, ResourceId::SMKey};
  Driver game;
  PassActivity& pass = ListTheScrewPass(game);
  pass.StorageBattlePass().SetPassCount(pass.GetRewardList()[2]->UnlockLevelNum);
  WinHomeToThePass(game);

  const std::vector<int> before = Holdings(kPaid);
  game.Tap("UIBattlePassMain/Root/Button/Collect/Bg");
  const std::vector<std::string> collected = ShownRewards(game, 2);
  ClaimShownRewards(game);
  const std::vector<int> paid = Holdings(kPaid);
  EXPECT_NE(paid, before);

  game.Tap("UIBattlePassMain/CloseButton");
  EXPECT_EQ(ShownRewards(game, collected.size()), collected);
  ClaimShownRewards(game);
  game.Wait(4);
  EXPECT_EQ(Holdings(kPaid), paid) << "the summary pays nothing again";
  EXPECT_EQ(game.TextOf("SMMainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup0/Text"),
            FormatValue(UserData::Instance().GetRes(ResourceId::SMCoin), "N0"));
}

// The third level's gold reward is the screw home's unlimited lives: Collect leaves them to the summary as the window
// closes, which flies them with the coins.
TEST_F(ScrewContestsJourney, TheCollectedUnlimitedLivesOfThePassReachTheLivesLabelWithTheCoins) {
  Driver game;
  PassActivity& pass = ListTheScrewPass(game);
  ASSERT_EQ(pass.GetRewardList()[2]->GoldRewardID[0], ToInt(ResourceId::SMInfinity_Energy));
  pass.StorageBattlePass().SetPassCount(pass.GetRewardList()[2]->UnlockLevelNum);
  pass.SetBuyGoldPass(true);
  WinHomeToThePass(game);
  CollectUnlimitedLivesWithTheCoins(game, {"SMMainGroup/TopGroup/ResourcesGroup/", ResourceId::SMCoin},
                                    "UIBattlePassMain");
}

// The pass's windows left open past its end say so, offer no gold pass once the reward time is over too, and leave once
// the next run starts, whether the clock comes to it by the end of the reward time or leaps into it.
TEST_F(ScrewContestsJourney, ThePassWindowsLeftOpenPastTheEndSaySoAndLeaveAtTheNextRun) {
  constexpr auto kBuy = "SMUIBattlePassBuy";
  Driver game;
  game.EnterLobby();
  Progress().SetCurLevel(10);
  PassActivity& pass = ScrewPass();
  const auto list = [&](std::string id) {
    ListActivity({.id = std::move(id),
                  .type = std::string(kScrewPass.activityType),
                  .startsIn = -kHour,
                  .endsIn = 2 * kHour,
                  .rewardsEndIn = 3 * kHour},
                 &game.Server());
    ActivityManager::Instance().UpdateActivityState();
  };
  list("smbp_first");
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Wait(3);
  ClosingPopupsUntil(game, "no popup", [] { return UIManager::Instance().PopViewEmpty(); });
  ASSERT_TRUE(pass.IsEnable());
  pass.OpenMainUI(false);
  game.WaitFor("UIBattlePassMain/CloseButton");
  game.Skip(static_cast<double>(pass.GetActivityLeftTime()) / 1000 + 5);
  game.Wait(2);
  EXPECT_EQ(game.TextOf("UIBattlePassMain/Root/TimeGroup/Text"), Localized("UI_bp_end"));
  game.Tap("UIBattlePassMain/Root/Button/Gold/Bg");
  game.WaitFor(std::string(kBuy) + "/Root/ConfirmButton");
  EXPECT_EQ(game.TextOf(std::string(kBuy) + "/Root/TimeGroup/Text"), Localized("UI_bp_end"));

  game.Skip(static_cast<double>(pass.GetActivityRewardLeftTime()) / 1000 + 5);
  game.Wait(2);
  EXPECT_TRUE(game.Sees("UIBattlePassMain")) << "no run follows yet";
  EXPECT_FALSE(game.Sees("UIBattlePassMain/Root/Button/Gold")) << "no gold pass is sold";
  EXPECT_FALSE(game.Sees("UIBattlePassMain/Root/ChooseGroup/Gold/Gold"));
  list("smbp_second");
  game.Wait(2);
  EXPECT_FALSE(game.Sees(kBuy));
  EXPECT_FALSE(game.Sees("UIBattlePassMain"));

  pass.OpenMainUI(false);
  game.WaitFor("UIBattlePassMain/CloseButton");
  game.Skip(4 * static_cast<double>(kHour) / 1000);
  list("smbp_third");
  game.Wait(2);
  EXPECT_FALSE(game.Sees("UIBattlePassMain"));
}

// The level won that opens the weekly hunt books nothing; each level won after it books every screw that it moved, and
// the home's bar shows what the record holds.
TEST_F(ScrewContestsJourney, EachLevelWonAfterTheOneThatOpensTheWeeklyHuntBooksAllItsScrews) {
  Driver game;
  WeeklyChallengeModel& weekly = PlayTheNextScrewLevelWithTheWeeklyHunt(game, 4);
  ASSERT_FALSE(weekly.IsOpened());
  const StorageSMWeeklyChallenge& record = StorageManager::GetStorage<StorageSMHome>()->WeeklyChallengeData();

  WinScrewLevelByTaps(game, 5);
  game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
  ASSERT_TRUE(weekly.IsOpened());
  EXPECT_EQ(record.CurGroupCollectNum(), 0) << "the level that opened it";

  game.WaitUntil("the next level", [] { return PlayingScrewLevel() == 6; });
  const int screws = static_cast<int>(ScrewMatchGameManager::Instance()->InGameData()->screws.size());
  WinScrewLevelByTaps(game, 6);
  EXPECT_EQ(ScrewMatchGameManager::Instance()->InGameData()->CollectScrewNum, screws);
  game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
  // The shipped ladder's first step needs 30 screws.
  ASSERT_TRUE(screws > 0 && screws < 30) << screws;
  EXPECT_EQ(record.CurCollectGroupIndex(), 0);
  EXPECT_EQ(record.CurGroupCollectNum(), screws);

  game.WaitUntil("the next level", [] { return PlayingScrewLevel() == 7; });
  LeaveForHome(game);
  ClosingPopupsUntil(game, "the weekly bar", [&] {
    return weekly.CurLevelProgressStep().empty() && game.Sees("SevenChallenge/RewardSlider/Slider/SliderTxt");
  });
  EXPECT_EQ(game.Find("SevenChallenge/RewardSlider/Slider/SliderTxt")->Get<Text>()->GetText(),
            fmt::format("{}/30", screws));
}

TEST_F(ScrewContestsJourney, AWonLevelThatLeadsHomeLeavesTheWeeklyBarAtItsNewCount) {
  Driver game;
  WeeklyChallengeModel& weekly = PlayTheNextScrewLevelWithTheWeeklyHunt(game, 9);
  ASSERT_TRUE(weekly.IsOpened());
  const StorageSMWeeklyChallenge& record = StorageManager::GetStorage<StorageSMHome>()->WeeklyChallengeData();
  game.WaitUntil("the screw level", [] { return PlayingScrewLevel() == 10; });
  const int screws = static_cast<int>(ScrewMatchGameManager::Instance()->InGameData()->screws.size());
  ASSERT_TRUE(screws > 0 && screws < 30) << screws;
  WinScrewLevelByTaps(game, 10);
  game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
  ASSERT_EQ(record.CurGroupCollectNum(), screws);

  // From level 10 on a win goes home, where the bar plays the level's screws and then stays at the count.
  ClosingPopupsUntil(game, "the weekly bar played", [&] {
    return weekly.CurLevelProgressStep().empty() && game.Sees("SevenChallenge/RewardSlider/Slider/SliderTxt");
  });
  game.Wait(2);
  EXPECT_EQ(game.TextOf("SevenChallenge/RewardSlider/Slider/SliderTxt"), fmt::format("{}/30", screws));
  EXPECT_NEAR(game.Find("SevenChallenge/RewardSlider/Slider")->Get<Slider>()->NormalizedValue(), screws / 30.f, 1e-4);
}

// Screw level 10 won with the weekly hunt and the screw pass running, and the game killed right after the frame that
// first shows its victory: the next start has the level won, the coins that the window paid as it opened, the screws
// that the hunt booked and the win that the pass counted. On a slow disk too, with a write still under way as the
// window shows.
void ExpectAWinKilledAsItsVictoryShowsKept(bool slow) {
  constexpr auto kPassId = "smbp_journey";
  const std::filesystem::path file = TestFolder() / "shown-at-the-kill";
  const auto held = [&] {
    const StorageSMWeeklyChallenge& weekly = StorageManager::GetStorage<StorageSMHome>()->WeeklyChallengeData();
    const auto pass = kScrewPass.records(ActivityEntityBase::ActivityStorageData()).GetOrAdd(kPassId);
    return std::array{Progress().CurLevel(), UserData::Instance().GetRes(ResourceId::SMCoin),
                      weekly.CurGroupCollectNum(), pass->PassCount()};
  };
  PlayAndKill(
      [&](Driver& game) {
        ListTheScrewPass(game);
        ASSERT_TRUE(PlayOnWithTheWeeklyHunt(game, 9).IsOpened());
        const std::array before = held();
        if (slow) SlowWritesInTheBackground();
        KillAsItShows<4>(game, "UIGameVictory", file, before, held);
        WinScrewLevelByTaps(game, 10);
        game.Wait(5);
      },
      [](Driver&) {});
  std::array<int, 4> before{}, shown{};
  std::ifstream in(file);
  for (int& count : before) in >> count;
  for (int& count : shown) in >> count;
  ASSERT_TRUE(in) << "the game was not killed at its victory";
  ASSERT_EQ(shown[0], 10);
  EXPECT_GT(shown[1], before[1]) << "the win's coins, paid as the window opens";
  EXPECT_GT(shown[2], before[2]) << "the hunt's screws";
  EXPECT_EQ(shown[3], before[3] + 1) << "the pass's count";

  Driver game;
  game.EnterLobby();
  EXPECT_EQ(held(), shown) << "the level, the screw coins, the hunt's screws and the pass's count";
}

TEST_F(ScrewContestsJourney, AWinKilledAsItsVictoryShowsIsKeptWithItsCoinsScrewsAndPassCount) {
  ExpectAWinKilledAsItsVictoryShowsKept(/*slow=*/false);
}

TEST_F(ScrewContestsJourney, AWinKilledAsItsVictoryShowsOnASlowDiskIsKeptWithItsCoinsScrewsAndPassCount) {
  ExpectAWinKilledAsItsVictoryShowsKept(/*slow=*/true);
}

TEST_F(ScrewContestsJourney, AWonLevelFillingTwoWeeklyStepsPaysEachOnceAsTheWidgetPlaysThem) {
  Driver game;
  WeeklyChallengeModel& weekly = PlayTheNextScrewLevelWithTheWeeklyHunt(game, 5);
  ASSERT_TRUE(weekly.IsOpened());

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

// The local server's screw duel runs each week from its 120th hour for 40 hours.
constexpr int kScrewDuelHour = 121;

SMActivityGolfVSManager& ScrewDuel() { return SMActivityGolfVSManager::Instance(); }
StorageSMGolfVSActivity& DuelRecord() { return ScrewDuel().GolfVSStorange(); }
int ScrewCoins() { return UserData::Instance().GetRes(ResourceId::SMCoin); }

// The lobby at that hour of a week, `weeksOn` weeks on, with the server's list of then and the duel's windows
// downloaded.
void EnterAtScrewDuelHour(Driver& game, int weeksOn = 0) {
  game.EnterLobby();
  SkipToHourOfWeek(game, kScrewDuelHour);
  game.Skip(weeksOn * 168 * 3600.0);
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.WaitUntil("the duel's windows", [] {
    const std::string& id = ScrewDuel().ActivityId;
    return !id.empty() && ActivityManager::Instance().IsActivityResourcesDownloaded(id);
  });
  ActivityManager::AnnounceChange();
  game.Wait(1);
}

// The position of an entry in the screw home's left column; -1 when it is not there.
int LeftColumnPlace(std::string_view entry) {
  const Ref<Node> column =
      UIHomeMainController::mainController->Child(LobbyPaths::kScrewHome)->Child("LeftContentPar/LeftContent");
  int place = 0;
  for (const Ref<Node>& child : column->Children()) {
    if (!child->ActiveSelf()) continue;
    if (child->Name() == entry) return place;
    ++place;
  }
  return -1;
}

// The duel's window, by its entry or as the home's popup; the home's other popups are closed meanwhile.
void OpenDuelWindow(Driver& game) {
  constexpr auto kEntry = "LeftContent/GolfVSInlet";
  ClosingPopupsUntil(game, "the duel's window", [&] {
    if (game.Sees("GolfVSMain/e_CloseButton")) return true;
    // Another popup may spring up as the finger comes down.
    if (game.CanTap(kEntry)) {
      try {
        game.Tap(kEntry, 1);
      } catch (const DriveError&) {
      }
    }
    return false;
  });
  game.Wait(0.5);
}

// From the duel's entry through its start, a screw level won at the first try with its notices and score, to the
// battle's end at home and the prize claimed, paid once.
TEST_F(ScrewContestsJourney, AScrewDuelIsStartedWonByALevelAndItsPrizePaidOnce) {
  Driver game;
  EnterAtScrewDuelHour(game);
  Progress().SetCurLevel(9);
  ActivityManager::Instance().UpdateActivityState();
  ASSERT_TRUE(ScrewDuel().IsActive());
  game.Tap("Middle/SM");
  game.WaitUntil("the screw home", [&] { return game.CanTap("SMMainGroup/BottomGroup/PlayButton"); });
  ActivityManager::AnnounceChange();
  game.Wait(1);
  const int trophyPlace = LeftColumnPlace("UIPopupTrophy");
  ASSERT_GE(trophyPlace, 0) << "the trophy contest runs then too";
  EXPECT_GT(LeftColumnPlace("GolfVSInlet"), trophyPlace) << "the duel stands below the trophies";

  OpenDuelWindow(game);
  const int freeLives = UserData::Instance().GetRes(ResourceId::SMInfinity_Energy);
  game.Tap("GolfVSMain/e_MVS/e_BuyButton");
  // The rival is found within the search's five seconds.
  game.WaitFor("GolfVSMain/e_MSlider/e_BuyButton", 10);
  EXPECT_TRUE(DuelRecord().IsBattle());
  EXPECT_GT(UserData::Instance().GetRes(ResourceId::SMInfinity_Energy), freeLives) << "the start's free lives";
  game.Wait(1.5);
  game.Tap("GolfVSMain/e_MSlider/e_BuyButton");

  game.WaitUntil("the duel level", [] { return PlayingScrewLevel() == 10; });
  // The try notice waits in the level's queue behind the level's own notices.
  PastScrewNotices(game, [&] { return game.Sees("GolfVSTips/BG/e_Count"); });
  EXPECT_EQ(game.TextOf("GolfVSTips/BG/e_Count"), "10") << "a first try";
  WinScrewLevelByTaps(game, 10);
  game.Tap(game.WaitFor("UIGolfVSMatching/e_CloseButton"));
  EXPECT_EQ(DuelRecord().PlayerBallCount(), 10);
  game.WaitFor("UIGolfVSWin");
  EXPECT_EQ(game.TextOf("UIGolfVSWin/e_LSliderTxt"), "0") << "the score before the win";
  // The score window hands over to the level's victory, whose way leads home past the short levels.
  game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue", 10));
  game.WaitUntil("the screw home", [] { return SceneFsm::Instance().IsInHome(); });
  EXPECT_EQ(Progress().CurLevel(), 10);

  // The hour over, the robot takes one shot at the entry's first tick and the battle ends.
  game.Skip(61 * 60);
  ClosingPopupsUntil(game, "the duel's end", [] { return DuelRecord().IsCanReceiveAward(); });
  ASSERT_LE(DuelRecord().RobotBallCount(), 10) << "the player wins a draw too";
  OpenDuelWindow(game);
  const int coins = ScrewCoins();
  const auto prize = ScrewDuel().GetCurReward();
  ASSERT_TRUE(prize);
  int prizeCoins = 0;
  for (const ResData& res : *prize) prizeCoins += res.id == ResourceId::SMCoin ? res.count : 0;
  game.Tap("GolfVSMain/e_MSlider/e_BuyButton");
  game.Tap(game.WaitFor("GolfVSCollect/e_CollectBtn/e_Btn"));
  game.WaitForGone("GolfVSCollect");
  game.Wait(3);
  EXPECT_EQ(ScrewCoins(), coins + prizeCoins);
  EXPECT_FALSE(DuelRecord().IsCanReceiveAward());
  ClosingPopupsUntil(game, "the home at rest", [] { return !UIManager::Instance().HavePopUpWindow(); });
  game.Wait(2);
  EXPECT_EQ(ScrewCoins(), coins + prizeCoins) << "paid once";
}

// The runs that count a duel's won screw level, by their ids on the server's list.
struct DuelLevelRuns {
  std::string duel, pass, sand, trophy;
};

// What a duel's won level brings: the level passed, the screw coins, the weekly hunt's screws, the duel's balls, the
// pass's count, the treasure's shovels and the race's trophies.
std::array<int, 7> HeldOfADuelsWin(const DuelLevelRuns& runs) {
  const StorageSMWeeklyChallenge& weekly = StorageManager::GetStorage<StorageSMHome>()->WeeklyChallengeData();
  StorageActivity& activities = ActivityEntityBase::ActivityStorageData();
  const auto me = SMActivityTrophyRankManager::kTraits.record(runs.trophy)->PlayDataList().Find([](const auto& entry) {
    return entry->IsMe();
  });
  return {Progress().CurLevel(),
          ScrewCoins(),
          weekly.CurGroupCollectNum(),
          SMActivityGolfVSManager::kTraits.records().GetOrAdd(runs.duel)->PlayerBallCount(),
          kScrewPass.records(activities).GetOrAdd(runs.pass)->PassCount(),
          kScrewSandTreasure.record(activities, runs.sand).ShovelNum(),
          me ? me->Score() : -1};
}

std::array<int, 7> Gained(const std::array<int, 7>& before, const std::array<int, 7>& after) {
  std::array<int, 7> gained{};
  for (size_t i = 0; i < gained.size(); ++i) gained[i] = after[i] - before[i];
  return gained;
}

// At the duel's hour of the week after, within a season of the screw pass, with screw level 9 the last won, and the
// weekly hunt, the pass, the treasure and the trophy race (joined) running: a battle started from the duel's window,
// and its level 10 entered past its notices.
DuelLevelRuns PlayADuelsLevel(Driver& game) {
  EnterAtScrewDuelHour(game, 1);
  Progress().SetCurLevel(9);
  WeeklyChallengeModel& weekly = WeeklyChallengeModel::Instance();
  weekly.Init();
  weekly.UpdateData();
  ActivityManager::Instance().UpdateActivityState();
  SMActivityTrophyRankManager& race = SMActivityTrophyRankManager::Instance();
  race.JoinActivity();
  game.Tap("Middle/SM");
  game.WaitUntil("the screw home", [&] { return game.CanTap("SMMainGroup/BottomGroup/PlayButton"); });
  ActivityManager::AnnounceChange();
  OpenDuelWindow(game);
  game.Tap("GolfVSMain/e_MVS/e_BuyButton");
  game.WaitFor("GolfVSMain/e_MSlider/e_BuyButton", 10);
  game.Wait(1.5);
  game.Tap("GolfVSMain/e_MSlider/e_BuyButton");
  game.WaitUntil("the duel level", [] { return PlayingScrewLevel() == 10; });
  PastScrewNotices(game, [&] { return game.Sees("GolfVSTips/BG/e_Count"); });
  EXPECT_TRUE(weekly.IsOpened() && race.IsJoined());
  EXPECT_TRUE(ScrewPass().IsEnable() && !ScrewPass().IsActivityInReward()) << "the pass's season";
  return {ScrewDuel().ActivityId, ScrewPass().ActivityId, SMActivitySandyTreasureManager::Instance().ActivityId,
          race.ActivityId};
}

// A duel's level won: its notice, then its score, hand over to the victory, which shows the coins that the win paid
// with the duel's balls and pays them no more, and whose video pays them once again. The pass, the treasure and the
// race count the win once.
TEST_F(ScrewContestsJourney, ADuelsWinPaysTheVictorysCoinsOnceWithItsBallsAndItsVideoDoublesThemOnce) {
  Driver game;
  const DuelLevelRuns runs = PlayADuelsLevel(game);
  const std::array before = HeldOfADuelsWin(runs);
  WinScrewLevelByTaps(game, 10);
  game.WaitFor("UIGolfVSMatching/e_CloseButton");
  const std::array won = Gained(before, HeldOfADuelsWin(runs));
  EXPECT_EQ(won[0], 1) << "the level";
  EXPECT_EQ(won[3], 10) << "a first try's balls";
  EXPECT_EQ(won[4], 1) << "the pass's count";
  for (const size_t count : {1, 2, 5, 6}) EXPECT_GT(won[count], 0) << "count " << count;

  game.Tap("UIGolfVSMatching/e_CloseButton");
  game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_RvCoin", 10);
  const Ref<UIGameVictoryController> victory = UIManager::Instance().GetUIWindow<UIGameVictoryController>();
  ASSERT_TRUE(victory);
  const int videoCoins = victory->RvCoins();
  EXPECT_EQ(won[1], victory->GoldCoins()) << "the coins that the victory shows";
  EXPECT_EQ(videoCoins, won[1]) << "the video pays them again";
  EXPECT_EQ(Gained(before, HeldOfADuelsWin(runs)), won) << "nothing more as the victory opened";

  DriveAds::WaitForVideo(game);
  game.Tap("UIGameVictory/Root/Buttons/UIBtn_RvCoin");
  DriveAds::WatchToTheEnd(game);
  game.WaitForGone("UIGameVictory", 10);
  game.WaitUntil("the screw home", [] { return SceneFsm::Instance().IsInHome(); });
  std::array twice = won;
  twice[1] += videoCoins;
  EXPECT_EQ(Gained(before, HeldOfADuelsWin(runs)), twice) << "the video's coins, and nothing else again";
}

class ScrewDuelWinKilled : public EngineTest, public testing::WithParamInterface<const char*> {};

// A duel's screw level won and the game killed right after the frame that first shows a window of the win: the duel's
// notice, its score or the victory. The next start has what the frame counted: the level, the victory's coins, the
// hunt's screws, the duel's balls, the pass's count, the treasure's shovels and the race's trophies.
TEST_P(ScrewDuelWinKilled, KeepsAllTheWinBrought) {
  const std::filesystem::path file = TestFolder() / "shown-at-the-kill";
  const std::filesystem::path ids = TestFolder() / "runs";
  const std::string_view window = GetParam();
  PlayAndKill(
      [&](Driver& game) {
        const DuelLevelRuns runs = PlayADuelsLevel(game);
        std::ofstream(ids) << runs.duel << ' ' << runs.pass << ' ' << runs.sand << ' ' << runs.trophy;
        KillAsItShows<7>(game, window, file, HeldOfADuelsWin(runs), [runs] { return HeldOfADuelsWin(runs); });
        WinScrewLevelByTaps(game, 10);
        if (window != "UIGolfVSMatching") game.Tap(game.WaitFor("UIGolfVSMatching/e_CloseButton"));
        game.Wait(10);
      },
      [](Driver&) {});
  DuelLevelRuns runs;
  std::ifstream(ids) >> runs.duel >> runs.pass >> runs.sand >> runs.trophy;
  std::array<int, 7> before{}, shown{};
  std::ifstream in(file);
  for (int& count : before) in >> count;
  for (int& count : shown) in >> count;
  ASSERT_TRUE(in) << "the game was not killed as " << window << " showed";
  const std::array won = Gained(before, shown);
  EXPECT_EQ(won[0], 1) << "the level";
  EXPECT_EQ(won[3], 10) << "a first try's balls";
  EXPECT_EQ(won[4], 1) << "the pass's count";
  for (const size_t count : {1, 2, 5, 6}) EXPECT_GT(won[count], 0) << "count " << count;

  Driver game;
  game.EnterLobby();
  EXPECT_EQ(HeldOfADuelsWin(runs), shown);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScrewDuelWinKilled,
                         testing::Values("UIGolfVSMatching", "UIGolfVSWin", "UIGameVictory"),
                         [](const auto& info) { return std::string(info.param); });

// The local server's screw trophy race runs each week from its 48th hour for 120 hours.
constexpr int kScrewTrophyHour = 50;

SMActivityTrophyRankManager& ScrewTrophies() { return SMActivityTrophyRankManager::Instance(); }

// From the race's start popup, which joins the player as it shows, through its play into a screw level won by taps, to
// the entry's celebration of the trophy at home and the board that the entry then opens.
TEST_F(ScrewContestsJourney, TheTrophyPopupJoinsAndPlaysAndTheEntryCelebratesTheWonLevelsTrophy) {
  Driver game;
  game.EnterLobby();
  SkipToHourOfWeek(game, kScrewTrophyHour);
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.WaitUntil("the trophy race's listing", [] { return ScrewTrophies().IsActivityOpened(false); });
  Progress().SetCurLevel(9);
  ActivityManager::Instance().UpdateActivityState();
  SMActivityTrophyRankManager& race = ScrewTrophies();
  ASSERT_TRUE(race.IsOpen());
  ASSERT_FALSE(race.IsJoined());
  game.Tap("Middle/SM");
  game.WaitUntil("the screw home", [&] { return game.CanTap("SMMainGroup/BottomGroup/PlayButton"); });

  // The entry of a player who has not joined yet brings the start popup.
  constexpr auto kEntry = "LeftContent/UIPopupTrophy";
  constexpr auto kPlay = "TrophyPop/Root/e_PlayBtn";
  game.WaitUntil("the trophy race's start popup", [&] {
    if (game.CanTap(kPlay)) return true;
    for (const char* close : {"UIPopupDailySign/Root/UIBg/ButtonClose", "SMFirstPayPack/Root/CloseButton"})
      if (game.CanTap(close)) game.Tap(close);
    if (!game.Sees("TrophyPop") && game.CanTap(kEntry)) game.Tap(kEntry);
    return false;
  });
  EXPECT_TRUE(race.IsJoined()) << "seeing the popup joins";
  ASSERT_EQ(race.Record().PlayDataList().Count(), TrophyContest::kAllPlayerNum);
  const int lives = UserData::Instance().GetRes(ResourceId::SMEnergy);
  game.Wait(1);
  game.Tap(kPlay);

  game.WaitUntil("the screw level", [] { return PlayingScrewLevel() == 10; });
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMEnergy), lives - 1) << "the play spends a life";
  WinScrewLevelByTaps(game, 10);
  ASSERT_TRUE(race.MyEntry());
  EXPECT_EQ(race.MyEntry()->Score(), 1) << "the win's trophy";
  EXPECT_TRUE(race.isVictoryPlayAni);
  // The victory's way leads home past the short levels.
  game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
  game.WaitUntil("the screw home", [] { return SceneFsm::Instance().IsInHome(); });

  // Home again: the entry plays the trophy's arrival once.
  game.WaitUntil("the entry's celebration", [&] { return !race.isVictoryPlayAni; });
  const Ref<Animator> entry = game.WaitFor(kEntry)->Get<Animator>();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->CurrentState(), "UIPopupTrophy");

  // Three hours on the robots have drawn past the player. The entry's tap opens the board, where the player's own row
  // stands pinned at its lower edge with their place and their trophy.
  game.Skip(3 * 3600);
  ClosingPopupsUntil(game, "the trophy board", [&] {
    if (game.Sees("TrophyMain/Root/e_CloseBtn")) return true;
    for (const char* close : {"SMThreeGiftPackMain/Root/CloseButton", "SandyTreasurePop/Root/e_CloseBtn",
                              "SandyTreasureMain/Root/e_CloseButton", "CircusGiftMain/Root/e_CloseButton",
                              "UIADWheelRewardMain/e_Root/e_CloseButton"})
      if (game.CanTap(close)) game.Tap(close);
    if (game.CanTap(kEntry)) {
      try {
        game.Tap(kEntry, 1);
      } catch (const DriveError&) {
      }
    }
    return false;
  });
  game.Wait(1);
  ASSERT_GT(race.SelfRank(), 10);
  EXPECT_EQ(game.TextOf("TrophyMain/Root/p_TrophyRankMainSelfItem/e_One"), std::to_string(race.SelfRank()));
  EXPECT_EQ(game.TextOf("TrophyMain/Root/p_TrophyRankMainSelfItem/e_TrophyCount"), "1");
  game.Tap("TrophyMain/Root/e_CloseBtn");
  game.WaitForGone("TrophyMain");
}

}  // namespace
}  // namespace velmora

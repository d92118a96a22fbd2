#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <tuple>

#include "configs/ad_const_define.h"
#include "drive/ads.h"
#include "engine/data/format.h"
#include "framework/utils/time_utils.h"
#include "journeys/killed_run.h"
#include "journeys/level_journey.h"
#include "liveops/core/modules/level_data_module.h"
#include "proto/profile.pb.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/servers_copy.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using LevelScreens::PassedLevelCount;

class LevelVictory : public LevelJourney {
 protected:
  static int WinCoins() { return Level().LevelResult->coin; }
  static int WinKeys() { return Level().LevelResult->decoCoin; }

  // Level 18 won past the game's first quiet minutes, when an interstitial may come before the next level, whose
  // starts `_nextStarts` counts.
  void WinWhereAnInterstitialMayCome() {
    constexpr int kAfterTheQuietStart = 600;
    Enter(18);
    game.Skip(kAfterTheQuietStart);
    Level().GameVictory();
    game.WaitFor("UIGameVictory/ContinueButton");
    LevelScreens::LevelEvents().AddEvent(Game::M3GameEvent::M3_PLAY_NEXT_LEVEL, [this] { ++_nextStarts; });
  }

  int _nextStarts = 0;
};

TEST_F(LevelVictory, PaysAndLeadsToTheNextLevelAndThenHome) {
  Enter(1);
  const int coins = Owned(ResourceId::Coin);
  const int lives = Owned(ResourceId::Energy);
  EXPECT_EQ(game.TextOf("LevelInfoText"), "Level 1");

  SolveLevel(game);
  game.WaitFor("UIGameVictory/ContinueButton");
  EXPECT_GT(WinCoins(), 0);
  EXPECT_EQ(Owned(ResourceId::Coin), coins + WinCoins());
  EXPECT_EQ(game.TextOf("UIGameVictory/RewardItem1/Text"), FormatValue(WinCoins(), "N0"));
  EXPECT_EQ(game.TextOf("SliderGroup/Slider/Slider/SliderTxt"), "1/5");

  Tap("NextButton");
  WaitForPlayAfter("UIGameVictory");
  EXPECT_EQ(game.TextOf("LevelInfoText"), "Level 2");
  EXPECT_EQ(Owned(ResourceId::Energy), lives);

  SolveLevel(game);
  Tap("UIGameVictory/ContinueButton");
  WaitForHome();
  EXPECT_EQ(PassedLevelCount(), 2);
}

// The server's copy of the profile, another device's, is taken as the level's last triple lands: the level began on the
// copy that was replaced, and neither wins nor pays into the one taken.
TEST_F(LevelVictory, ALevelWonAfterTheServersProfileWasTakenLeavesTheProfileTakenAsItWas) {
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  // What the activities that a won level pays hear.
  int victories = 0;
  LevelScreens::LevelEvents().AddEvent(Game::M3GameEvent::M3_GAME_VICTORY, [&victories] { ++victories; });
  for (const bool taken : {false, true}) {
    EnterLevel(game, taken ? kPlainLevel + 1 : kPlainLevel);
    StorageManager& profile = StorageManager::Instance();
    StorageM3Game& played = *StorageManager::GetStorage<StorageM3Game>();
    const int passed = played.PlayedLevelCount();
    const auto copy =
        ServersCopyOfTheProfile([&](int count) { played.SetPlayedLevelCount(count); }, passed + 30, passed);
    const int coins = Owned(ResourceId::Coin);
    const int lives = Owned(ResourceId::Energy);
    const int heard = victories;
    if (taken) profile.ResolveProfileConfict(copy, true);
    Level().CheckGameVictory();
    game.Wait(3);
    EXPECT_EQ(PassedLevelCount(), taken ? passed + 30 : passed + 1) << taken;
    EXPECT_EQ(Owned(ResourceId::Energy), lives + (taken ? 0 : 1)) << taken;
    if (taken) {
      EXPECT_EQ(Owned(ResourceId::Coin), coins);
    } else {
      EXPECT_GT(Owned(ResourceId::Coin), coins);
    }
    EXPECT_EQ(victories, heard + (taken ? 0 : 1)) << taken;
    EXPECT_EQ(game.Sees("UIGameVictory"), !taken) << taken;
    if (!taken) {
      Tap("UIGameVictory/ContinueButton");
      WaitForHome();
      PassOtherPopups();
    }
  }
}

TEST(LevelProgress, SurvivesARestart) {
  const auto winAndQuit = [] {
    {
      Driver game;
      game.EnterLobby();
      EnterLevel(game, 1);
      SolveLevel(game);
      game.WaitFor("UIGameVictory/ContinueButton");
    }
    std::_Exit(0);
  };
  ASSERT_EXIT(winAndQuit(), testing::ExitedWithCode(0), "");

  Driver game;
  game.EnterLobby();
  EXPECT_EQ(PassedLevelCount(), 1);
}

// A level won and the game killed right after the frame that first shows its victory window: the next start has the
// level won and the coins and keys that the window showed, with those of the level chest that the win reached, which
// would never be due again. The parameters are the level, the first reaching no chest and the fifth the first level
// chest, and whether the disk is slow, with a write still under way as the window shows.
class WinKilledAsItShows : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(WinKilledAsItShows, KeepsTheWinAndTheChestItReached) {
  const auto [level, slow] = GetParam();
  const std::filesystem::path file = TestFolder() / "shown-at-the-kill";
  const auto owned = [] {
    const UserData& wallet = UserData::Instance();
    return std::array{PassedLevelCount(), wallet.GetRes(ResourceId::Coin), wallet.GetRes(ResourceId::Key)};
  };
  const auto winAndKill = [&] {
    Driver game;
    game.EnterLobby();
    EnterLevel(game, level);
    if (slow) SlowWritesInTheBackground();
    const std::array before = owned();
    KillAsItShows<3>(game, "UIGameVictory", file, before, owned,
                     [] { return LevelScreens::Level().LevelResult->coin; });
    SolveLevel(game);
    game.Wait(5);
  };
  ASSERT_EXIT(winAndKill(), testing::KilledBySignal(SIGKILL), "");
  std::array<int, 3> before{}, shown{};
  int winCoins = 0;
  std::ifstream in(file);
  for (int& count : before) in >> count;
  for (int& count : shown) in >> count;
  in >> winCoins;
  ASSERT_TRUE(in) << "the game was not killed at its victory";
  ASSERT_EQ(shown[0], level);
  if (level == 5) {
    EXPECT_GT(shown[1] - before[1], winCoins) << "the level chest's coins are the player's as the window shows";
  } else {
    EXPECT_EQ(shown[1] - before[1], winCoins);
  }

  Driver game;
  game.EnterLobby();
  EXPECT_EQ(owned(), shown) << "the levels passed, the coins and the keys";
}

INSTANTIATE_TEST_SUITE_P(Levels, WinKilledAsItShows, testing::Combine(testing::Values(1, 5), testing::Bool()),
                         [](const auto& info) {
                           return fmt::format("Level{}{}", std::get<0>(info.param),
                                              std::get<1>(info.param) ? "OnASlowDisk" : "");
                         });

TEST_F(LevelVictory, OpensBothChestsInTurnAndThenOffersOnlyTheWayHome) {
  Enter(10);
  const int shuffles = Owned(ResourceId::Shuffle);
  SolveLevel(game);
  ClaimChest(game);
  ClaimChest(game);
  game.WaitFor("UIGameVictory/ContinueButton");

  EXPECT_EQ(Owned(ResourceId::Shuffle), shuffles + 1);
  EXPECT_EQ(StorageManager::GetStorage<StorageM3Game>()->LastStageChestLevelIndex(), 10);
  EXPECT_TRUE(game.Sees("Slider1/OpenPackage"));
  EXPECT_FALSE(game.Sees("NextButton"));
  Tap("UIGameVictory/ContinueButton");
  WaitForHome();
}

TEST_F(LevelVictory, AVideoDoublesTheRewardsOnce) {
  Enter(6);
  SolveLevel(game);
  game.WaitFor("CoinfitmentButton");
  const int coins = Owned(ResourceId::Coin);
  const int keys = Owned(ResourceId::Key);

  Tap("CoinfitmentButton");
  game.WaitForGone("CoinfitmentButton");
  game.Wait(1);
  EXPECT_EQ(Owned(ResourceId::Coin), coins + WinCoins());
  EXPECT_EQ(Owned(ResourceId::Key), keys + WinKeys());
  EXPECT_EQ(game.TextOf("UIGameVictory/RewardItem2/Text"), FormatValue(2 * WinKeys(), "N0"));
  EXPECT_TRUE(Level().HasWatchRv);
}

TEST_F(LevelVictory, AnInterstitialLongerThanTheWaitForItStartsTheNextLevelOnce) {
  WinWhereAnInterstitialMayCome();
  adNetwork.StandIn().viewer = DesktopAdNetwork::Viewer::Person;
  Tap("NextButton");
  game.WaitUntil("the ad", [] { return AdSubSystem::Instance().GetIsPlayingRVOrInterstitial(); });
  DriveAds::WatchToTheEnd(game);
  WaitForPlayAfter("UIGameVictory");
  EXPECT_EQ(_nextStarts, 1);
}

// The wait for the interstitial's answer is the game's own time: the device's clock set back an hour during it holds
// nothing.
TEST_F(LevelVictory, TheNextLevelComesAfterItsWaitThoughTheDeviceClockIsSetBackDuringIt) {
  constexpr double kLongestWait = 2.5;
  WinWhereAnInterstitialMayCome();
  // The interstitial is asked for and never answers, so that only the wait leads on.
  ASSERT_TRUE(AdSubSystem::Instance().CanPlayInterstitial(ADConstDefine::IN_NextLevel));
  adNetwork.StandIn().answers = false;
  Tap("NextButton");
  game.MoveDeviceClock(-kSecondsPerHour);
  EXPECT_TRUE(game.StepUntil([&] { return _nextStarts == 1; }, kLongestWait));
  WaitForPlayAfter("UIGameVictory");
  EXPECT_EQ(_nextStarts, 1);
}

TEST_F(LevelVictory, ACoinAndKeyLevelShowsItsKeysAndThenItsCoins) {
  Enter(46);
  SolveLevel(game);
  game.WaitFor("FirstGroup");
  game.Wait(3);
  EXPECT_EQ(game.TextOf("FirstGroup/RewardItem2/Text"), std::to_string(WinKeys()));
  EXPECT_EQ(game.TextOf("GroupKey"), fmt::format("0/{}", Board().KeyCount));

  Tap("FirstGroup/ContinueButton");
  game.Wait(3);
  EXPECT_EQ(game.TextOf("FirstGroup/RewardItem1/Text"), FormatValue(WinCoins(), "N0"));
  Tap("FirstGroup/ContinueButton");
  WaitForHome();
}

TEST_F(LevelVictory, ALoopedChestIsGivenForItsLevelButNotForACollectRoomWinAfterIt) {
  Enter(1);
  ActivityLeveldataManager& loop = ActivityLeveldataManager::Instance();
  const auto profile = StorageManager::GetStorage<StorageM3Game>();
  profile->SetLastStageChestLevelIndex(loop.GetMaxStageChest());
  profile->SetPlayedLevelCount(loop.GetMaxLevelChest() + loop.GetActivityConfig()->LevelChest);
  UIManager& windows = UIManager::Instance();

  Level().levelEnum = LevelEnum::ActivityCollect;
  windows.OpenWindow("UIGame/UIGameVictory");
  EXPECT_FALSE(game.StepUntil([&] { return game.Sees("UIGameGetReward"); }, 3));
  windows.CloseWindow("UIGame/UIGameVictory");

  Level().levelEnum = LevelEnum::Normal;
  windows.OpenWindow("UIGame/UIGameVictory");
  EXPECT_TRUE(game.StepUntil([&] { return game.Sees("UIGameGetReward"); }, 3));
}

TEST_F(LevelVictory, ATwoLayoutLevelCanBePausedInItsSecondAndIsWonAfterIt) {
  Enter(kTwoLayoutLevel);
  LevelScreens::LevelEvents().DispatchEvent(Game::M3GameEvent::M3_GAME_LASTM3ITEM, {.Boolean = false});
  Level().CheckGameVictory();
  EXPECT_TRUE(UIRoot::Instance().IsInputDisable());
  game.Wait(3);
  Tap("StopButton");
  game.WaitFor("UIPopupPause");

  Tap("ButtonContinue");
  WaitForPlayAfter("UIPopupPause");
  SolveLevel(game);
  game.WaitFor("UIGameVictory");
  EXPECT_EQ(PassedLevelCount(), kTwoLayoutLevel);
}

TEST_F(LevelVictory, TheFirstStageChestAfterTheLastFacesGivesTheKeysThatItShows) {
  constexpr int kLevel = 240;
  Enter(kLevel);
  const int keys = Owned(ResourceId::Key);
  Level().GameVictory();
  ClaimChest(game);
  ClaimChest(game);
  // The chests are paid with the win.
  EXPECT_EQ(Owned(ResourceId::Key), keys + WinKeys() + 40);
}

}  // namespace
}  // namespace velmora

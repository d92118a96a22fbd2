#include "drive/lobby.h"
#include "drive/streaks.h"
#include "engine/data/preferences.h"
#include "journeys/level_journey.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "storage/records/activities/streak_records.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr auto kBoxWindow = "CommonGetRewardBox";
constexpr auto kVictoryStrip = "UIGameVictory/Root/LevelRushPoint/LevelRushPreview";
constexpr auto kGiveUp = "UIRevive/GroupButton/ButtonClose";

ActivityLevelRushManager& Rush() { return ActivityLevelRushManager::Instance(); }
StorageLevelRushActivity& Record() { return *Rush().LevelRushStorange(); }

// In the lobby with the rush open, the gift packs that would stand before it bought, standing on `progress`.
void OpenTheRushOn(Driver& game, int progress) {
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  OpenLevelRush(game);
  for (ActivityThreeGiftPackManager* packs :
       {&ActivityThreeGiftPackManager::ThreeGiftPack(), &ActivityThreeGiftPackManager::ThreeGiftPackBee()}) {
    packs->StorageThreeGiftPack().SetIsBuy(true);
  }
  Record().SetCurProgress(progress);
  Record().SetPopupTimeStampMs(static_cast<uint64_t>(Clock::UnixMilliseconds()));
}

class LevelRushJourney : public LevelJourney {
 protected:
  // In the lobby with the rush open and its window seen, standing on `progress`.
  void EnterRushing(int progress) {
    OpenTheRushOn(game, progress);
    PassOtherPopups();
  }

  void ClaimBox() {
    game.WaitFor(std::string(kBoxWindow) + "/Root/ButtonGroup/GetButton");
    game.Wait(2.5);
    Tap(std::string(kBoxWindow) + "/Root/ButtonGroup/GetButton");
    game.WaitForGone(kBoxWindow);
  }

  static int Coins() { return Owned(ResourceId::Coin); }
  static int BoxCoins(int step) {
    int coins = 0;
    for (const ResData& reward : Rush().GetRewards(Rush().GetLevelRushData(step)->RewardBoxId)) {
      if (reward.id == ResourceId::Coin) coins += reward.count;
    }
    return coins;
  }
};

TEST_F(LevelRushJourney, ANormalWinMovesTheStripAndItsBoxOpensInTheVictoryWindowOnce) {
  EnterRushing(4);
  EnterLevel(game, kPlainLevel);
  SolveLevel(game);
  game.WaitFor(kVictoryStrip);
  // The bar from step 4 fills, step 5 is reached and its box opens by itself over the victory window.
  const int coins = Coins();
  ClaimBox();
  EXPECT_EQ(Rush().CurProgress(), 5);
  EXPECT_TRUE(Rush().IsRewardBox(5));
  EXPECT_EQ(Coins(), coins + BoxCoins(5));
  Tap("UIGameVictory/ContinueButton");
  WaitForHome();
  PassOtherPopups();
  EXPECT_FALSE(game.Sees(kBoxWindow)) << "paid once";
  EXPECT_EQ(Rush().CurProgress(), 5);

  EnterLevel(game, kPlainLevel);
  SolveLevel(game);
  game.WaitFor(kVictoryStrip);
  game.Wait(2);
  EXPECT_EQ(Rush().CurProgress(), 6) << "the paid box lets the climb go on";
}

// A collect-room win shows its keys' page and then its coins' page: the track moves one step for the win, as the
// coins come up, and not again.
TEST_F(LevelRushJourney, ACollectRoomWinMovesTheTrackOneStep) {
  EnterRushing(2);
  EnterLevel(game, kPlainLevel);
  Level().levelEnum = LevelEnum::ActivityCollect;
  SolveLevel(game);
  game.WaitFor("UIGameVictory/FirstGroup");
  game.Wait(3);
  Tap("UIGameVictory/FirstGroup/ContinueButton");
  game.WaitFor("UIGameVictory/FirstGroup/LevelRushPoint/LevelRushPreview");
  game.Wait(2);
  EXPECT_EQ(Rush().CurProgress(), 3);
  Tap("UIGameVictory/FirstGroup/ContinueButton");
  WaitForHome();
  EXPECT_EQ(Rush().CurProgress(), 3);
}

TEST_F(LevelRushJourney, ABoxDueAtHomeOpensFromItsWindowOnce) {
  EnterRushing(5);
  const int coins = Coins();
  Rush().OpenMainUI(false);
  ClaimBox();
  game.WaitFor("UIPopupLevelRushMain/Root/PlayButton");
  EXPECT_EQ(Coins(), coins + BoxCoins(5));
  game.Wait(2);
  EXPECT_FALSE(game.Sees(kBoxWindow)) << "the step's own opening pays nothing more";
  EXPECT_EQ(Coins(), coins + BoxCoins(5));
}

// Left open while the rush ends, its window says so and offers no level, until the next run.
TEST_F(LevelRushJourney, ItsWindowLeftOpenPastItsEndSaysSoAndOffersNoLevel) {
  constexpr auto kPlay = "UIPopupLevelRushMain/Root/PlayButton";
  EnterRushing(2);
  TapSideEntry(game, "ButtonLevelRush");
  game.WaitFor(kPlay, Driver::kPatience);
  game.Skip(static_cast<double>(Rush().GetActivityLeftTime()) / 1000 + 5);
  game.Wait(2);
  EXPECT_EQ(game.TextOf("UIPopupLevelRushMain/Root/TimeGroup/Text"), "Ended");
  EXPECT_FALSE(game.CanTap(kPlay));

  // The next run takes it away, whether the clock comes to it by the end or leaps past it.
  constexpr double kDay = 86400;
  game.Skip(3 * kDay);
  game.Wait(2);
  ASSERT_GT(Rush().GetActivityLeftTime(), 0);
  EXPECT_FALSE(game.Sees("UIPopupLevelRushMain"));
  PassOtherPopups();
  TapSideEntry(game, "ButtonLevelRush");
  game.WaitFor(kPlay, Driver::kPatience);
  game.Skip(7 * kDay);
  game.Wait(2);
  ASSERT_GT(Rush().GetActivityLeftTime(), 0);
  EXPECT_FALSE(game.Sees("UIPopupLevelRushMain"));
}

TEST_F(LevelRushJourney, AFailureAndAQuitPutTheTrackBackToTheStart) {
  EnterRushing(3);
  EnterLevel(game, kPlainLevel);
  LoseLevel(game);
  Tap(kGiveUp);
  game.WaitFor("UIGameFailed/Root/WindowsGroup/LevelRushPoint/LevelRushPreview");
  Tap("UIGameFailed/ExitButton");
  WaitForHome();
  EXPECT_EQ(Rush().CurProgress(), 0);

  Record().SetCurProgress(3);
  EnterLevel(game, kPlainLevel);
  Tap("StopButton");
  Tap("ButtonHome");
  Tap("UIGameFailed/ExitButton");
  WaitForHome();
  PassOtherPopups();
  game.WaitUntil("the entrance's refresh", [] { return Rush().CurProgress() == 0; });
}

// The parameter is how long the game lives on after the win has been saved.
using LevelRushKill = KilledGame;

// A level won onto the step of a box, and the game killed once the win is saved, before the victory window shows the
// strip: the step is kept with the win, and the box it reaches is due at the next start.
TEST_P(LevelRushKill, AWinSavedBeforeItsWindowKeepsItsStepAndTheBoxItReaches) {
  const int before = PlayAndKill([](Driver& game) {
    OpenTheRushOn(game, 4);
    PassPopups(game);
    const int coins = Coins();
    constexpr int kPlainLevel = 12;
    EnterLevel(game, kPlainLevel);
    SolveLevel(game);
    // The save that the game makes within a second of the win; the clock, moved on to the rush, goes on from there.
    StorageManager::Instance().SaveToLocal();
    Preferences::SaveNow();
    game.NoteTheTime();
    return coins;
  });
  ASSERT_GE(before, 0);

  Driver game;
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  // Once the server has listed the rush again.
  game.WaitUntil("the level rush", [] { return Rush().IsEnable(); });
  ASSERT_GT(Coins(), before) << "the win was kept";
  EXPECT_EQ(Rush().CurProgress(), 5) << "and its step with it";
  EXPECT_TRUE(Rush().IsExistBoxNeedReward()) << "the box it reached is due";
}

INSTANTIATE_TEST_SUITE_P(Moments, LevelRushKill, testing::Values(0.0));

}  // namespace
}  // namespace velmora

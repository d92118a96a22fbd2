#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/scenes/scene_fsm.h"
#include "drive/screw_play.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/ui_home_main_controller.h"
#include "journeys/newcomer.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "storage/records/storage_screw_match.h"
#include "ui/windows/ui_manager.h"

// A newcomer's first week, by taps alone: the tile game's first levels, then each game as it opens, the activities
// that the server schedules, the shops, through restarts and a change of language, on the server's clock.
namespace velmora {
namespace {

constexpr auto kScrewPlay = "SMMainGroup/BottomGroup/PlayButton";
constexpr auto kScrewFail = "UIGameFail/Root/Buttons/";

int ScrewCoins() { return UserData::Instance().GetRes(ResourceId::SMCoin); }
int ScrewLevelsPassed() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(); }

class FirstWeek : public Newcomer {
 protected:
  // From the tile home to the screw home by its tab.
  void GoToTheScrewHome() {
    Game().WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
    Game().Tap(LobbyPaths::kScrewTab, Driver::kPatience);
    Game().WaitUntil("the screw home", [&] {
      if (FollowGuide(Game())) return false;
      return !AnswerScrewHome() && Game().CanTap(kScrewPlay);
    });
  }

  // A window may spring up as the finger comes down: the tap is then tried again.
  void TapUnlessCovered(std::string_view path) {
    try {
      Game().Tap(path, 1);
    } catch (const DriveError&) {
    }
  }

  void GoToTheTileHome() {
    Game().WaitUntil("the tile home", [&] {
      CloseWindowsBut(Game());
      if (Game().CanTap(LobbyPaths::kTileTab)) TapUnlessCovered(LobbyPaths::kTileTab);
      return Game().CanTap("MainGroup/Play");
    });
    PassPopups(Game());
  }

  // The screw home's windows: the day's gift is claimed, and what it gives taken; the rest are closed.
  bool AnswerScrewHome() {
    constexpr auto kClaimTheDay = "UIPopupDailySign/Root/ButtonGroup/ButtonClaim";
    if (Game().CanTap(kClaimTheDay)) {
      Game().Tap(kClaimTheDay);
      return true;
    }
    const auto& windows = UIManager::Instance().Windows();
    const bool popped = std::ranges::any_of(windows, [](const Ref<UIWindow>& window) {
      return window->OwnNode().ActiveInHierarchy() && !window->WindowName().ends_with("UIHomeMain") &&
             !window->WindowName().ends_with("UIGuidePortrait");
    });
    if (popped) CloseWindowsBut(Game());
    return popped;
  }

  // Into the next screw level: from the screw home by its Play, or straight on from the last level's victory.
  int EnterTheNextScrewLevel() {
    const int level = ScrewLevelsPassed() + 1;
    Game().WaitUntil("screw level " + std::to_string(level), [&] {
      if (PlayingScrewLevel() == level) return true;
      if (!AnswerScrewHome() && Game().CanTap(kScrewPlay)) TapUnlessCovered(kScrewPlay);
      return false;
    });
    PastScrewNotices(Game());
    return level;
  }

  // The next screw level, won by the solver's moves.
  void WinAScrewLevel() {
    const int level = EnterTheNextScrewLevel();
    const ScrewReplay play = WinScrewLevel(Game(), level);
    ASSERT_TRUE(play.won) << "screw level " << level << ": " << play.failure;
    Game().Tap(Game().WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
    EXPECT_EQ(ScrewLevelsPassed(), level);
  }

  // Plays the next levels to lose one, the first that a player can lose, and revives it for the coins that the window
  // asks. The early levels leave a box for every screw: they are won on the way.
  void LoseAndReviveAScrewLevel() {
    constexpr int kMostLevels = 6;
    for (int tries = 0;; ++tries) {
      ASSERT_LT(tries, kMostLevels) << "no screw level to lose";
      const int level = EnterTheNextScrewLevel();
      if (LoseScrewLevel(Game())) break;
      Game().Tap(Game().WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
      EXPECT_EQ(ScrewLevelsPassed(), level);
    }
    Shot("screw-lost");
    const int coins = ScrewCoins();
    const int price = std::stoi(Game().TextOf(std::string(kScrewFail) + "UIBtn_KeepPlay/Price"));
    EXPECT_GT(price, 0);
    Game().Tap(std::string(kScrewFail) + "UIBtn_KeepPlay");
    Game().WaitForGone("UIGameFail");
    EXPECT_EQ(ScrewCoins(), coins - price);
    Game().WaitUntil("the board to go on", [] {
      return ScrewScripts::ScrewMatchGameManager::Instance()->InGameData()->CurGameState() ==
             ScrewScripts::EGameState::InGame;
    });
    EXPECT_EQ(ScrewScripts::ScrewMatchGameManager::Instance()->InGameData()->reviveCount, 1);
  }
};

TEST_P(FirstWeek, FromTheTermsThroughEveryGameAndActivity) {
  if (!Start("first", [&] {
        Game().Launch();
        Game().Tap("PrivacyPolicy/AgreeButton", 60);
        Game().WaitUntil(
            "the first level",
            [&] {
              if (FollowGuide(Game())) return false;
              if (Game().CanTap("SureSelectButton/SureSelectButton")) ConfirmStyle(Game());
              return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game;
            },
            60);
        WaitForBoard(Game());
        PlayLevel(Game());
        GoHomeAfterVictory(Game());
        _level = 2;
        PlayLevelsUpTo(8, [&](int level) {
          if (level == 8) LoseAndRevive(/*isLesson=*/true);
        });
        Quit();
      }))
    return;

  if (!Start("second", [&] {
        Relaunch();
        PlayLevelsUpTo(12, {}, [&](int level) {
          if (level == 12) DoubleTheWinByAVideo();
        });
        BuyCoins();
        GoToTheScrewHome();
        Shot("screw-home");
        WinAScrewLevel();
        LoseAndReviveAScrewLevel();
        Shot("screw-revived");
        // The same taps that filled the spare holes clear the board once the revive has added two.
        const int revived = PlayingScrewLevel();
        EXPECT_FALSE(LoseScrewLevel(Game()));
        Game().Tap(Game().WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
        EXPECT_EQ(ScrewLevelsPassed(), revived);
        EnterTheNextScrewLevel();
        LeaveScrewLevelForHome(Game());
        Game().WaitUntil("the screw home", [] { return SceneFsm::Instance().IsInHome(); });
        GoToTheTileHome();
        Quit();
      }))
    return;

  Start("last", [&] {
    Relaunch();
    Shot("end");
  });
}

INSTANTIATE_TEST_SUITE_P(, FirstWeek, testing::Values(Network{"WithTheServer", false}, Network{"Offline", true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace velmora

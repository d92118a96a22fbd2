#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/scenes/scene_fsm.h"
#include "drive/asmr_play.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/tile_play.h"
#include "game/tile/screens/base/level_screens.h"
#include "home/lobby/lobby_paths.h"
#include "journeys/week_steps.h"
#include "modes/asmr/model/asmr_model.h"

// The care game of the second week: the friends that the tile levels have opened are cared for, one after another,
// until the next one waits for more tile levels. Its grey button tells so, and the window it opens leads to the next
// tile level.
namespace velmora {
namespace {

constexpr auto kModes = "FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays";
constexpr auto kLobby = "UICreature/Root/Content/Creature/";
constexpr auto kUnlock = "UIPopupUnlock";

class FirstWeekCare : public WeekSteps {
 protected:
  // The home's popups on the way, closed: the sand treasure of the week pops up with its lessons, which are followed
  // first.
  void ToTheTileHome() {
    constexpr auto kLessons = "SandyTreasureMain/Root/e_GuidePar";
    constexpr auto kLesson = "SandyTreasureMain/Root/e_GuidePar/e_GuideBtn";
    Game().WaitUntil("the tile home", [&] {
      if (Game().Sees(kLessons) || Game().Sees(kLesson)) {
        if (Game().CanTap(kLesson)) Game().Tap(kLesson);
        return false;
      }
      if (Game().CanTap(LobbyPaths::kAsmr) && Game().CanTap("MainGroup/Play")) return true;
      // A lesson may still be sliding in over its window's close button: the tap is tried again.
      try {
        CloseWindowsBut(Game());
      } catch (const DriveError&) {
      }
      return false;
    });
  }

  void OpenTheCareLobby() {
    ToTheTileHome();
    Game().Tap(LobbyPaths::kAsmr);
    Game().WaitUntil("the care lobby", [&] {
      return Game().CanTap(std::string(kLobby) + "Button/Text") || Game().CanTap(std::string(kLobby) + "ButtonGray");
    });
  }

  // The friend whose level the lobby offers, cared for by taps; its first rewards are paid as it ends.
  void CareForTheNextFriend() {
    ASMR::Model& care = ASMR::Model::Instance();
    const int id = care.GetCurrentUnlockLevelId();
    const auto row = care.GetLevelConfig(id);
    ASSERT_TRUE(row) << "care level " << id;
    Game().Tap(std::string(kLobby) + "Button/Text");
    PlayAsmrLevelHome(Game());
    Game().WaitUntil("the home", [] { return SceneFsm::Instance().IsInHome(); });
    EXPECT_GT(ASMR::Model::ClaimedCount(care.FindLevelStorage(id)), 0) << "care level " << id;
    for (const ASMR::LevelReward& reward : care.RewardsOfClaim(*row, nullptr))
      _ledger.BookRewardIds({reward.itemId}, {reward.itemCount}, fmt::format("care level {}", id));
  }
};

TEST_P(FirstWeekCare, TheFriendsUpToTheOneThatWaitsForTileLevels) {
  ASSERT_TRUE(GoOnFrom(kModes)) << "this goes on from " << kModes << ", which ctest runs first";
  Start("care", [&] {
    Relaunch();
    ToTheTileHome();
    const int nextTileLevel = LevelScreens::PassedLevelCount() + 1;
    OpenTheCareLobby();
    // A path may skip ancestors: "Creature/Button" also names the button of the friend's node, which is tapped there.
    for (int friends = 0; !Game().CanTap(std::string(kLobby) + "ButtonGray"); ++friends) {
      ASSERT_LT(friends, 6) << "care levels before one waits for tile levels";
      CareForTheNextFriend();
      OpenTheCareLobby();
    }
    const ASMR::Model& care = ASMR::Model::Instance();
    const auto locked = care.GetLevelConfig(care.GetCurrentUnlockLevelId() + 1);
    ASSERT_TRUE(locked);
    EXPECT_GT(locked->UnlockLevelID, LevelScreens::PassedLevelCount()) << "the grey button's friend is locked";
    Shot("care-locked");
    Game().Tap(std::string(kLobby) + "ButtonGray");
    Game().WaitFor(std::string(kUnlock) + "/Root/WindowsGroup/ButtonStart", Driver::kPatience);
    Shot("care-unlock");
    // Its Play goes straight into the next tile level, which is won.
    Game().Tap(Game().WaitFor(std::string(kUnlock) + "/Root/WindowsGroup/ButtonStart"));
    WaitForBoard(Game());
    EXPECT_EQ(Number(Game().TextOf("LevelInfoText")), nextTileLevel);
    PlayLevel(Game());
    GoHomeAfterVictory(Game(), [&] { BookWinnings(nextTileLevel); });
    EXPECT_EQ(LevelScreens::PassedLevelCount(), nextTileLevel);
    ToTheTileHome();
    CheckTheWeek("after the care game's friends");
    Quit();
  });
}

// Offline the care levels' content cannot be fetched.
INSTANTIATE_TEST_SUITE_P(, FirstWeekCare, testing::Values(Network{"WithTheServer", false}), NetworkName);

}  // namespace
}  // namespace velmora

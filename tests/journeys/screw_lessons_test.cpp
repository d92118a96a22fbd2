#include <gtest/gtest.h>

#include <sstream>

#include "drive/driver.h"
#include "drive/screw_play.h"
#include "drive/script.h"
#include "economy/wallet/user_data.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

using ScrewScripts::EGameState;
using ScrewScripts::ScrewMatchGameManager;

struct Lesson {
  int level;
  // The window that teaches it as the level starts.
  const char* notice;
};

class ScrewLesson : public EngineTest, public testing::WithParamInterface<Lesson> {
 protected:
  static EGameState State() { return ScrewMatchGameManager::Instance()->InGameData()->CurGameState(); }
  void Run(std::string_view line) {
    std::ostringstream out;
    RunCommand(game, line, out);
  }

  Driver game;
};

// A newcomer reaches the level from the screw home, sees what it teaches, loses it, pays for the revive, and plays on.
TEST_P(ScrewLesson, IsLostFirstAndPlaysOnAfterItsRevive) {
  const auto [level, notice] = GetParam();
  game.EnterLobby();
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(level - 1);
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  game.WaitUntil("the level", [&] { return PlayingScrewLevel() == level; });
  game.WaitFor(notice);

  Run("lose");
  ASSERT_EQ(State(), EGameState::Fail);
  const int coins = UserData::Instance().GetRes(ResourceId::SMCoin);
  game.Tap(game.WaitFor("UIGameFail/Root/Buttons/UIBtn_KeepPlay"));
  game.WaitUntil("the revive", [] { return State() != EGameState::Fail; });
  game.WaitForGone("UIGameFail");
  EXPECT_LT(UserData::Instance().GetRes(ResourceId::SMCoin), coins) << "the revive is paid";
  EXPECT_EQ(State(), EGameState::InGame);

  for (int move = 0; move < 3 && State() == EGameState::InGame; ++move)
    EXPECT_NE(TakeAScrew(game), 0) << "no screw could be taken after the revive";
  EXPECT_NE(State(), EGameState::Fail) << "it failed again at once";
  EXPECT_EQ(PlayingScrewLevel(), level);
}

// Levels 4 and 5, which bring the hole booster and the rope, cannot be lost: their boxes take every screw in reach
// before the spare holes fill.
INSTANTIATE_TEST_SUITE_P(, ScrewLesson,
                         testing::Values(Lesson{7, "UIPopItemUnlock"}, Lesson{9, "UIUnlocked"},
                                         Lesson{10, "UIPopItemUnlock"}, Lesson{12, "UIUnlocked"},
                                         Lesson{15, "UIUnlocked"}, Lesson{18, "UIUnlocked"}, Lesson{21, "UIUnlocked"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace velmora

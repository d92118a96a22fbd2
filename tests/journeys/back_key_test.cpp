#include <gtest/gtest.h>

#include "drive/driver.h"
#include "drive/tile_play.h"
#include "engine/tweens/tween.h"
#include "game/tile/board/m3_game_manager.h"
#include "support/engine_test.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

using BackKey = EngineTest;

// In the lobby the key asks whether to leave the game, and a second press takes the question back.
TEST_F(BackKey, InTheLobbyAsksWhetherToQuit) {
  Driver game;
  game.EnterLobby();
  game.Back();
  game.WaitFor("UIPopupNotice/MiddleGroup/TextHint");
  EXPECT_EQ(game.TextOf("UIPopupNotice/MiddleGroup/TextHint"), Localized("UI_quit_game_tips_text"));
  game.Back();
  game.WaitForGone("UIPopupNotice");
  EXPECT_TRUE(game.Sees("MainGroup/Play"));

  // A window on top takes the key first, and closes as its close button would.
  game.Tap("ButtonSetPar/ButtonSet", Driver::kPatience);
  game.WaitFor("UIPopupSet");
  game.Back();
  game.WaitForGone("UIPopupSet");
  EXPECT_FALSE(game.Sees("UIPopupNotice"));
}

// A question answered just as the scene changes, which stops every tween, still goes, rather than staying faded out
// over the screen and taking every tap.
TEST_F(BackKey, AQuestionAnsweredAsTheSceneChangesStillGoes) {
  Driver game;
  game.EnterLobby();
  game.Back();
  game.WaitFor("UIPopupNotice/Root/ButtonGroup/ButtonReturn");
  game.Wait(1);
  game.Tap("UIPopupNotice/Root/ButtonGroup/ButtonReturn");
  Tweens::KillAll();
  game.WaitForGone("UIPopupNotice", 2);
  game.Tap("MainGroup/Play");
}

// In a level the key pauses, and the next press goes on with the level.
TEST_F(BackKey, InALevelPausesAndGoesOn) {
  Driver game;
  game.EnterLobby();
  EnterLevel(game, 1);
  WaitForBoard(game);
  for (int round = 0; round < 2; ++round) {
    game.Back();
    game.WaitFor("UIPopupPause/ButtonContinue");
    game.Back();
    game.WaitForGone("UIPopupPause");
    game.WaitUntil("the level to go on", [] { return M3GameManager::Instance().AcceptsTaps(); }, 5);
  }
}

}  // namespace
}  // namespace velmora

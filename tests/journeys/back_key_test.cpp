#include <gtest/gtest.h>

#include <fmt/format.h>

#include "drive/asmr_play.h"
#include "drive/decorating.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/screw_play.h"
#include "drive/shopping.h"
#include "drive/tile_play.h"
#include "drive/tm_lobby.h"
#include "economy/wallet/user_data.h"
#include "engine/tweens/tween.h"
#include "game/tile/board/m3_game_manager.h"
#include "home/lobby/lobby_paths.h"
#include "home/rooms/room_manager.h"
#include "modes/asmr/screens/ui_creature_controller.h"
#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/configs/screw_rows.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "shop/core/shop_model.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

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

// In the room view the key steps back as the view's own buttons do: a piece's style panel closes first, then the view
// goes back to the home; only there does it ask whether to leave the game.
TEST_F(BackKey, InTheRoomViewClosesTheStylePanelAndThenGoesHome) {
  Driver game;
  game.EnterLobby();
  UserData::Instance().SetRes(ResourceId::Key, 1, {});
  Furnish(kLivingRoom, /*leftOver=*/10);
  Revisit(game, kLivingRoom);
  OpenRoomView(game);
  const int piece = RoomManager::Instance().GetCurRoomNodeId();
  TapBubble(game, piece);
  game.Back();
  game.WaitFor(fmt::format("FurniturePointButton_{}", piece));
  EXPECT_FALSE(game.Sees("FullScreenClose"));
  EXPECT_FALSE(game.Sees("UIPopupNotice"));
  EXPECT_EQ(RoomManager::Instance().CurrentInRoom()->Data().GetNodeSelectedItemId(piece), "") << "put back as it was";

  game.Wait(1);
  game.Back();
  game.WaitUntil("the home", [&] { return game.CanTap("MainGroup/Play"); });
  EXPECT_FALSE(game.Sees("UIPopupNotice"));
  game.Back();
  game.WaitFor("UIPopupNotice/MiddleGroup/TextHint");
}

// A level begun from the room view, by the play button of the window that says the keys fall short, pauses at the first
// press: the home that waits behind the level, still in its room view, does not take the key.
TEST_F(BackKey, InALevelBegunFromTheRoomViewPausesAtOnce) {
  Driver game;
  game.EnterLobby();
  UserData::Instance().SetRes(ResourceId::Key, 0, {});
  Furnish(kLivingRoom, /*leftOver=*/10);
  Revisit(game, kLivingRoom);
  OpenRoomView(game);
  TapBubble(game, RoomManager::Instance().GetCurRoomNodeId());
  game.Tap("SureSelectButton/SureSelectButton");
  game.Tap("UIPopupNoMoney/ButtonStart", Driver::kPatience);
  WaitForBoard(game);
  game.Back();
  game.WaitFor("UIPopupPause/ButtonContinue", 3);
}

// On the care game's list of more friends the key turns back to the care lobby's first page; from there it closes the
// lobby.
TEST_F(BackKey, OnTheCareListGoesBackToTheCareLobby) {
  Driver game;
  game.EnterLobby();
  SetAsmrProgress(/*played=*/1, /*finished=*/1);
  game.Wait(1.5);
  game.Tap(LobbyPaths::kAsmr, Driver::kPatience);
  game.Tap("UICreature/RightButton", Driver::kPatience);
  game.WaitUntil("the list", [] {
    const auto lobby = UIManager::Instance().GetUIWindow<ASMR::UICreatureController>();
    return lobby && lobby->Page() == 1;
  });
  game.Wait(0.5);
  game.Back();
  game.Wait(0.5);
  const auto lobby =
      UIManager::Instance().GetOpenedWindowByPath<ASMR::UICreatureController>(UINameConst::UIASMRUICreature);
  ASSERT_TRUE(lobby) << "the care lobby stays";
  EXPECT_EQ(lobby->Page(), 0);
  EXPECT_TRUE(game.Sees("UICreature/RightButton"));
  game.Back();
  game.WaitForGone("UICreature");
  EXPECT_TRUE(game.Sees("MainGroup/Play"));
}

// The simulated purchase sheet takes the key as the phone's own sheet does: as a cancel, which buys nothing.
TEST_F(BackKey, OnThePurchaseSheetCancelsThePurchase) {
  Driver game;
  game.EnterLobby();
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  OpenShop(game);
  TapBuyFirstCoins(game);
  game.WaitFor("SimulatedPurchase/ButtonCancel");
  game.Wait(0.5);
  game.Back();
  game.WaitForGone("SimulatedPurchase");
  game.Wait(1);
  EXPECT_FALSE(ShopModel::Instance().IsPaying());
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins);
  EXPECT_TRUE(game.Sees("UIShopMain")) << "the sheet alone goes";
}

// While rewards fly to their bars, their window stepped aside, the key asks nothing: no question to leave the game
// comes up behind the window's back, the window comes back, and the next press closes it.
void ExpectTheKeyWaitsForTheFlight(Driver& game, std::string_view window) {
  int pressed = 0;
  for (double waited = 0; waited < Driver::kPatience && !(pressed > 0 && game.Sees(window)); waited += 0.25) {
    if (!UIRoot::Instance().EnableEventSystem()) {
      game.Back();
      ++pressed;
    }
    game.Wait(0.25);
    ASSERT_FALSE(game.Sees("UIPopupNotice")) << "the key asked to leave the game as the rewards flew";
  }
  EXPECT_GT(pressed, 0) << "the key was pressed as the rewards flew";
  game.WaitUntil("the window at rest", [&] { return !UIRoot::Instance().IsInputDisable() && game.Sees(window); });
  game.Wait(1);
  game.Back();
  game.WaitForGone(window);
  EXPECT_FALSE(game.Sees("UIPopupNotice"));
}

TEST_F(BackKey, WaitsWhileTheSignInsRewardFliesAndThenClosesIt) {
  Driver game;
  game.EnterLobby();
  ComeHomeToTheSignIn(game);
  game.Tap("UIPopupDailySign/ButtonGroup/ButtonClaim");
  game.WaitUntil("the reward", [&] { return game.CanTap("CommonGetReward/Button"); });
  game.Back();
  ExpectTheKeyWaitsForTheFlight(game, "UIPopupDailySign");
}

TEST_F(BackKey, WaitsWhileAPurchaseFliesAndThenClosesTheShop) {
  Driver game;
  game.EnterLobby();
  OpenShop(game);
  TapBuyFirstCoins(game);
  game.Tap("SimulatedPurchase/ButtonPay", Driver::kPatience);
  game.Tap("CommonGetReward/Button", Driver::kPatience);
  ExpectTheKeyWaitsForTheFlight(game, "UIShopMain");
}

// In a 3D level the key pauses, and the clock stands until the next press goes on with the level.
TEST_F(BackKey, InA3DLevelPausesAndTheClockStands) {
  Driver game;
  game.EnterLobby();
  TMatchLobby::Enter(game, 5);
  TMatchLobby::StartALevel(game);
  game.WaitUntil("the level in play", [] { return TMatchLobby::InLevelPlay(); });
  game.Wait(1);
  game.Back();
  game.WaitFor("UISuspend/RT/BtClose");
  const float left = RcSystem::LevelCtl->LevelData().LastTimes;
  game.Wait(2);
  EXPECT_EQ(RcSystem::LevelCtl->LevelData().LastTimes, left) << "the clock stands in the pause";
  game.Back();
  game.WaitForGone("UISuspend");
  game.Wait(2);
  EXPECT_LT(RcSystem::LevelCtl->LevelData().LastTimes, left) << "the clock runs again";
}

// From the screw home's Play into that screw level.
void EnterScrewLevel(Driver& game, int level) {
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(level - 1);
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  game.WaitUntil("screw level " + std::to_string(level), [&] { return PlayingScrewLevel() == level; });
}

// The first level that introduces an obstacle with its notice: chains come without one.
int FirstObstacleLevel() {
  ScrewScripts::ConfigMgr* configs = ScrewScripts::GameGlobal::ConfigMgr();
  for (const auto& row : *configs->GetKeptTables<ScrewScripts::TableLevelConfig>()) {
    if (row->Level_teach != 1 || row->AdditionalPlayId <= 0) continue;
    const auto play = configs->GetConfig<ScrewScripts::TableAdditionPlayConfig>(row->AdditionalPlayId, false);
    if (play && play->AdditionPlayType != static_cast<int>(ScrewScripts::EAdditionalPlayType::ChainLink))
      return row->id;
  }
  return 0;
}

// The screw level's windows answer the key as their way on does: the new booster's notice is claimed and the win goes
// on to the next level. The level itself pauses.
TEST_F(BackKey, InTheScrewLevelsWindowsGoesOnAsTheirButtons) {
  Driver game;
  game.EnterLobby();
  // Level 4 brings the drill.
  const int drills = UserData::Instance().GetRes(ResourceId::AddEmptyHole);
  EnterScrewLevel(game, 4);
  constexpr auto kBooster = "UIPopItemUnlock/Root/BGGroup/UIBtn_Get";
  game.WaitUntil("the new booster", [&] { return game.CanTap(kBooster); });
  game.Back();
  game.WaitUntil("the drills given", [&] { return UserData::Instance().GetRes(ResourceId::AddEmptyHole) > drills; });
  PastScrewNotices(game);

  game.Back();
  game.WaitFor("UIQuitGame/Root/UIBtn_Close");
  game.Back();
  game.WaitForGone("UIQuitGame");

  const ScrewReplay play = WinScrewLevel(game, 4);
  ASSERT_TRUE(play.won) << play.failure;
  game.WaitUntil("the win", [&] { return game.CanTap("UIGameVictory/Root/Buttons/UIBtn_Continue"); });
  game.Back();
  game.WaitUntil("the next level", [] { return PlayingScrewLevel() == 5; });
}

// The new obstacle's notice goes on into the level.
TEST_F(BackKey, OnTheScrewObstaclesNoticeGoesOnIntoTheLevel) {
  Driver game;
  game.EnterLobby();
  const int level = FirstObstacleLevel();
  ASSERT_GT(level, 0);
  EnterScrewLevel(game, level);
  constexpr auto kContinue = "UIUnlocked/Root/ButtonsGroup/UIBtn_Continue";
  game.WaitUntil("the new obstacle", [&] {
    if (game.CanTap("UIPopItemUnlock/Root/BGGroup/UIBtn_Get")) game.Tap("UIPopItemUnlock/Root/BGGroup/UIBtn_Get");
    return game.CanTap(kContinue);
  });
  game.Back();
  game.WaitUntil("the notice to go", [&] { return !game.Sees(kContinue); }, 5);
  PastScrewNotices(game);
  EXPECT_EQ(PlayingScrewLevel(), level);
}

// The timed level's notice goes on into the level as its play button does, and the clock starts with the play.
TEST_F(BackKey, OnTheScrewTimedLevelsNoticeGoesOnIntoTheLevel) {
  Driver game;
  game.EnterLobby();
  EnterScrewLevel(game, 14);
  constexpr auto kPlay = "UITimedlevels/Root/ButtonsGroup/UIBtn_Play";
  game.WaitUntil("the timed level's notice", [&] { return game.CanTap(kPlay); });
  game.Back();
  game.WaitUntil("the notice to go", [&] { return !game.Sees(kPlay); }, 5);
  PastScrewNotices(game);
  EXPECT_EQ(PlayingScrewLevel(), 14);
}

// The screw loss is given up, as its give-up button does.
TEST_F(BackKey, OnTheScrewLossGivesUp) {
  Driver game;
  game.EnterLobby();
  EnterScrewLevel(game, 40);
  PastScrewNotices(game);
  ASSERT_TRUE(LoseScrewLevel(game));
  game.WaitUntil("the loss", [&] { return game.CanTap("UIGameFail/Root/Buttons/UIBtn_GiveUp"); });
  // Giving up shows what the level gathered once more, then the settlement.
  game.WaitUntil("the settlement", [&] {
    if (game.CanTap("UIGameFail/Root/Buttons/UIBtn_GiveUp")) game.Back();
    return game.Sees("UISettlementInterrupt/Root/UIBtn_Close");
  });
}

}  // namespace
}  // namespace velmora

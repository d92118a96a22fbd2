#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/scenes/scene_fsm.h"
#include "drive/asmr_play.h"
#include "drive/driver.h"
#include "drive/monkey.h"
#include "drive/node_search.h"
#include "engine/animation/figure.h"
#include "engine/canvas/text.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/screens/ui_creature_controller.h"
#include "modes/asmr/screens/ui_game_success_controller.h"
#include "modes/asmr/screens/ui_loading.h"
#include "platform/device.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "support/open_windows.h"
#include "ui/audio/haptics.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using namespace ASMR;

StorageASMR& Profile() { return StorageManager::GetStorage<StorageM3Game>()->Asmr(); }

class AsmrScreens : public OwnDataTest {
 protected:
  AsmrScreens() { game.EnterLobby(); }

  void OpenLobby() {
    UIManager::Instance().OpenWindow(UINameConst::UIASMRUICreature);
    game.Wait(1);
  }
  std::string GirlSkin() {
    return game.Find("UICreature")
        ->Find("Root/Content/Creature/SkeletonGraphic (Girl_ASMR)")
        ->Get<AsmrGril>()
        ->ShownSkin();
  }
  static void Reach(Driver& game, StatusType scene) {
    game.WaitUntil(EnumName(scene), [scene] { return SceneFsm::Instance().GetCurrSceneType() == scene; });
  }

  Driver game;
};

TEST_F(AsmrScreens, LeavingALevelAsksFirstAndWhatThePlayerReachedOutlastsAKill) {
  Model::Instance().EnterAsmrGame(1);
  game.WaitUntil("the bath", [] { return Model::Instance().RunningLevel() != nullptr; });
  ASSERT_TRUE(PlayRunningAsmrLevel(game, 60, 3).finished);
  EXPECT_EQ(game.TextOf("UILevel/Root/ScheduleBG/Title"), "40%");
  game.Tap("UILevel/CloseButton");
  game.WaitFor("UIPopupNotice");
  game.Tap("UIPopupNotice/ButtonReturn");
  game.WaitForGone("UIPopupNotice");
  EXPECT_TRUE(Model::Instance().RunningLevel());
  game.Wait(2);
  game.Launch();
  Reach(game, StatusType::Home);
  const LevelInfoPtr record = Model::Instance().FindLevelStorage(1);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->MaxComplete(), 40);
  EXPECT_FALSE(record->IsFinished());
}

// The ending plays by itself to the reward: the back key meanwhile offers no way out of a level that is done, from the
// room's zoom to its reward.
TEST_F(AsmrScreens, TheBackKeyDuringTheEndingLeavesItToPlayOnToTheReward) {
  Model::Instance().EnterAsmrGame(1);
  game.WaitUntil("the bath", [] { return Model::Instance().RunningLevel() != nullptr; });
  for (int frame = 0; frame < 6000 && !UIASMRFinishController::GetWindow(); ++frame) {
    if (AnswerCareStep(game).empty()) game.Step();
  }
  ASSERT_TRUE(UIASMRFinishController::GetWindow());
  bool pressed = false, pressedAfterZoom = false;
  for (int frame = 0; frame < 1200 && !UIGameSuccessController::GetWindow(); ++frame, game.Step()) {
    // Once as the zoom begins, and once after its window has gone while the room's last moves play.
    const bool zooming = static_cast<bool>(UIASMRFinishController::GetWindow());
    if (!pressed || (!zooming && !pressedAfterZoom)) {
      game.Back();
      pressed = true;
      pressedAfterZoom = !zooming;
    }
    ASSERT_FALSE(game.Sees("UIPopupNotice")) << "at frame " << frame << (zooming ? " of the zoom" : " after the zoom");
  }
  EXPECT_TRUE(pressedAfterZoom);
  EXPECT_TRUE(UIGameSuccessController::GetWindow());
  EXPECT_TRUE(Model::Instance().FindLevelStorage(1)->IsFinished());
}

// The cover belongs to the 3D mode's window manager, where the way home looks for it.
TEST_F(AsmrScreens, TheLoadingCoverOpensAmongThe3DWindowsAndClosingLiftsItOnlyWhenItIsOpen) {
  bool lifted = false;
  UILoading::Close([&] { lifted = true; });
  game.Wait(1);
  EXPECT_FALSE(lifted);
  ASSERT_TRUE(UIManagerForRcOnly::Instance().OpenWindow<UILoading>(UILoading::kPath));
  game.Wait(0.5);
  UILoading::Close([&] { lifted = true; });
  game.Wait(1);
  EXPECT_TRUE(lifted);
  EXPECT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<UILoading>());
}

TEST_F(AsmrScreens, TheVibrationSwitchShowsWhereTheDeviceCanVibrate) {
  for (const bool can : {true, false}) {
    // As a start on that device finds it.
    game.Phone().canVibrate = can;
    HapticsManager::Init();
    Model::Instance().EnterAsmrGame(1);
    game.WaitUntil("the bath", [] { return Model::Instance().RunningLevel() != nullptr; });
    game.Wait(1.5);
    EXPECT_EQ(game.CanTap("UILevel/VibratteOn"), can);
    if (can) {
      game.Tap("UILevel/VibratteOn");
      EXPECT_TRUE(game.CanTap("UILevel/VibratteOff"));
      EXPECT_TRUE(Profile().NotVibrate());
      game.Tap("UILevel/VibratteOff");
      EXPECT_FALSE(Profile().NotVibrate());
    }
    EXPECT_FALSE(game.Sees("UILevel/VibratteOff"));
    game.Tap("UILevel/CloseButton");
    game.WaitFor("UIPopupNotice");
    game.Tap("UIPopupNotice/ButtonNew", Driver::kPatience);
    Reach(game, StatusType::BackHome);
    game.Wait(1);
  }
}

TEST_F(AsmrScreens, TheListShowsLocksRewardsAndReminderAndFetchesALevelOrSaysWhyNot) {
  SetAsmrProgress(40, 6);
  Model::Instance().AddLevelStorage(7)->SetEntered(true);
  OpenLobby();
  game.Tap("UICreature/RightButton");
  game.Wait(1);
  // Level 7 follows the last creature and is built in; 8 must be fetched; 9 waits for 8. Each cell is titled with its
  // level's number.
  const auto cell = [&](int index) {
    return game.Find("UICreature")->Find("Root/Content/UIMain/Root/Scroll View/Viewport/Content")->ChildAt(index);
  };
  EXPECT_EQ(cell(0)->Find<Text>("Image/Title")->GetText(), "Friend 7");
  EXPECT_EQ(cell(12)->Find<Text>("Image/Title")->GetText(), "Friend 19");
  EXPECT_TRUE(cell(0)->Find("Button")->ActiveSelf());
  EXPECT_GT(Model::Instance().FindLevelStorage(7)->ExposureTime(), 0u);
  EXPECT_TRUE(cell(1)->Find("DownloadButton")->ActiveSelf());
  EXPECT_TRUE(cell(2)->Find("DecGroup")->ActiveSelf());
  EXPECT_FALSE(cell(2)->Find("Button")->ActiveSelf());
  EXPECT_TRUE(cell(12)->Find("BlackImage")->ActiveSelf());

  // Offline, the download says why it cannot start and offers it again.
  game.SetOnline(false);
  game.Tap(cell(1)->Find("DownloadButton"));
  game.WaitFor("UIPopupNotice/ButtonNew", Driver::kPatience);
  game.Wait(1);
  // The back key does not put the notice away before its answer has given the cell its button back.
  game.Back();
  game.Wait(1);
  EXPECT_TRUE(game.Sees("UIPopupNotice"));
  game.Tap("UIPopupNotice/ButtonNew", Driver::kPatience);
  game.WaitUntil("the download button", [&] { return cell(1)->Find("DownloadButton")->ActiveSelf(); });
  game.SetOnline(true);
  game.Tap(cell(1)->Find("DownloadButton"));
  game.WaitUntil("the download", [&] { return cell(1)->Find("Button")->ActiveSelf(); }, Driver::kPatience);
  EXPECT_FALSE(cell(1)->Find("DownloadButton")->ActiveSelf());
}

// With the six creatures cared for, the list's first level waits for its 25 tile levels, then opens, is played to its
// end and counts among the care levels finished.
TEST_F(AsmrScreens, TheLevelAfterTheCreaturesOpensAtItsTileLevelsAndIsPlayedToItsEnd) {
  const auto row = Model::Instance().GetLevelConfig(Model::CREATURE_LEVELS + 1);
  ASSERT_TRUE(row);
  SetAsmrProgress(row->UnlockLevelID - 1, Model::CREATURE_LEVELS);
  OpenLobby();
  EXPECT_FALSE(Model::Instance().FindLevelStorage(row->Id));
  game.Tap("UICreature/CloseButton");
  game.WaitForGone("UICreature");
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(row->UnlockLevelID);
  OpenLobby();
  ASSERT_TRUE(Model::Instance().FindLevelStorage(row->Id));
  game.Tap("UICreature/RightButton");
  game.Wait(1);
  const Ref<Node> cell =
      game.Find("UICreature")->Find("Root/Content/UIMain/Root/Scroll View/Viewport/Content")->ChildAt(0);
  game.Tap(cell->Find("Button"), Driver::kPatience);
  game.WaitUntil("the level", [] { return Model::Instance().RunningLevel() != nullptr; });
  EXPECT_EQ(Model::Instance().RunningLevel()->LevelContext().LevelConfig().Id, row->Id);
  PlayAsmrLevelHome(game);
  EXPECT_TRUE(Model::Instance().FindLevelStorage(row->Id)->IsFinished());
  EXPECT_EQ(CareLevelsFinished(), Model::CREATURE_LEVELS + 1);
}

// The lobby's quick play enters each of the six creature levels in turn, with nothing fetched first. Each is entered
// from a fresh start, which passes the lobby's popups by.
TEST_F(AsmrScreens, QuickPlayEntersEachCreatureLevel) {
  for (int finished = 0; finished < Model::CREATURE_LEVELS; ++finished) {
    SCOPED_TRACE(finished + 1);
    if (finished > 0) game.EnterLobby();
    SetAsmrProgress(40, finished);
    OpenLobby();
    game.Tap("UICreature/Root/Content/Creature/Button", Driver::kPatience);
    game.WaitUntil("the creature level", [] { return Model::Instance().RunningLevel() != nullptr; });
    EXPECT_EQ(Model::Instance().RunningLevel()->LevelContext().LevelConfig().Id, finished + 1);
  }
}

// The lobby covers the whole home: a tap beside its buttons, where the home below has one of its own, reaches nothing
// there, be it the settings, the room's furniture or the side bar.
TEST_F(AsmrScreens, ATapBesideTheLobbysButtonsReachesNothingOfTheHomeBelowIt) {
  SetAsmrProgress(25, 1);
  UIHomeMainController& home = *UIHomeMainController::mainController;
  const Ref<Node> sideBarEntry = home.Child(LobbyPaths::kTileHome)->Child("LeftContentPar/LeftContent")->ChildAt(0);
  for (const Ref<Node>& below :
       {home.Child(LobbyPaths::kSettings), home.Child(LobbyPaths::kDecoration), sideBarEntry}) {
    SCOPED_TRACE(below->Name());
    const Vec2 at = game.PixelOf(below);
    OpenLobby();
    const std::vector<std::string> open = OpenWindowNames();
    game.TapAt(at);
    game.Wait(1.5);
    EXPECT_EQ(OpenWindowNames(), open);
    EXPECT_EQ(home.curUIType, UIType::Home);
    game.Tap("UICreature/CloseButton");
    game.WaitForGone("UICreature");
  }
}

// Once the friends that the tile levels have opened are cared for, the grey button says how many tile levels are still
// to play before the next one opens: it had said the count that the next one opens at, so a player with 2 of 3 played
// read "Play 3".
TEST_F(AsmrScreens, TheGreyButtonCountsTheTileLevelsStillToPlay) {
  const struct {
    int played, finished;
    std::string_view says;
  } cases[] = {
      {1, 1, "Play 2 tile levels to open"},
      {2, 1, "Play 1 tile level to open"},
      {7, 3, "Play 3 tile levels to open"},
  };
  for (const auto& [played, finished, says] : cases) {
    SCOPED_TRACE(fmt::format("{} tile levels played, {} friends cared for", played, finished));
    SetAsmrProgress(played, finished);
    OpenLobby();
    ASSERT_TRUE(game.Sees("UICreature/Root/Content/Creature/ButtonGray"));
    EXPECT_EQ(game.TextOf("UICreature/Root/Content/Creature/ButtonGray/Dec"), says);
    game.Tap("UICreature/CloseButton");
    game.WaitForGone("UICreature");
  }
}

// "More friends" holds the friends after the six creatures of the first page: it opens at its top, Friend 7 first,
// while Friend 7 is the one to care for, and each friend's lock goes as the tile levels that it waits for are played.
TEST_F(AsmrScreens, MoreFriendsOpensAtFriendSevenAndEachFriendOpensAtItsTileLevels) {
  const Rows<Level> rows = Model::Instance().GetLevels();
  for (const int played : {24, 25, 30, 59}) {
    SCOPED_TRACE(fmt::format("{} tile levels played", played));
    SetAsmrProgress(played, Model::CREATURE_LEVELS);
    OpenLobby();
    game.Tap("UICreature/RightButton");
    game.Wait(1.5);
    const Ref<Node> content = game.Find("UICreature")->Find("Root/Content/UIMain/Root/Scroll View/Viewport/Content");
    ASSERT_EQ(content->ChildCount(), static_cast<int>(rows.size()) - Model::CREATURE_LEVELS);
    EXPECT_EQ(content->ChildAt(0)->Find<Text>("Image/Title")->GetText(), "Friend 7");
    EXPECT_NEAR(NodeSearch::ScreenArea(*content->ChildAt(0)).YMax(), NodeSearch::ScreenArea(*content->Parent()).YMax(),
                1);
    for (int i = 0; i < content->ChildCount(); ++i) {
      const Level& row = *rows[Model::CREATURE_LEVELS + i];
      EXPECT_EQ(content->ChildAt(i)->Find<Text>("Image/Title")->GetText(), fmt::format("Friend {}", row.Id));
      EXPECT_EQ(content->ChildAt(i)->Find("BlackImage")->ActiveSelf(),
                row.UnlockLevelID < 1 || played < row.UnlockLevelID)
          << "Friend " << row.Id << ", opening at " << row.UnlockLevelID;
      // A friend's price is what its visit pays.
      const std::vector<LevelReward> pays = Model::Instance().RewardsOfClaim(row, nullptr);
      ASSERT_EQ(pays.size(), 2u);
      EXPECT_EQ(content->ChildAt(i)->Find<Text>("GameObject/GameObject1/Title")->GetText(),
                std::to_string(pays[0].itemCount))
          << "Friend " << row.Id;
      EXPECT_EQ(content->ChildAt(i)->Find<Text>("GameObject/GameObject2/Title")->GetText(),
                std::to_string(pays[1].itemCount))
          << "Friend " << row.Id;
      // A locked friend counts the tile levels still to play, not those it opens at.
      if (row.UnlockLevelID > played) {
        EXPECT_EQ(content->ChildAt(i)->Find<Text>("DecGroup/Text")->GetText(),
                  fmt::format("Play {} tile level{} to open", row.UnlockLevelID - played,
                              row.UnlockLevelID - played == 1 ? "" : "s"))
            << "Friend " << row.Id;
      }
    }
    game.Tap("UICreature/CloseButton");
    game.WaitForGone("UICreature");
  }
}

TEST_F(AsmrScreens, TheListScrollsToTheLevelToPlayNextHoweverFarDownItIs) {
  // Levels 7-13 are done, so 14 is next: the eighth cell, well below the list's first screen.
  SetAsmrProgress(200, 13);
  OpenLobby();
  game.Tap("UICreature/RightButton");
  game.Wait(1.5);
  const Ref<UIMainController> list = game.Find("UICreature")->Get<UICreatureController>()->List();
  ASSERT_EQ(list->CurrentCanPlayID(), 14);
  EXPECT_GT(list->ItemHeight(), 0);
  const Ref<Node> content = game.Find("UICreature")->Find("Root/Content/UIMain/Root/Scroll View/Viewport/Content");
  const Rect view = NodeSearch::ScreenArea(*content->Parent());
  const auto shown = [&](int index) {
    return view.Contains(NodeSearch::ScreenArea(*content->ChildAt(index)).Center());
  };
  // The cell before it, 13, comes to the top of the view.
  EXPECT_NEAR(NodeSearch::ScreenArea(*content->ChildAt(6)).YMax(), view.YMax(), 1);
  EXPECT_TRUE(shown(7));
  EXPECT_FALSE(shown(5));
  // Level 14 is fetched before it is played.
  const Ref<Node> fetch = content->ChildAt(7)->Find("DownloadButton");
  EXPECT_EQ(NodeSearch::Obstacle(*fetch, NodeSearch::ScreenArea(*fetch).Center()), "");
}

TEST_F(AsmrScreens, SixFinishedCreaturesShowTheAllDoneEffectOnce) {
  SetAsmrProgress(200, 6);
  UIManager::Instance().OpenWindow(UINameConst::UIASMRUICreature);
  game.Step(2);
  EXPECT_EQ(GirlSkin(), "L8_android");
  game.Wait(1);
  EXPECT_EQ(GirlSkin(), "L9_android");
  EXPECT_TRUE(Profile().IsShowEndEffect());
  EXPECT_FALSE(game.Sees("UICreature/Content/Creature/Button"));
  game.Tap("UICreature/CloseButton");
  game.WaitForGone("UICreature");
  OpenLobby();
  EXPECT_EQ(GirlSkin(), "L6_android");
}

}  // namespace
}  // namespace velmora

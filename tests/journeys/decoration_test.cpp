/*
 * Plays the decorating of rooms through the buttons a player would tap, and checks the screen
 * against the room data and the keys in the wallet. Several cases begin with StartDecorating,
 * which sets the keys, furnishes the living room up to a given number of pieces left and returns
 * the piece on offer; TapBubble then opens a piece, and ConfirmStyle or a tap on kConfirm settles
 * it. Two cases end a first game in a process of its own and read what a second Driver finds on
 * the same data. The room downloads at the end script the local server's answers for one bundle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/guide/guide_sub_system.h"
#include "app/scenes/scene_fsm.h"
#include "assets/downloads/download_utils.h"
#include "configs/global_config_manager.h"
#include "drive/decorating.h"
#include "drive/guides.h"
#include "drive/tile_play.h"
#include "economy/wallet/user_data.h"
#include "engine/core/files.h"
#include "engine/data/format.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/tile/progress/level_group_system.h"
#include "home/rooms/room_manager.h"
#include "home/rooms/room_time_line_manager.h"
#include "journeys/killed_run.h"
#include "sdk/ads/ad_sub_system.h"
#include "server/local_server.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

constexpr int kTerrace = 70008;
// These three ids begin with 79008, the number of the chooser's entry that leads back to the
// living room; the last two digits tell the nodes of the room apart.
constexpr int kRubbish = 7900899;
constexpr int kCobwebs = 7900898;
constexpr int kCatBed = 7900811;
// With this many pieces left, the messes are gone and the first piece with styles is on offer.
constexpr int kAllPieces = 10;
// Tapped directly where a case needs the moment right after the tap, such as a refusal or a kill;
// the other cases go through ConfirmStyle.
constexpr auto kConfirm = "SureSelectButton/SureSelectButton";
constexpr auto kKeyBar = "MainGroup/CurrencyBarGroup2/Text";

RoomManager& Rooms() { return RoomManager::Instance(); }
// Looked up anew on each call, so it follows the player into another room. The current room is not
// checked for null: call it only once the game is in a room.
RoomData& Data() { return Rooms().CurrentInRoom()->Data(); }
bool Owns(int nodeId) { return Data().GetNodeStatus(nodeId) == RoomNodeStatus::Received; }
int Keys() { return UserData::Instance().GetRes(ResourceId::Key); }
void SetKeys(int count) { UserData::Instance().SetRes(ResourceId::Key, count, {}); }
int PriceOf(int nodeId) { return Data().GetRoomNode(nodeId)->unLockPrice; }
// Styles are numbered from 1 while the buttons count from 0: FurnitureItem1 picks style 2, so for
// piece 7900811 the id is "7900811_2".
std::string Style(int nodeId, int number) { return fmt::format("{}_{}", nodeId, number); }
std::string ShownStyle(int nodeId) { return Rooms().CurrentInRoom()->GetNode(nodeId)->CurrentItem()->Id(); }
std::string Bubble(int nodeId) { return fmt::format("FurniturePointButton_{}", nodeId); }
// Above 1 the camera is closer than at home: a home size of 10 over a current size of 5 gives 2.
float Zoom() { return RoomCamera::HomeSize() / Rooms().CurrentInRoom()->GetCamera()->OrthographicSize(); }

using Decoration = OwnDataTest;

// Gives the first piece on offer.
int StartDecorating(Driver& game, int leftOver, int keys) {
  game.EnterLobby();
  SetKeys(keys);
  Furnish(kLivingRoom, leftOver);
  Revisit(game, kLivingRoom);
  OpenRoomView(game);
  return Rooms().GetCurRoomNodeId();
}

TEST_F(Decoration, ANewcomerIsLedFromTheMessToTheFirstLevelAndBringsKeysHome) {
  Driver game;
  game.EnterLobby(/*withGuides=*/true);
  const auto waitForGuide = [&] {
    game.WaitUntil("a guide", [] { return GuideSubSystem::Instance().IsShowingGuide(); });
  };
  // The care levels come first: their lobby's intro, their first level, and home.
  for (int guide = 0; guide < 2; ++guide) {
    game.WaitUntil("a guide to follow", [&] { return SeesGuide(game); });
    ASSERT_TRUE(FollowGuide(game));
  }
  EXPECT_TRUE(GuideSubSystem::Instance().isFinished(GuideTrigger::AsmrEnter));
  EXPECT_TRUE(GuideSubSystem::Instance().isFinished(GuideTrigger::AsmrPlay));
  waitForGuide();
  TapBubble(game, kRubbish);
  ConfirmStyle(game);
  EXPECT_TRUE(Owns(kRubbish));
  // The guide leads over these buttons in turn, out of the room and on to the level, so each tap
  // waits until a guide is showing again.
  for (const auto button : {"BcakTileHomeBtn/Button", "TileButton", "MainGroup/Play"}) {
    waitForGuide();
    game.Wait(1);
    game.Tap(button);
  }
  game.WaitUntil("the level", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game; });
  game.Wait(3);
  SolveLevel(game);
  game.Tap("UIGameVictory/ContinueButton", Driver::kPatience);
  game.WaitFor("=Level 2");
  // The wallet can be ahead of the bar while the keys are still flying, so the case waits for the
  // two to agree.
  game.WaitUntil("the keys to land",
                 [&] { return game.Sees(kKeyBar) && game.TextOf(kKeyBar) == FormatValue(Keys(), "N0"); });
  EXPECT_GT(Keys(), 1);
}

TEST_F(Decoration, ABoughtStyleIsPaidForOpensNewBubblesAndSurvivesARestart) {
  constexpr int kKeys = 30;
  // Runs in the death test's child process. The inner block destroys the Driver before the process
  // exits, so this game ends by closing and not by a kill.
  const auto buyAndQuit = [] {
    {
      Driver game;
      const int piece = StartDecorating(game, kAllPieces - 1, kKeys);
      const size_t offered =
          std::ranges::count_if(Data().GetRoomNodes(), [&](const auto& row) { return game.Sees(Bubble(row->id)); });
      TapBubble(game, piece);
      game.Tap("FurnitureItem1");
      EXPECT_GT(Zoom(), 1);
      ConfirmStyle(game);
      game.Wait(1.5);

      EXPECT_EQ(game.TextOf(kKeyBar), FormatValue(kKeys - PriceOf(piece), "N0"));
      EXPECT_FLOAT_EQ(Zoom(), 1);
      size_t bubbles = 0;
      for (const auto& row : Data().GetRoomNodes()) {
        // A bubble must show for exactly the nodes whose status is UnLock, neither more nor fewer.
        const bool isOffered = Data().GetNodeStatus(row->id) == RoomNodeStatus::UnLock;
        ASSERT_EQ(game.Sees(Bubble(row->id)), isOffered) << row->id;
        if (!isOffered) continue;
        ++bubbles;
        // The anchor's y counts up from the bottom and PixelOf's counts down from the top: on a
        // screen 1366 high, an anchor at 400 is compared with 966.
        const Vec3 anchor = Rooms().CurrentInRoom()->GetRoomNodeScreenPos(row->id);
        EXPECT_LT(Distance(game.PixelOf(game.Find(Bubble(row->id))), Vec2(anchor.x, Screen::Size().y - anchor.y)), 20)
            << row->id;
      }
      // The bought piece was among those offered and no longer counts, so equality already means
      // something new: with 2 offered before, 1 remains, and a count of 2 needs one more opened.
      EXPECT_GE(bubbles, offered);
    }
    // Carries the child's failed checks to the parent, which cannot see them otherwise: 1 if any
    // failed, 0 if none did.
    std::_Exit(testing::Test::HasFailure());
  };
  ASSERT_EXIT(buyAndQuit(), testing::ExitedWithCode(0), "");

  Driver game;
  game.EnterLobby();
  // The child's piece id died with its process, so the piece is found by its looks: owned, not a
  // mess, and wearing style 2, the one chosen there.
  const auto bought = std::ranges::find_if(Data().GetRoomNodes(), [](const auto& row) {
    return Owns(row->id) && !row->isClear && ShownStyle(row->id) == Style(row->id, 2);
  });
  ASSERT_NE(bought, Data().GetRoomNodes().end());
  EXPECT_EQ(Keys(), kKeys - (*bought)->unLockPrice);
}

// Killed while the keys fly to the piece, the game comes back with the piece in the style that they paid for.
TEST_F(Decoration, AStyleBoughtJustBeforeAKillIsTheOneThatStays) {
  constexpr int kKeys = 30;
  // The piece's id has to outlive the killed process, so it travels in a file in the data folder
  // that both games use.
  const std::filesystem::path pieceFile = Files::DataFolder() / "piece-bought";
  PlayAndKill(
      [&](Driver& game) {
        const int piece = StartDecorating(game, kAllPieces - 1, kKeys);
        // The temporary stream closes at the end of this statement, so the number is written out
        // well before the kill.
        std::ofstream(pieceFile) << piece;
        TapBubble(game, piece);
        game.Tap("FurnitureItem1");
        game.Tap(kConfirm);
        game.WaitUntil("the keys to be taken", [] { return Keys() < kKeys; });
      },
      [](Driver&) {});

  int piece = 0;
  std::ifstream(pieceFile) >> piece;
  Driver game;
  game.EnterLobby();
  ASSERT_TRUE(Owns(piece)) << piece;
  EXPECT_EQ(Keys(), kKeys - PriceOf(piece));
  EXPECT_EQ(ShownStyle(piece), Style(piece, 2));
}

TEST_F(Decoration, CancellingOrLackingKeysLeavesThePieceAsItWas) {
  Driver game;
  const int piece = StartDecorating(game, kAllPieces, 1);
  const std::string worn = ShownStyle(piece);
  TapBubble(game, piece);
  // Opening a piece already shows its first style as a preview, with nothing bought; cancelling
  // must bring back the one worn before.
  EXPECT_EQ(ShownStyle(piece), Style(piece, 1));
  game.Tap(kConfirm);
  game.Tap("UIPopupNoMoney/ButtonClose");
  game.WaitForGone("UIPopupNoMoney");
  game.Tap("CloseSelectButton/CloseSelectButton");
  game.WaitFor(Bubble(piece));

  EXPECT_EQ(Keys(), 1);
  EXPECT_FALSE(Owns(piece));
  EXPECT_EQ(ShownStyle(piece), worn);
  EXPECT_EQ(Data().GetNodeSelectedItemId(piece), "");
}

TEST_F(Decoration, APieceThatIsOwnedIsRestyledForNothing) {
  Driver game;
  StartDecorating(game, 1, 3);
  const Vec2 sofa(384, 790);
  // TapNode takes y from the bottom, TapAt below takes it from the top; both must mean the same
  // spot for the id to be that of the piece tapped.
  const int piece = static_cast<int>(Rooms().CurrentInRoom()->TapNode(Vec2(sofa.x, Screen::Size().y - sofa.y))->Id());
  game.TapAt(sofa);
  game.Tap("FurnitureItem2");
  EXPECT_FALSE(game.Sees("SelectUI/DecorationGroup"));
  ConfirmStyle(game);

  EXPECT_EQ(Data().GetNodeSelectedItemId(piece), Style(piece, 3));
  EXPECT_EQ(Keys(), 3);
}

TEST_F(Decoration, AMessIsNeverChargedTwiceAndOneWithoutAPriceGoesAtOnce) {
  Driver game;
  game.EnterLobby();
  const int keys = Keys();
  // Changes the row in the running game's table, before the room view opens, so that this mess
  // costs nothing.
  const_cast<TableRoomNode&>(*Data().GetRoomNode(kRubbish)).unLockPrice = 0;
  OpenRoomView(game);
  TapBubble(game, kRubbish);
  ConfirmStyle(game);
  EXPECT_TRUE(Owns(kRubbish));

  TapBubble(game, kCobwebs);
  // Moves the cobwebs on in the data while their choice is still open: the confirm then meets a
  // piece already dealt with, and must take no keys and still close the view.
  Data().UnLockNextNode(kCobwebs);
  ConfirmStyle(game);
  EXPECT_EQ(Keys(), keys);
  EXPECT_FALSE(game.Sees("FullScreenClose"));
}

TEST_F(Decoration, AMessThatIsTheLastThingLeftFinishesTheRoom) {
  Driver game;
  game.EnterLobby();
  Furnish(kLivingRoom);
  // Furnish has completed the room, so its show is marked as not played and the cobwebs are put
  // back on offer, which leaves one thing to do.
  Data().GetStorageRoom()->SetIsPlayAnim(false);
  Data().SetNodeStatus(kCobwebs, RoomNodeStatus::UnLock);
  OpenRoomView(game);
  TapBubble(game, kCobwebs);
  ConfirmStyle(game);
  game.WaitFor("UIUnlockRoom");
}

TEST_F(Decoration, AVideoPaysForTheVideoPiece) {
  Driver game;
  StartDecorating(game, 1, 3);
  // The level is raised to the configured one for reward videos before the piece is opened, so
  // that its video button can be offered.
  LevelGroupSystem::Instance().DebugJumpLevel(GlobalConfigManager::Instance().GetNumValue("reward_video_unlock"));
  AdSubSystem::Instance().IsDebugAd = true;
  TapBubble(game, kCatBed);
  EXPECT_FALSE(game.Sees(kConfirm));
  game.Tap("ADSButton/ADSButton");
  game.WaitForGone("FullScreenClose");
  EXPECT_TRUE(Owns(kCatBed));
  EXPECT_EQ(Keys(), 3);
}

TEST_F(Decoration, TheLastPieceBringsTheShowAndTheNextRoomAndTheChooserLeadsBack) {
  Driver game;
  TapBubble(game, StartDecorating(game, 1, 99));
  game.Tap(kConfirm);
  game.WaitUntil("the show", [] { return RoomTimeLineManager::Instance().IsPlayAnim(); });
  game.Tap("ButtonUnlock", 40);
  game.WaitFor(Bubble(kKitchen * ROOM_RATIO + 99));
  EXPECT_TRUE(Rooms().IsUnLock(kKitchen));
  game.Wait(1);
  EXPECT_FALSE(game.CanTap("MainGroup/Play"));

  game.Tap("HomeButton/Button");
  game.Wait(0.5);
  game.Drag({384, 1100}, {384, 500});
  game.Tap("Room79008/FinishGroup/ButtonEnter");
  game.WaitFor(Bubble(kCatBed));
  EXPECT_EQ(Rooms().CurRoomId(), kLivingRoom);
  EXPECT_FALSE(game.Sees("UIChooseRoom"));
}

// The Driver is a member, so the helpers and the case's body share one game, which is destroyed
// before the base fixture's destructor runs.
class RoomDownload : public Decoration {
 protected:
  static constexpr auto kBundle = "prefabs/room/room70008.ab";

  void OfferTheTerrace() {
    game.EnterLobby();
    // Furnishes the chapter's rooms in their order and stops at the terrace, which is thereby the
    // next to unlock.
    for (const int roomId : Rooms().CurRoomChapter()->roomIds) {
      if (roomId == kTerrace) break;
      Furnish(roomId);
    }
    Rooms().CanUnLockNewRoom(true);
  }
  void WaitForTheTerrace() {
    game.WaitFor(Bubble(kTerrace * ROOM_RATIO + 99));
    EXPECT_TRUE(Rooms().IsUnLock(kTerrace));
    game.WaitForGone("UIChooseRoom");
  }

  Driver game;
};

TEST_F(RoomDownload, ThatFailsCanBeTriedAgain) {
  OfferTheTerrace();
  // The failure is limited to four answers, so the later tap on the room's own button meets a
  // server that delivers.
  game.Server().Expect(kBundle, {.httpStatus = 500, .times = 4});
  game.Tap("ButtonUnlock");
  game.Tap("=OK", Driver::kPatience);
  EXPECT_FALSE(Rooms().IsUnLock(kTerrace));
  game.Tap("Room70008/DwonButton");
  WaitForTheTerrace();
}

TEST_F(RoomDownload, IsResumedAfterABreakAndGoesOnWhenTheChooserIsClosed) {
  OfferTheTerrace();
  game.Server().Expect(kBundle, {.cut = true});
  game.Tap("ButtonUnlock");
  ASSERT_TRUE(DownloadUtils::HasDownloadTask(kTerrace));
  // The download is over before the chooser has appeared and takes taps: the back key closes it at once.
  game.WaitFor("UIChooseRoom/Root/TopGroup/ButtonSet");
  game.Back();
  WaitForTheTerrace();

  // The first request asks for the whole bundle; a range header on the last one shows that the
  // download went on from what it had and did not start over.
  const auto fetches = game.Server().Received(kBundle);
  ASSERT_GE(fetches.size(), 2);
  EXPECT_FALSE(fetches.front().headers.contains("range"));
  EXPECT_TRUE(fetches.back().headers.contains("range"));
}

}  // namespace
}  // namespace velmora

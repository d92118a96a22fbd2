#include <csignal>

#include "drive/lobby.h"
#include "drive/streaks.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/core/files.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/tweens/tween.h"
#include "framework/events/game_event_names.h"
#include "journeys/level_journey.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/streak/streak_main_window.h"
#include "liveops/streak/streak_parts.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "storage/records/activities/streak_records.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kInlet = "StreakBallonInlet";
constexpr auto kMain = "StreakBallonMain";
constexpr auto kClose = "StreakBallonMain/Root/TitleBar/e_Close";
constexpr auto kVictoryPart = "UIGameVictory/Root/e_StreakBallonPoint/p_StreakBallonGameVictory";
constexpr auto kFailPart = "UIGameFailed/Root/e_StreakBallonPoint/p_StreakBallonGameFail";
constexpr auto kGiveUp = "UIRevive/GroupButton/ButtonClose";

StreakLadderActivity& Balloon() { return StreakLadderActivity::Of(kBalloonLadder); }
StreakLadderRules& Rules() { return Balloon().Rules(); }

class StreakJourney : public LevelJourney {
 protected:
  // In the lobby with the balloon open and joined through its popup, the map seen once.
  void EnterJoined() {
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    OpenStreakLadder(game, kBalloonLadder);
    for (ActivityThreeGiftPackManager* packs :
         {&ActivityThreeGiftPackManager::ThreeGiftPack(), &ActivityThreeGiftPackManager::ThreeGiftPackBee()}) {
      packs->StorageThreeGiftPack().SetIsBuy(true);
    }
    PassOtherPopups();
    Tap(kInlet);
    Tap("StreakBallonPop/Root/e_PlayBtn");
    // The first opening scrolls the map down to the marker.
    game.WaitFor(kClose);
    WaitForTheMap();
    EXPECT_TRUE(Balloon().Storage().IsOpenActivityJoinUI());
    EXPECT_TRUE(Balloon().Storage().IsPlayPreviewAni());
    CloseMap();
  }

  void WaitForTheMap() {
    game.WaitUntil("the map's steps", [] {
      const auto map = UIManager::Instance().GetOpenedWindowByPath(kBalloonLadder.layouts.main).As<StreakLadderMain>();
      return map && !map->IsPlaying();
    });
  }
  void CloseMap() {
    Tap(kClose);
    game.WaitForGone(kMain);
  }

  // From the lobby: a normal level won, with the victory window's ladder part read before going home.
  std::string WinALevel(int level = kPlainLevel) {
    EnterLevel(game, level);
    SolveLevel(game);
    return HomeFromVictory();
  }
  std::string HomeFromVictory() {
    std::string shown;
    game.WaitUntil("the ladder's part", [&] { return game.Sees(kVictoryPart); });
    shown = game.TextOf(std::string(kVictoryPart) + "/e_Count");
    Tap("UIGameVictory/ContinueButton");
    WaitForHome();
    coinsAtHome = Owned(ResourceId::Coin);
    return shown;
  }

  // A lost level, given up, and left from the failure window by `button`.
  void LoseALevel(std::string_view button, int level = kPlainLevel) {
    EnterLevel(game, level);
    LoseLevel(game);
    Tap(kGiveUp);
    game.WaitFor("UIGameFailed");
    game.Wait(1);
    Tap(std::string("UIGameFailed/") + std::string(button));
  }

  int coinsAtHome = 0;

  std::string InletCount() { return game.TextOf(std::string(kInlet) + "/Count/e_CountText"); }
};

// Left open while the ladder ends, its invitation offers no play.
TEST_F(StreakJourney, ItsInvitationLeftOpenPastItsEndOffersNoPlay) {
  constexpr auto kPlay = "StreakBallonPop/Root/e_PlayBtn";
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  OpenStreakLadder(game, kBalloonLadder);
  PassOtherPopups();
  Tap(kInlet);
  game.WaitFor(kPlay);
  game.Skip(static_cast<double>(Balloon().GetActivityLeftTime()) / 1000 + 5);
  game.Wait(2);
  EXPECT_FALSE(game.CanTap(kPlay));
}

TEST_F(StreakJourney, WinsInARowClimbTheMapAndTheThirdLayersBoxPaysOnce) {
  EnterJoined();
  ASSERT_EQ(Rules().GetCurLayerNum(), 1);

  EXPECT_EQ(WinALevel(), "2");
  // The entrance counts up once its climb has played.
  game.WaitUntil("the entrance's climb", [&] { return InletCount() == "2"; });
  PassOtherPopups({}, kMain);
  EXPECT_FALSE(game.Sees(kMain)) << "nothing is owed at layer 2";

  const ResList box = Rules().GetResDataByIndex(0);
  ASSERT_FALSE(box.empty());
  EXPECT_EQ(WinALevel(), "3");
  PassOtherPopups(kClose);
  // Home, the map opens by itself, the marker climbs to the box and its window shows what it paid.
  game.WaitFor("StreakBallonCollect/Root/e_CollectBtn");
  EXPECT_EQ(Rules().GetLastLayerNum(), 2) << "the step pays before it moves the last layer shown";
  Tap("StreakBallonCollect/Root/e_CollectBtn");
  game.WaitForGone("StreakBallonCollect");
  WaitForTheMap();
  EXPECT_EQ(Rules().GetLastLayerNum(), 3);
  int paid = 0;
  for (const ResData& reward : box) paid += reward.id == ResourceId::Coin ? reward.count : 0;
  EXPECT_EQ(Owned(ResourceId::Coin), coinsAtHome + paid) << "the box, once";
  CloseMap();

  EXPECT_EQ(WinALevel(), "4");
  PassOtherPopups({}, kMain);
  EXPECT_FALSE(game.Sees(kMain)) << "the box is paid";
  PassOtherPopups();
  Tap(kInlet);
  WaitForTheMap();
  EXPECT_EQ(Rules().GetLastLayerNum(), 4) << "the marker walked up";
  EXPECT_EQ(Balloon().Storage().ReceivedBoxLayerNums().Count(), 1);
}

// At the foot of the map the content already stands where the next layer wants it: the step goes on at once, the
// marker rising while the bar fills.
TEST_F(StreakJourney, AtTheFootOfTheMapTheMarkerRisesAsTheBarFills) {
  EnterJoined();
  SetStreakLayer(game, kBalloonLadder, 2, 1);
  PassOtherPopups();
  Tap(kInlet);
  game.WaitFor(kClose);
  const auto map = UIManager::Instance().GetOpenedWindowByPath(kBalloonLadder.layouts.main).As<StreakLadderMain>();
  ASSERT_TRUE(map);
  const auto start = map->Table()->GetCell(static_cast<int>(map->Rows().size()) - 1).As<StreakLadderRow>();
  ASSERT_TRUE(start);
  const Ref<StreakLadderSlot> first = start->SlotOf(1);
  ASSERT_TRUE(first);
  const Ref<Slider> bar = first->Bar();
  game.WaitUntil("the bar of layer 1 filling", [&] { return bar->NormalizedValue() > 0; });
  const Ref<Node> marker = game.Find("StreakBallonMain/Root/e_qiQiuParOutPar/e_qiQiuParIn");
  ASSERT_TRUE(marker);
  const float from = marker->GetRect()->AnchoredPosition().y;
  game.Wait(StreakLadderMain::smallLayerAniTime / 2);
  EXPECT_LT(bar->NormalizedValue(), 1) << "still filling";
  EXPECT_GT(marker->GetRect()->AnchoredPosition().y - from, 10) << "the marker rises with it";
  WaitForTheMap();
  EXPECT_EQ(Rules().GetLastLayerNum(), 2);
  CloseMap();
}

// The map keeps only the rows in view: a row that leaves and comes back is filled again, and a box that the marker
// has just paid is open in it, also for the bubble that a tap on it shows.
TEST_F(StreakJourney, ABoxPaidOnTheWayUpStaysOpenWhenItsRowScrollsBackIn) {
  EnterJoined();
  SetStreakLayer(game, kBalloonLadder, 3, 2);
  PassOtherPopups();
  Tap(kInlet);
  Tap("StreakBallonCollect/Root/e_CollectBtn");
  game.WaitForGone("StreakBallonCollect");
  WaitForTheMap();
  const auto map = UIManager::Instance().GetOpenedWindowByPath(kBalloonLadder.layouts.main).As<StreakLadderMain>();
  ASSERT_TRUE(map);
  const Ref<RectTransform> content = map->Table()->Scroll().Content();
  const float bottom = content->AnchoredPosition().y;
  const int row = static_cast<int>(map->Rows().size()) - 2;
  content->SetAnchoredY(0);
  game.Wait(0.2);
  ASSERT_FALSE(map->Table()->GetCell(row)) << "the row of layers 3 to 5 has left";
  content->SetAnchoredY(bottom);
  game.Wait(0.2);
  const auto cell = map->Table()->GetCell(row).As<StreakLadderRow>();
  ASSERT_TRUE(cell);
  const Ref<StreakLadderSlot> slot = cell->SlotOf(3);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->Layer().boxState, 2);
  const SpritePtr& box = slot->OwnNode().Child<Image>("e_Line/e_Box")->GetSprite();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->name, "ui_streakballon_box_open_1");
  CloseMap();
}

// A change of scene stops every tween, the map's scroll among them, as when the map opens while a level starts.
// The opening still ends, and the map still closes by its button and by the back key.
TEST_F(StreakJourney, AMapWhoseScrollIsCutShortStillEndsItsOpeningAndCloses) {
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  OpenStreakLadder(game, kBalloonLadder);
  PassOtherPopups();
  Tap(kInlet);
  Tap("StreakBallonPop/Root/e_PlayBtn");
  game.WaitFor(kClose);
  game.Wait(1.5);
  const auto map = UIManager::Instance().GetOpenedWindowByPath(kBalloonLadder.layouts.main).As<StreakLadderMain>();
  ASSERT_TRUE(map && map->IsPlaying()) << "in the middle of the first scroll";
  Tweens::KillAll();
  WaitForTheMap();
  EXPECT_TRUE(map->Table()->ScrollEnable()) << "the map scrolls by hand again";
  game.Back();
  game.WaitForGone(kMain);

  Tap(kInlet);
  WaitForTheMap();
  CloseMap();
}

// For the short passage into a level the lobby is still on the screen: a tap on it then opens nothing over the level.
TEST_F(StreakJourney, ATapOnTheLobbyAsALevelStartsOpensNoWindowOverTheLevel) {
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  OpenStreakLadder(game, kBalloonLadder);
  PassOtherPopups();
  const Vec2 inlet = game.PixelOf(game.Find(kInlet));
  Tap("UIHomeMain/Root/Views/MainGroup/Play");
  ASSERT_FALSE(SceneFsm::Instance().IsInHome()) << "the level is on its way";
  game.TapAt(inlet);
  WaitForBoard(game);
  game.Wait(1);
  EXPECT_FALSE(game.Sees("StreakBallonPop")) << game.Dump();
  EXPECT_FALSE(game.Sees(kMain));
  EXPECT_FALSE(UIManager::Instance().HavePopUpWindow());
}

TEST_F(StreakJourney, ALossShowsTheStripAndHomeWalksTheMarkerDown) {
  EnterJoined();
  SetStreakLayer(game, kBalloonLadder, 3, 3);
  Balloon().Storage().ReceivedBoxLayerNums().Add(3);

  EnterLevel(game, kPlainLevel);
  LoseLevel(game);
  Tap(kGiveUp);
  game.WaitUntil("the ladder's strip", [&] { return game.Sees(kFailPart); });
  EXPECT_EQ(game.TextOf(std::string(kFailPart) + "/root/e_Item2/e_UnLock/e_UnDecorationText"), "3");
  EXPECT_TRUE(game.Sees(std::string(kFailPart) + "/root/e_SkyIcon"));
  Tap("UIGameFailed/ExitButton");
  WaitForHome();
  EXPECT_EQ(Rules().GetCurLayerNum(), 1);
  PassOtherPopups(kClose);
  WaitForTheMap();
  EXPECT_EQ(Rules().GetLastLayerNum(), 1) << "the marker walked down";
}

TEST_F(StreakJourney, AReplayAfterFailingOrAQuitBreaksTheStreak) {
  EnterJoined();
  SetStreakLayer(game, kBalloonLadder, 2, 2);
  LoseALevel("ReplayButton");
  WaitForPlayAfter("UIGameFailed");
  SolveLevel(game);
  game.WaitFor("UIGameVictory/ContinueButton");
  EXPECT_FALSE(game.Sees(kVictoryPart)) << "a restarted level's win does not count";
  Tap("UIGameVictory/ContinueButton");
  WaitForHome();
  EXPECT_EQ(Rules().GetCurLayerNum(), 1);

  SetStreakLayer(game, kBalloonLadder, 2, 2);
  EnterLevel(game, kPlainLevel);
  Tap("StopButton");
  Tap("ButtonHome");
  Tap("UIGameFailed/ExitButton");
  WaitForHome();
  EXPECT_EQ(Rules().GetCurLayerNum(), 1);
}

TEST_F(StreakJourney, ATwoLayoutWinClimbsOneLayer) {
  EnterJoined();
  EnterLevel(game, kTwoLayoutLevel);
  LevelScreens::LevelEvents().DispatchEvent(Game::M3GameEvent::M3_GAME_LASTM3ITEM, {.Boolean = false});
  Level().CheckGameVictory();
  game.Wait(3);
  WaitForBoard(game);
  SolveLevel(game);
  EXPECT_EQ(HomeFromVictory(), "2");
  EXPECT_EQ(Rules().GetCurLayerNum(), 2);
}

TEST_F(StreakJourney, WithBothLaddersOnOnlyTheBalloonShowsOnTheVictoryWindow) {
  EnterJoined();
  OpenStreakLadder(game, kSeabedLadder);
  StreakLadderActivity::Of(kSeabedLadder).Storage().SetIsOpenActivityJoinUI(true);
  EnterLevel(game, kPlainLevel);
  SolveLevel(game);
  game.WaitUntil("the ladder's part", [&] { return game.Sees(kVictoryPart); });
  game.Wait(2);
  EXPECT_FALSE(game.Sees("p_StreakSeabedGameVictory"));
  EXPECT_EQ(StreakLadderActivity::Of(kSeabedLadder).Rules().GetCurLayerNum(), 2) << "both count the win";
}

// A run in a process of its own, killed with no chance to save.
class StreakKill : public OwnDataTest {};

TEST_F(StreakKill, AKillAsTheMarkerReachesABoxLosesNeitherTheLayerNorTheBoxAndPaysItOnce) {
  const auto coinsFile = TestFolder() / "coins_before";
  const auto run = [&] {
    Driver game;
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    OpenStreakLadder(game, kBalloonLadder);
    SetStreakLayer(game, kBalloonLadder, 3, 2);
    PassPopups(game);
    game.WaitForTheSave();
    Files::Write(coinsFile, std::to_string(UserData::Instance().GetRes(ResourceId::Coin)));
    TapSideEntry(game, kInlet);
    // The marker steps up to the box on layer 3, which pays as its window opens.
    game.WaitFor("StreakBallonCollect/Root/e_CollectBtn");
    raise(SIGKILL);
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");

  Driver game;
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  OpenStreakLadder(game, kBalloonLadder);
  EXPECT_EQ(Rules().GetCurLayerNum(), 3) << "the climb";
  int paid = 0;
  for (const ResData& reward : Rules().GetResDataByIndex(0)) paid += reward.id == ResourceId::Coin ? reward.count : 0;
  const int before = std::stoi(Files::Read(coinsFile));
  const bool paidBeforeTheKill = Balloon().Storage().ReceivedBoxLayerNums().Contains(3);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), before + (paidBeforeTheKill ? paid : 0))
      << "the box is recorded as paid exactly when it was";
  // The way home may open the map by itself for the box; a player collects it, then looks at the map.
  PassPopups(game);
  TapSideEntry(game, kInlet);
  game.WaitUntil("the map's steps", [&] {
    if (game.CanTap("StreakBallonCollect/Root/e_CollectBtn")) game.Tap("StreakBallonCollect/Root/e_CollectBtn");
    const auto map = UIManager::Instance().GetOpenedWindowByPath(kBalloonLadder.layouts.main).As<StreakLadderMain>();
    return map && !map->IsPlaying() && !game.Sees("StreakBallonCollect");
  });
  EXPECT_EQ(Rules().GetLastLayerNum(), 3) << "the marker stands on the layer";
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), before + paid) << "the box, once";
  EXPECT_EQ(Balloon().Storage().ReceivedBoxLayerNums().Count(), 1);
}

}  // namespace
}  // namespace velmora

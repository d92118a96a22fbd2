/*
 * Plays the flower dungeon, with the Paris one beside it in one case, from the lobby's entry
 * through the map, the tip and a level to the win, and checks the coins, the seats and the
 * recorded progress. Two numbers carry that progress: the current one is the frontier reached, the
 * last one is where the map has walked to, and opening the map walks from the last to the current
 * and pays a box when it gets there. Start leaves the dungeon open but not joined; StartWalked
 * sets both numbers for a player who has joined. The final case kills the game around a box's
 * payment and checks it at the next start.
 */
#include "drive/activity_listing.h"
#include "drive/dungeons.h"
#include "drive/lobby.h"

#include "economy/energy/energy_model.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "journeys/level_journey.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/dungeon/dungeon_windows.h"
#include "storage/records/activities/level_track_records.h"
#include "storage/records/storage_m3_game.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/spending_button.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kMap = "UIFlowerDungeonMap";
constexpr auto kTip = "UITileFlowerDungeonTip";
constexpr auto kWin = "UIFlowerDungeonCongratulations";

// The constructor with options lets a derived fixture run the same steps on a screen of another
// shape.
class DungeonJourney : public LevelJourney {
 protected:
  DungeonJourney() = default;
  explicit DungeonJourney(DriveOptions options) : LevelJourney(std::move(options)) {}

  // In the lobby on a day when both dungeons run, with the flower one open to a player of 40 levels.
  ActivityDungeonManager& Start() {
    DriveAds::WatchAllUnseen(game);
    MeetBothDungeons(game);
    game.EnterLobby();
    return OpenDungeon(game, Dungeon::Flower);
  }

  // Joined before, the map seen and walked as far as `lastNum`, with `curNum` reached.
  ActivityDungeonManager& StartWalked(int curNum, int lastNum) {
    ActivityDungeonManager& flower = Start();
    // Without these two marks the entry would open the invitation instead of the map, and the map
    // would begin with its one-time scroll.
    flower.StorageDungeon().SetIsOpenActivityJoinUI(true);
    flower.StorageDungeon().SetIsPlayPreviewAni(true);
    // The gap between the two numbers is what the map still has to walk: 6 and 4 leave the steps
    // to points 5 and 6, while 3 and 3 leave none.
    flower.SetCurNum(curNum);
    flower.SetLastNum(lastNum);
    return flower;
  }

  // Waits only until the map is up, not until it is at rest, so that a case can catch a walk or a
  // box's window on the way.
  void OpenMap() {
    Tap("UIPopupFlowerDungeon");
    game.WaitFor(std::string(kMap) + "/Root/Close/e_CloseButton");
  }

  // From the open map: the point's tip, and its level, until the board is at rest. The first level's guide shows
  // the targets, then the locked seats, a tap each.
  void PlayFromMap(int num, bool guide = false) {
    // The point must be in view and the map at rest before this tap; the tip that it opens holds
    // the button that starts the level.
    game.Tap(MapPoint(game, Dungeon::Flower, num)->Child("e_selfBtn"));
    Tap(std::string(kTip) + "/Root/e_GiveBtn");
    game.WaitUntil("the dungeon's level", [] { return Level().IsLevelEnum(LevelEnum::FlowerDungeon); });
    if (guide) {
      Tap("UIFlowerDungeonPopGuide/Root/e_CloseBtn");
      // One button serves both stages of the guide, so the second stage has to be on show before
      // the button is tapped again to close it.
      game.WaitFor("UIFlowerDungeonPopGuide/Root/e_Down");
      EXPECT_FALSE(game.Sees("UIFlowerDungeonPopGuide/Root/e_Up"));
      Tap("UIFlowerDungeonPopGuide/Root/e_CloseBtn");
      game.WaitForGone("UIFlowerDungeonPopGuide");
    }
    WaitForBoard(game);
  }

  // Reads the amount as the window shows it, which is separate from the wallet's count. Call it
  // only on a first win: a replay's win has no such group.
  std::string WinCoinsText() const {
    return game.Find(std::string(kWin) + "/Root/e_flowerdungeon/e_NumberText")
        ->Get<LocalizeTextMeshProUGUI>()
        ->GetText();
  }
};

TEST_F(DungeonJourney, ALevelStartsWithFourSeatsWinsBackSevenAndItsCoinsAreDoubledByAVideo) {
  ActivityDungeonManager& flower = Start();
  Tap("UIPopupFlowerDungeon");
  Tap("UITileFlowerDungeon/Root/e_ContinueButton");
  EXPECT_TRUE(flower.StorageDungeon().IsOpenActivityJoinUI());
  WaitForMapAtRest(game, Dungeon::Flower);
  EXPECT_TRUE(flower.StorageDungeon().IsPlayPreviewAni()) << "the first open scrolls the map once";

  PlayFromMap(1, /*guide=*/true);
  EXPECT_TRUE(flower.StorageDungeon().LevelGuideIsComplete());
  // Three of the seven seats start locked, which leaves a capacity of 4; each target met opens
  // one, so a solved level ends at 4 + 3 = 7.
  EXPECT_EQ(flower.GetCurLockCount(), 3);
  EXPECT_EQ(Board().CollectionBanner()->Capacity(), 4);
  // Counted before the level is solved, because the win's coins are already in the wallet by the
  // time its window shows.
  const int coins = Owned(ResourceId::Coin);
  SolveLevel(game);
  game.WaitFor(std::string(kWin) + "/Root/e_fitmentButton/e_fitmentButton");
  EXPECT_EQ(Board().CollectionBanner()->Capacity(), 7) << "every target has opened its seat";
  EXPECT_EQ(Owned(ResourceId::Coin), coins + 22);
  EXPECT_TRUE(game.Sees(std::string(kWin) + "/Root/e_flowerdungeon"));
  EXPECT_FALSE(game.Sees(std::string(kWin) + "/Root/e_HomeBtn")) << "the video and continue buttons stand in for it";

  Tap(std::string(kWin) + "/Root/e_fitmentButton/e_fitmentButton");
  // The video adds the same amount once more: 22 + 22 = 44 over the count before the level, not 44
  // on top of the first 22.
  game.WaitUntil("the doubled coins", [&] { return WinCoinsText() == "44"; });
  EXPECT_EQ(Owned(ResourceId::Coin), coins + 44);
  EXPECT_FALSE(game.Sees(std::string(kWin) + "/Root/e_fitmentButton"));

  Tap(std::string(kWin) + "/Root/e_ContinueBtn/e_ContinueBtn");
  // Leaving the win leads back to the map, which opens by itself and walks from point 1 to point
  // 2; the numbers are read only once it rests.
  WaitForHome();
  WaitForMapAtRest(game, Dungeon::Flower);
  EXPECT_EQ(flower.GetCurNum(), 2);
  EXPECT_EQ(flower.GetLastNum(), 2) << "the map has walked to the next level";
  EXPECT_TRUE(flower.IsCompleteNums(1));
  Tap(std::string(kMap) + "/Root/Close/e_CloseButton");
  game.WaitForGone(kMap);
}

// The win comes up where the last tiles were: taps that go on there at the pace of play, while it appears, start no
// video, and the coins stay as won; a moment later its video takes the player's tap.
TEST_F(DungeonJourney, ItsWinTakesNoTapAimedAtTheLastTilesOnItsVideo) {
  Start();
  Tap("UIPopupFlowerDungeon");
  Tap("UITileFlowerDungeon/Root/e_ContinueButton");
  WaitForMapAtRest(game, Dungeon::Flower);
  PlayFromMap(1, /*guide=*/true);
  const int coins = Owned(ResourceId::Coin);
  SolveLevel(game);
  const std::string video = std::string(kWin) + "/Root/e_fitmentButton/e_fitmentButton";
  const Vec2 pixel = game.PixelOf(game.WaitFor(video));
  // PixelOf counts y from the top, the injected pointer from the bottom, so the height is flipped
  // here.
  const Vec2 point(pixel.x, static_cast<float>(Screen::Size().y) - pixel.y);
  constexpr int kTaps = 3;
  // Each tap is 0.05 s down and 0.15 s up, so the three take 0.6 s from the moment the video
  // button is first seen. They are injected as raw pointer events at a fixed point, whatever lies
  // there.
  for (int tap = 0; tap < kTaps; ++tap) {
    Input::InjectPointerDown(point);
    game.Wait(0.05);
    Input::InjectPointerUp(point);
    game.Wait(0.15);
  }
  EXPECT_FALSE(game.Sees("SimulatedAd")) << "a tap meant for the last tiles started the video";
  EXPECT_EQ(WinCoinsText(), "22");
  EXPECT_EQ(Owned(ResourceId::Coin), coins + 22);
  // The same taps must not have closed the window either, or the player would never see what was
  // won.
  ASSERT_TRUE(game.Sees(video)) << "the win was not left to be seen";

  // Once the button's own delay has passed, the same button must work: the delay holds back stray
  // taps and does not disable the video.
  game.Wait(SpendingButton::kSeconds);
  Tap(video);
  game.WaitUntil("the doubled coins", [&] { return WinCoinsText() == "44"; });
}

// At a tablet's shape.
class TabletDungeonJourney : public DungeonJourney {
 protected:
  TabletDungeonJourney() : DungeonJourney({.width = 1024, .height = 1366}) {}
};

TEST_F(TabletDungeonJourney, TheFirstLevelsGuideShowsTheTargetsThenTheLockedSeatsATapEach) {
  ActivityDungeonManager& flower = Start();
  Tap("UIPopupFlowerDungeon");
  Tap("UITileFlowerDungeon/Root/e_ContinueButton");
  WaitForMapAtRest(game, Dungeon::Flower);
  EXPECT_FALSE(flower.StorageDungeon().LevelGuideIsComplete());
  game.Tap(MapPoint(game, Dungeon::Flower, 1)->Child("e_selfBtn"));
  Tap(std::string(kTip) + "/Root/e_GiveBtn");
  Tap("UIFlowerDungeonPopGuide/Root/e_CloseBtn");
  game.WaitFor("UIFlowerDungeonPopGuide/Root/e_Down");
  // The frame of the locked seats is drawn at the board's scale, which a short screen's interface does not follow: it
  // spans the three seats, not more.
  const auto seats = Board().CollectionBanner()->Seats();
  // The seats belong to the board's scene, so its camera turns their places into screen pixels,
  // the unit in which the frame's width is compared.
  const auto camera = Board().sceneCameras;
  const float pitch = camera->WorldToScreenPoint(seats[1]).x - camera->WorldToScreenPoint(seats[0]).x;
  const float frame =
      game.Find("UIFlowerDungeonPopGuide/Root/e_mask_bg")->Require<Image>()->GetMaterial()->GetFloat("_RectWidth");
  // Three seats span about three times the distance between neighbours. At a distance of 100
  // pixels the frame must lie between 260 and 360, so one drawn for two seats or for four fails.
  EXPECT_GT(frame, 2.6f * pitch);
  EXPECT_LT(frame, 3.6f * pitch);
  Tap("UIFlowerDungeonPopGuide/Root/e_CloseBtn");
  game.WaitForGone("UIFlowerDungeonPopGuide");
  WaitForBoard(game);
  EXPECT_TRUE(flower.StorageDungeon().LevelGuideIsComplete());
  EXPECT_EQ(flower.GetCurLockCount(), 3);
  EXPECT_EQ(Board().CollectionBanner()->Capacity(), 4);
}

// Left open while the dungeon ends, its invitation says so and offers no play.
// A window resized while the first level's guide shows: the guide frames the panel of targets, then the locked seats,
// as a guide opened at the new shape frames them.
TEST_F(DungeonJourney, TheFirstLevelsGuideResizedFramesWhatAGuideOpenedAtTheNewShapeFrames) {
  constexpr auto kGuide = "UIFlowerDungeonPopGuide/Root/";
  // The cut-out's middle and size, and the pointer's middle, of the stage on show.
  const auto framed = [&] {
    // The cut-out is not a node of its own but four values in the mask's material, so they are
    // read from there; the pointer is measured by its rectangle on screen.
    const Material& cut = *game.Find(std::string(kGuide) + "e_mask_bg")->Require<Image>()->GetMaterial();
    const Vec2 pointer =
        ScreenRectOf(*game.Find(std::string(kGuide) + (game.Sees(std::string(kGuide) + "e_Up") ? "e_Up" : "e_Down")))
            .Center();
    return std::array{cut.GetFloat("_RectCenterX"),
                      cut.GetFloat("_RectCenterY"),
                      cut.GetFloat("_RectWidth"),
                      cut.GetFloat("_RectHeight"),
                      pointer.x,
                      pointer.y};
  };
  const auto bothStages = [&] {
    game.WaitFor(std::string(kGuide) + "e_Up");
    game.Wait(0.5);
    // Both entries are filled from the first stage only to give the array its type and size; the
    // second is overwritten once the other stage shows.
    std::array stages{framed(), framed()};
    Tap(std::string(kGuide) + "e_CloseBtn");
    game.WaitFor(std::string(kGuide) + "e_Down");
    stages[1] = framed();
    Tap(std::string(kGuide) + "e_CloseBtn");
    game.WaitForGone("UIFlowerDungeonPopGuide");
    return stages;
  };
  ActivityDungeonManager& flower = Start();
  Tap("UIPopupFlowerDungeon");
  Tap("UITileFlowerDungeon/Root/e_ContinueButton");
  WaitForMapAtRest(game, Dungeon::Flower);
  game.Tap(MapPoint(game, Dungeon::Flower, 1)->Child("e_selfBtn"));
  Tap(std::string(kTip) + "/Root/e_GiveBtn");
  game.WaitFor(std::string(kGuide) + "e_Up");
  game.Wait(0.5);
  // The size changes while the first stage is open, so the guide has to lay itself out again; the
  // waits before and after let it settle.
  Screen::SetSize(1280, 720);
  game.Wait(1);
  const auto resized = bothStages();

  // Closing the guide has marked it complete. The mark is taken back so that CheckLevelGuide opens
  // it afresh at the new size, which gives the values to compare with.
  flower.StorageDungeon().SetLevelGuideIsComplete(false);
  const std::vector<Ref<Node>> panel = game.Find("UIGameMain/Root/TopGroup/e_FlowerDungeon_Point")->Children();
  // The guide is handed the panel of targets, which must be the group's only child for the first
  // one to be the right one.
  ASSERT_EQ(panel.size(), 1u);
  flower.CheckLevelGuide(panel.front());
  const auto opened = bothStages();
  for (size_t stage = 0; stage < opened.size(); ++stage) {
    // The tolerance is one hundredth of the value but at least 0.01: a value of 640 may differ by
    // 6.4, and one of 0.3 by 0.01.
    for (size_t value = 0; value < opened[stage].size(); ++value)
      EXPECT_NEAR(resized[stage][value], opened[stage][value], 1e-2f * std::max(1.f, std::abs(opened[stage][value])))
          << "stage " << stage + 1 << ", value " << value;
  }
}

TEST_F(DungeonJourney, ItsInvitationLeftOpenPastItsEndSaysSoAndOffersNoPlay) {
  constexpr auto kPlay = "UITileFlowerDungeon/Root/e_ContinueButton";
  ActivityDungeonManager& flower = Start();
  Tap("UIPopupFlowerDungeon");
  game.WaitFor(kPlay);
  // The time left is in milliseconds and Skip takes seconds: 3,600,000 left gives a skip of 3605,
  // five seconds past the end.
  game.Skip(static_cast<double>(flower.GetActivityLeftTime()) / 1000 + 5);
  game.Wait(2);
  EXPECT_EQ(game.TextOf("UITileFlowerDungeon/Root/TimeGroup/e_TimeText"), "Ended");
  EXPECT_FALSE(game.CanTap(kPlay));
}

TEST_F(DungeonJourney, TheMapPaysEachBoxBeforeItShowsAndWalksOnToTheLastOne) {
  // Point 6 is a box and the map last stood at 4, so this opening walks to the box, pays it and
  // moves the frontier to 7.
  ActivityDungeonManager& flower = StartWalked(6, 4);
  const int coins = Owned(ResourceId::Coin);
  OpenMap();
  game.WaitFor("UIFlowerDungeonCollect/Root/e_CollectBtn/e_Btn");
  EXPECT_EQ(Owned(ResourceId::Coin), coins + 150) << "paid as the map reached it";
  EXPECT_TRUE(flower.IsCompleteNums(6));
  EXPECT_EQ(flower.GetCurNum(), 7) << "the frontier has passed the box";
  Tap("UIFlowerDungeonCollect/Root/e_CollectBtn/e_Btn");
  // Once the box's window is closed the walk goes on to the new frontier, so the last number
  // becomes 7 without the map being opened again.
  WaitForMapAtRest(game, Dungeon::Flower);
  EXPECT_EQ(flower.GetLastNum(), 7);
  EXPECT_EQ(Owned(ResourceId::Coin), coins + 150) << "the window only shows it";
  Tap(std::string(kMap) + "/Root/Close/e_CloseButton");
  game.WaitForGone(kMap);

  // The last box, at the top of the map.
  flower.SetCurNum(flower.GetAllNum());
  flower.SetLastNum(flower.GetAllNum() - 1);
  OpenMap();
  game.WaitFor("UIFlowerDungeonCollectBig/Root/e_CollectBtn/e_Btn");
  EXPECT_EQ(Owned(ResourceId::Coin), coins + 150 + 900);
  EXPECT_TRUE(flower.IsCompleteNums(flower.GetAllNum()));
  // There is no point after the last box, so here the frontier stays where it is, unlike after the
  // box at point 6.
  EXPECT_EQ(flower.GetCurNum(), flower.GetAllNum());
  Tap("UIFlowerDungeonCollectBig/Root/e_CollectBtn/e_Btn");
  const Ref<DungeonMapWindow> map = WaitForMapAtRest(game, Dungeon::Flower);
  EXPECT_EQ(map->Rows().size(), 7u) << "29 points: seven rows of four, and the last box above them";
}

TEST_F(DungeonJourney, AWalkThatLosesSightOfItsPointLeavesTheMapToThePlayer) {
  ActivityDungeonManager& flower = StartWalked(12, 2);
  OpenMap();
  const auto map = UIManager::Instance().GetOpenedWindowByPath<DungeonMapWindow>(flower.Layout(kMap));
  // Checked before the list is moved: if the walk were already over, the case would prove nothing.
  ASSERT_TRUE(map->IsAnimating());
  // Before the walk begins, the list stands at the top of the map, far from point 2.
  map->Table()->ReloadData(TableView_TM::ReloadType::JumpTo, 0, false, 0);
  // The map has to come to rest although its walk cannot be shown; one that waited for the point
  // to come back into view would hang here.
  WaitForMapAtRest(game, Dungeon::Flower);
  EXPECT_EQ(flower.GetLastNum(), 2) << "nothing walked out of sight";
  Tap(std::string(kMap) + "/Root/Close/e_CloseButton");
  game.WaitForGone(kMap);
}

TEST_F(DungeonJourney, AReplayedLevelPaysNothingAndLeavesTheMapWhereItWas) {
  // With both numbers at 3, point 1 lies behind the frontier and the map has nothing to walk, so
  // any change after the level comes from the replay.
  ActivityDungeonManager& flower = StartWalked(3, 3);
  // No level has really been played yet, so the guide would otherwise come up over the board.
  flower.StorageDungeon().SetLevelGuideIsComplete(true);
  OpenMap();
  PlayFromMap(1);
  const int coins = Owned(ResourceId::Coin);
  SolveLevel(game);
  // A replay's win has the home button in place of the coins and the video, the reverse of a first
  // win.
  game.WaitFor(std::string(kWin) + "/Root/e_HomeBtn/e_HomeBtn");
  EXPECT_FALSE(game.Sees(std::string(kWin) + "/Root/e_flowerdungeon"));
  EXPECT_FALSE(game.Sees(std::string(kWin) + "/Root/e_fitmentButton"));
  EXPECT_EQ(Owned(ResourceId::Coin), coins);
  Tap(std::string(kWin) + "/Root/e_HomeBtn/e_HomeBtn");
  WaitForHome();
  WaitForMapAtRest(game, Dungeon::Flower);
  EXPECT_EQ(flower.GetCurNum(), 3);
  EXPECT_EQ(flower.GetLastNum(), 3);
}

TEST_F(DungeonJourney, TheDailyPopupInvitesOnceADayFirstToJoinThenToTheMap) {
  ActivityDungeonManager& flower = Start();
  // CanShowUI does more than answer: when it returns true it has also opened the window, which is
  // why no tap comes before the wait. A second call on the same day returns false.
  ASSERT_TRUE(flower.CanShowUI());
  game.WaitFor("UITileFlowerDungeon/Root/e_CloseButton");
  EXPECT_TRUE(flower.StorageDungeon().IsOpenActivityJoinUI());
  EXPECT_FALSE(flower.CanShowUI()) << "once a day";
  Tap("UITileFlowerDungeon/Root/e_CloseButton");
  game.WaitForGone("UITileFlowerDungeon");

  game.Skip(24 * 3600);
  // The first popup counted as joining, so a day later the same call brings the map and not the
  // invitation.
  ASSERT_TRUE(flower.CanShowUI());
  WaitForMapAtRest(game, Dungeon::Flower);
}

TEST_F(DungeonJourney, WithNoLivesTheTipOffersLivesAndStartsNoLevel) {
  ActivityDungeonManager& flower = StartWalked(3, 3);
  // The lives are emptied before the map opens; the tip can still be opened, and it is its play
  // button that turns to the offer of lives.
  EnergyModel::Instance().SetEnergy(0);
  OpenMap();
  game.Tap(MapPoint(game, Dungeon::Flower, 3)->Child("e_selfBtn"));
  Tap(std::string(kTip) + "/Root/e_GiveBtn");
  game.WaitFor("UIBuyEnergy/BuyButton");
  EXPECT_FALSE(game.Sees(kTip)) << "the tip makes way for the lives";
  EXPECT_FALSE(Level().IsLevelEnum(LevelEnum::FlowerDungeon));
  // This field is the level chosen to play, not the frontier that GetCurNum returns, which
  // StartWalked has set to 3.
  EXPECT_EQ(flower.curNum, 0) << "no level was chosen";
}

TEST_F(DungeonJourney, BeforeItUnlocksTheEntryPointsToTheLevelToReachAndPlaysOn) {
  // The steps of Start are repeated without OpenDungeon, because this player must stay below the
  // level that opens the dungeon.
  DriveAds::WatchAllUnseen(game);
  MeetBothDungeons(game);
  game.EnterLobby();
  // 25 levels are enough for the preview but not for the dungeon itself, whose text must name
  // level 31.
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(25);
  ActivityDungeonManager& flower = ActivityDungeonManager::Flower();
  WaitForListing(game, flower, "the dungeon is listed");
  // The level count was changed directly in storage, so the activities' state is worked out again
  // and announced before it is checked.
  ActivityManager::Instance().UpdateActivityState();
  ActivityManager::AnnounceChange();
  ASSERT_TRUE(flower.IsPreviewOpen());
  ASSERT_FALSE(flower.IsOpen());
  Tap("UIPopupFlowerDungeon");
  game.WaitFor("UITileFlowerDungeon/Root/e_ContinueButton");
  EXPECT_NE(game.TextOf("UITileFlowerDungeon/Root/e_DescText").find("31"), std::string::npos);
  EXPECT_FALSE(flower.StorageDungeon().IsOpenActivityJoinUI()) << "a preview is no joining";
  Tap("UITileFlowerDungeon/Root/e_ContinueButton");
  game.WaitUntil("a level of the track",
                 [] { return Level().IsLevelEnum(LevelEnum::Normal) && !SceneFsm::Instance().IsInHome(); });
}

TEST_F(DungeonJourney, BothDungeonsRunAtOnceEachWithItsOwnEntryAndMap) {
  ActivityDungeonManager& flower = Start();
  ActivityDungeonManager& paris = OpenDungeon(game, Dungeon::Paris);
  EXPECT_NE(flower.ActivityId, paris.ActivityId);
  Tap("UIPopupParisDungeon");
  Tap("UITileParisDungeon/Root/e_ContinueButton");
  WaitForMapAtRest(game, Dungeon::Paris);
  EXPECT_TRUE(paris.StorageDungeon().IsOpenActivityJoinUI());
  // The join through the Paris invitation must not mark the flower dungeon, so its entry still
  // opens an invitation at the end of the case.
  EXPECT_FALSE(flower.StorageDungeon().IsOpenActivityJoinUI()) << "each keeps a record of its own";
  Tap("UIParisDungeonMap/Root/Close/e_CloseButton");
  game.WaitForGone("UIParisDungeonMap");
  Tap("UIPopupFlowerDungeon");
  game.WaitFor("UITileFlowerDungeon/Root/e_ContinueButton");
}

// The parameter is how long the game lives on after the box has been paid.
class DungeonKill : public KilledGame {
 protected:
  // Static and given its Driver, because it serves two games: the one that is killed and the one
  // started after it.
  static ActivityDungeonManager& StartGame(Driver& game) {
    DriveAds::WatchAllUnseen(game);
    MeetBothDungeons(game);
    game.EnterLobby();
    ActivityDungeonManager& flower = OpenDungeon(game, Dungeon::Flower);
    // Popups left open would lie over the lobby's entry, which both games tap next.
    PassPopups(game);
    return flower;
  }
};

TEST_P(DungeonKill, AGameKilledAsTheMapPaysABoxPaysItOnceAndTheMapWalksOnAtTheNextStart) {
  constexpr int kBox = 150;
  const int before = PlayAndKill([](Driver& game) {
    ActivityDungeonManager& flower = StartGame(game);
    // Joined, with the level before the box at point 6 won and the map last shown at point 4.
    flower.StorageDungeon().SetIsOpenActivityJoinUI(true);
    flower.StorageDungeon().SetIsPlayPreviewAni(true);
    flower.SetCurNum(6);
    flower.SetLastNum(4);
    // Gives the progress set above time to be saved, so that the kill puts only the box's payment
    // in question.
    game.Wait(1.5);
    const int coins = Coins();
    game.Tap("UIPopupFlowerDungeon", Driver::kPatience);
    // The map has walked to the box and paid it; its window shows what it paid.
    game.WaitFor("UIFlowerDungeonCollect/Root/e_CollectBtn/e_Btn", Driver::kPatience);
    return coins;
  });
  // The count comes from the killed game; a negative one means that there is nothing to compare
  // with, and the case stops here.
  ASSERT_GE(before, 0);

  Driver game;
  ActivityDungeonManager& flower = StartGame(game);
  // Either both were saved or neither was: with 1000 coins before, the next start may show 1150
  // with the box complete or 1000 with it open, but no mixture.
  EXPECT_EQ(Coins(), flower.IsCompleteNums(6) ? before + kBox : before) << "the box and its coins go together";
  game.Tap("UIPopupFlowerDungeon", Driver::kPatience);
  // If the payment was lost, the map pays the box again and its window has to be tapped away; if
  // it was saved, no window may come. The loop copes with both, and the checks after it are the
  // same.
  game.WaitUntil("the map at rest", [&] {
    if (game.CanTap("UIFlowerDungeonCollect/Root/e_CollectBtn/e_Btn"))
      game.Tap("UIFlowerDungeonCollect/Root/e_CollectBtn/e_Btn");
    const auto map = UIManager::Instance().GetOpenedWindowByPath<DungeonMapWindow>(flower.Layout(kMap));
    return map && !map->IsAnimating() && !game.Sees("UIFlowerDungeonCollect");
  });
  EXPECT_TRUE(flower.IsCompleteNums(6));
  EXPECT_EQ(flower.GetCurNum(), 7);
  EXPECT_EQ(Coins(), before + kBox) << "paid once, whatever the kill left";
}

// At once, before the next save; and after it.
INSTANTIATE_TEST_SUITE_P(Moments, DungeonKill, testing::Values(0.0, 1.5));

}  // namespace
}  // namespace velmora

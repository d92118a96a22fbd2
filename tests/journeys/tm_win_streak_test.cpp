#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "drive/driver.h"
#include "drive/gallery/exhibits.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "modes/triplematch/activities/winstreak/ws_windows.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "support/engine_test.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

using namespace RcWinStreak;

constexpr uint64_t kHour = 3'600'000;

Model& Streak() { return Model::Instance(); }
StorageTMWinStreak& Data() { return *Streak().Data(); }
std::string TextAt(Driver& game, std::string_view path) { return game.WaitFor(path)->Get<Text>()->GetText(); }

class TMWinStreakJourney : public EngineTest {
 protected:
  TMWinStreakJourney() { game.EnterLobby(); }

  // The mode's lobby past the contest's unlock and below the weekly challenge's, with a contest that began an hour ago,
  // and its entrance where the lobby's left column of entrances stands.
  void ToTheLobby(int level = 13) {
    // A player past the mode's guides.
    for (const auto& guide : RcGuideConfigManager::Instance().GuideList())
      RcModel::StorageTMatch().Guide().GuideFinished().Set(guide->GuideId, "1");
    RcModel::StorageTMatch().GoldenHatter().SetGoldenHatterGuide(true);
    RcModel::StorageTMatch().SetMainLevel(level);
    // The gift offers, which have journeys of their own, have shown today.
    TMatchPlayer::MarkGiftOffersShown();
    game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
    game.Tap(LobbyPaths::kTripleMatchTab, 15);
    game.WaitFor("UIMain/Root/LevelButton", 10);
    CloseTMLobbyPopups(game, 4);
    BindTMWinStreak(kHour);
    game.Wait(0.2);
    ASSERT_TRUE(Streak().IsValid());
  }

  // The contest's entrance, placed again in a lobby made anew after a level.
  Ref<Node> Entrance() {
    if (entrance && entrance->ActiveInHierarchy()) return entrance;
    game.WaitFor("UIMain/Root/LevelButton", 10);
    const Ref<IfRcRootCtl> lobby = IfRcRootCtl::Opened();
    const Ref<RectTransform> placed = UIEntrance::Create(*lobby->Child("Root"));
    placed->SetAnchoredPosition({-300, 60});
    entrance = placed->GetNode();
    game.Wait(0.5);
    return entrance;
  }

  // Waits for the window at `path` while the lobby's other popups of the day are closed as they come.
  void WaitForPopup(std::string_view path) {
    for (int i = 0; i < 60 && !game.Sees(path); ++i) {
      CloseTMGoldenPassOffer();
      CloseTMGiftOffers();
      game.Wait(0.25);
    }
    game.WaitFor(path, 1);
  }

  void IntoTheLevel() {
    // The lobby takes the tap once its result steps are done.
    for (int i = 0; i < 40 && !game.Sees("UILevelPreparation/Root/Root1/PlayButton"); ++i) {
      CloseTMLobbyPopups(game, 0.25);
      if (game.CanTap("UIMain/Root/LevelButton")) game.Tap("UIMain/Root/LevelButton");
      game.Wait(0.25);
    }
    game.Tap("UILevelPreparation/Root/Root1/PlayButton");
    game.WaitUntil("the level's play", TMatchLobby::InLevelPlay, 15);
  }

  // Won by taps; the win window's button opens the map.
  void WinALevel() {
    IntoTheLevel();
    ASSERT_TRUE(TMatchPlayer::PlayWithHud([&] { game.Step(); }));
    game.Tap("UISettlementSuccess/Root/PlayButton", 5);
  }

  // With six levels won already and five robots left, the seventh is won and the success window opens. The cash held
  // before the win.
  int WinTheSeventh() {
    Data().SetLevel(6);
    Data().SetEnterLevel(6);
    Data().SetRobotCount(5);
    const int cash = ItemModel::Instance().GetNum(Model::kCash);
    WinALevel();
    game.WaitFor("UIWinStreakSuccess/Root/ButtonClose", 10);
    return cash;
  }

  // Out of time and given up: the map opens in place of the level-failed window.
  void LoseALevel() {
    IntoTheLevel();
    RcSystem::LevelCtl->LevelData().LastTimes = 0.5f;
    game.Tap("UISettlementTimeout/Root/Root2/layout2/BGL_ReplaceDiff/Top/CloseButton", 5);
    // The first tap on quit warns of the streak, the second quits.
    game.Tap("UISettlementInterrupt/Root/QuitButton");
    warnedOf = TextAt(game, "UISettlementInterrupt/Root/OtherGroup/WinStreakTip/Level/Text");
    game.Tap("UISettlementInterrupt/Root/QuitButton");
  }

  // The heads that stand at one of the platform's three fall points once the result has played.
  int HeadsAtFallPoints(int platform, bool includePlayer) {
    const auto map = UIManagerForRcOnly::Instance().GetOpenedWindow<UIMain>();
    const auto& plat = map->Map().Platforms()[platform];
    int count = 0;
    // Within a tenth of the gap between two fall points.
    const float tolerance = 0.1f * std::abs(plat->GetFailedPos(1).x - plat->GetFailedPos(0).x);
    const auto near = [&](const Ref<UIHead_Tile>& head) {
      for (int i = 0; i < 3; ++i) {
        const Vec3 d = head->OwnNode().Position() - plat->GetFailedPos(i);
        if (std::abs(d.x) < tolerance && std::abs(d.y) < tolerance) return true;
      }
      return false;
    };
    for (const auto& head : map->Map().Robots())
      if (head->OwnNode().ActiveSelf() && near(head)) ++count;
    if (includePlayer && near(map->Map().Me())) ++count;
    return count;
  }

  // After a win, the invitation that the lobby's chain pops starts a challenge: the matching plays.
  void StartFromThePoppedInvitation() {
    ToTheLobby(12);
    WinALevel();
    game.WaitUntil(
        "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
    WaitForPopup("UIWinStreak/Root/BeginGroup/ContinueButton");
    ASSERT_TRUE(RcLobTaskSystem::Instance().IsRunning());
    game.Tap("UIWinStreak/Root/BeginGroup/ContinueButton");
    game.WaitFor("UIWinStreakMatch/Root/MiddleGroup/NumberText", 2);
  }

  // The lobby's chain goes on past the contest to its end, the popups it still holds closed as they come.
  void ExpectTheChainToRunOn() {
    for (int i = 0; i < 60 && RcLobTaskSystem::Instance().IsRunning(); ++i) {
      CloseTMLobbyPopups(game, 0.25);
    }
    EXPECT_FALSE(RcLobTaskSystem::Instance().IsRunning()) << "the lobby's popups wait for the contest's window";
    EXPECT_TRUE(RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby));
  }

  // From the lobby's entrance: the waiting window starts a challenge, its matching and its map are closed.
  void BeginAChallenge() {
    game.Tap(Entrance());
    game.Tap("UIWinStreak/Root/BeginGroup/ContinueButton");
    game.Tap("UIWinStreakMatch/Root/ButtonClose", 6);
    game.Tap("UIWinStreakMain/Root/TopGroup/CloseBtn", 5);
    game.WaitForGone("UIWinStreakMain");
  }

  void WaitForTheResult() {
    game.WaitFor("UIWinStreakMain/Root/ButtonClose", 8);
    game.Wait(0.8);
  }

  Driver game;
  Ref<Node> entrance;
  // The wins that the quit window's warning said would be lost, at the last loss.
  std::string warnedOf;
};

TEST_F(TMWinStreakJourney, TheWaitingWindowStartsAChallengeAWinJumpsAndALossLeadsToTheLevelFailedWindow) {
  ToTheLobby();
  game.Tap(Entrance());
  game.Tap("UIWinStreak/Root/BeginGroup/ContinueButton");
  EXPECT_TRUE(Streak().IsInChallenge());
  EXPECT_EQ(TextAt(game, "UIWinStreakMatch/Root/MiddleGroup/NumberText"), "0/100");
  game.WaitFor("UIWinStreakMatch/Root/ButtonClose", 6);
  EXPECT_EQ(TextAt(game, "UIWinStreakMatch/Root/MiddleGroup/NumberText"), "100/100");
  game.Tap("UIWinStreakMatch/Root/ButtonClose");
  game.Tap("UIWinStreakMain/Root/TopGroup/CloseBtn", 5);
  game.WaitForGone("UIWinStreakMain");

  // A win: the player's head jumps to the first platform, three robots fall at the start.
  WinALevel();
  WaitForTheResult();
  EXPECT_EQ(Data().Level(), 1);
  EXPECT_LT(Data().RobotCount(), 99);
  EXPECT_EQ(HeadsAtFallPoints(0, false), 3);
  EXPECT_EQ(TextAt(game, "UIWinStreakMain/Root/TopGroup/Levels/NumberText"), "1/7");
  game.Tap("UIWinStreakMain/Root/ButtonClose");
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);

  // A loss: the quit window warns of the one win that the map counted, not of the level being played; the player and
  // two robots fall at platform 1, and the map leads on to the level-failed window.
  const int robots = Data().RobotCount();
  LoseALevel();
  EXPECT_EQ(warnedOf, "1/7");
  WaitForTheResult();
  EXPECT_FALSE(Streak().IsInChallenge());
  EXPECT_EQ(Data().Level(), 1);
  EXPECT_LE(Data().RobotCount(), robots);
  EXPECT_EQ(HeadsAtFallPoints(1, true), 3);
  game.Tap("UIWinStreakMain/Root/ButtonClose");
  game.WaitFor("UISettlementFail", 5);
  const auto fail = UIManagerForRcOnly::Instance().GetOpenedWindow<IFRcFailController>();
  ASSERT_TRUE(fail);
  EXPECT_EQ(fail->FailReason(), kFailTimeout) << "the reason the level ended";
  game.Tap("UISettlementFail/Root/BGGroup/CloseButton");
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);

  // The loss waits FailWaitTime; then the waiting window invites again.
  game.Tap(Entrance());
  game.WaitFor("UIWinStreak/Root/FailedGroup", 5);
  EXPECT_FALSE(game.Sees("UIWinStreak/Root/BeginGroup"));
  game.Skip(Streak().BaseConfig()->FailWaitTime + 2);
  game.WaitFor("UIWinStreak/Root/BeginGroup/ContinueButton", 5);
  game.Tap("UIWinStreak/Root/CloseButton");
}

// The map that a level's result opens keeps the banner's room of the window's shape after a resize, as the map opened
// at that shape keeps it.
TEST_F(TMWinStreakJourney, TheMapOverALevelResizedKeepsTheBannersRoomOfTheNewShape) {
  const auto laidOut = [&] {
    return std::array{ScreenRectOf(*game.Find("UIWinStreakMain/Root")), ScreenRectOf(*game.Find("UIWinStreakMain/BG"))};
  };
  ToTheLobby();
  BeginAChallenge();
  WinALevel();
  WaitForTheResult();
  ASSERT_TRUE(AdSubSystem::Instance().CanPlayBannder(RcModel::kBannerPlacement)) << "a banner below the map";
  Screen::SetSize(1280, 720);
  game.Wait(0.5);
  const auto resized = laidOut();
  game.Tap("UIWinStreakMain/Root/ButtonClose");
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
  WinALevel();
  WaitForTheResult();
  const auto opened = laidOut();
  for (size_t part = 0; part < opened.size(); ++part) {
    EXPECT_NEAR(resized[part].y, opened[part].y, 1) << "part " << part;
    EXPECT_NEAR(resized[part].height, opened[part].height, 1) << "part " << part;
  }
}

TEST_F(TMWinStreakJourney, SevenWinsPayTheShareOnceAndATimedOutChallengeEndsAtTheNextLevelStart) {
  ToTheLobby();
  BeginAChallenge();
  const int cash = WinTheSeventh();
  const int share = static_cast<int>(std::ceil(Streak().RewardCnt() / (Data().RobotCount() + 1.0)));
  EXPECT_EQ(ItemModel::Instance().GetNum(Model::kCash), cash + share) << "paid as the seventh win was applied";
  EXPECT_EQ(TextAt(game, "UIWinStreakSuccess/Root/MiddleGroup/CoinGroup/CoinText"), std::to_string(share));
  game.Wait(1.6);
  game.Tap("UIWinStreakSuccess/Root/ButtonClose");
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 15);
  game.Wait(1);
  EXPECT_EQ(ItemModel::Instance().GetNum(Model::kCash), cash + share) << "once";
  EXPECT_TRUE(Streak().CurrentTurnRewardState());

  // In the next turn a new challenge runs out of time in the lobby and ends as the next level starts.
  game.Skip(24 * 3600);
  BeginAChallenge();
  game.Skip(Streak().BaseConfig()->TimeLimit + 2);
  game.Wait(1.2);
  EXPECT_TRUE(Streak().IsInChallenge()) << "it stays running in the lobby";
  IntoTheLevel();
  EXPECT_FALSE(Streak().IsInChallenge());
  EXPECT_EQ(Data().EnterLevel(), 1);
}

TEST_F(TMWinStreakJourney, TheWaitingWindowPopsOnANewDaysFirstCheckAfterALevel) {
  ToTheLobby(12);
  WinALevel();
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
  // The first check of the day pops the invitation; its close lets the lobby's chain go on.
  WaitForPopup("UIWinStreak/Root/CloseButton");
  game.Tap("UIWinStreak/Root/CloseButton");
  game.WaitForGone("UIWinStreak");
  game.WaitUntil("the lobby's popups", [] { return !RcLobTaskSystem::Instance().IsRunning(); }, 15);

  game.Skip(24 * 3600);
  WinALevel();
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
  WaitForPopup("UIWinStreak/Root/CloseButton");
}

// The matching has no close button: the back key leaves it standing and asks nothing. On the map it closes the window
// as its close button would, and the lobby's chain goes on.
TEST_F(TMWinStreakJourney, TheBackKeyLeavesTheMatchingStandingAndClosesTheMapAsItsCloseButtonWould) {
  StartFromThePoppedInvitation();
  game.Wait(0.5);
  game.Back();
  game.Wait(1);
  EXPECT_FALSE(game.Sees("UIPopupNotice")) << "the quit question over the matching";
  EXPECT_TRUE(game.Sees("UIWinStreakMatch/Root/MiddleGroup/NumberText"));
  game.Tap("UIWinStreakMatch/Root/ButtonClose", 6);
  game.WaitFor("UIWinStreakMain/Root/TopGroup/CloseBtn", 5);
  game.Wait(1);
  game.Back();
  game.WaitForGone("UIWinStreakMain", 3);
  EXPECT_FALSE(game.Sees("UIPopupNotice"));
  EXPECT_TRUE(Streak().IsInChallenge());
  ExpectTheChainToRunOn();
}

// The matching's one button shows once its count is done, and the success window's once its first 1.5 s are over:
// till then the back key leaves each standing, and then it does what the button does. The share is paid once.
TEST_F(TMWinStreakJourney, TheBackKeyGoesOnFromTheMatchingAndTheSuccessAsTheirOneButtonOnceItAnswers) {
  ToTheLobby();
  game.Tap(Entrance());
  game.Tap("UIWinStreak/Root/BeginGroup/ContinueButton");
  game.WaitFor("UIWinStreakMatch/Root/MiddleGroup/NumberText");
  game.Wait(0.5);
  game.Back();
  game.Wait(0.5);
  EXPECT_TRUE(game.Sees("UIWinStreakMatch/Root/MiddleGroup/NumberText")) << "still counting";
  game.WaitFor("UIWinStreakMatch/Root/ButtonClose", 6);
  game.Back();
  game.WaitFor("UIWinStreakMain/Root/TopGroup/CloseBtn", 5);
  game.WaitForGone("UIWinStreakMatch", 3);
  game.Tap("UIWinStreakMain/Root/TopGroup/CloseBtn", 5);
  game.WaitForGone("UIWinStreakMain");

  const int cash = WinTheSeventh();
  const int share = ItemModel::Instance().GetNum(Model::kCash) - cash;
  EXPECT_GT(share, 0);
  game.Back();
  game.Wait(0.5);
  EXPECT_TRUE(game.Sees("UIWinStreakSuccess/Root/ButtonClose")) << "its first 1.5 s";
  game.Wait(1.2);
  game.Back();
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 15);
  game.Wait(1);
  EXPECT_FALSE(game.Sees("UIPopupNotice")) << "no quit question on the way";
  EXPECT_EQ(ItemModel::Instance().GetNum(Model::kCash), cash + share) << "once";
  EXPECT_TRUE(Streak().CurrentTurnRewardState());
}

// A contest that ends while the matching counts closes with no map after it, and the lobby's chain goes on.
TEST_F(TMWinStreakJourney, AContestThatEndsDuringTheMatchingLetsTheLobbysOtherPopupsCome) {
  StartFromThePoppedInvitation();
  // Past the contest's reward time.
  game.Skip(170 * 3600);
  game.Tap("UIWinStreakMatch/Root/ButtonClose", 6);
  game.WaitForGone("UIWinStreakMatch", 2);
  EXPECT_FALSE(Streak().IsValid());
  EXPECT_FALSE(game.Sees("UIWinStreakMain"));
  ExpectTheChainToRunOn();
}

// A player who is no novice any more meets the contest that the local server lists for the game's own schedule, on
// the second day of logins, and its invitation pops as the mode's lobby opens.
using TMWinStreakSchedule = EngineTest;

TEST_F(TMWinStreakSchedule, BringsTheContestToAPlayerWhoIsNoNoviceOnTheSecondDay) {
  ASSERT_EXIT(([] {
                Driver game;
                game.EnterLobby();
                TMatchLobby::MakeAReturningPlayer(5);
                _exit(0);
              }()),
              testing::ExitedWithCode(0), "");
  Driver game;
  game.EnterLobby();
  game.WaitUntil("the contest of row 301", [] { return Streak().HasEntity() && Streak().UserData() == "301"; }, 10);
  game.WaitUntil("the mode's lobby", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab, 15);
  game.WaitFor("UIMain/Root/LevelButton", 10);
  for (int i = 0; i < 60 && !game.Sees("UIWinStreak/Root/BeginGroup/ContinueButton"); ++i) {
    CloseTMGoldenPassOffer();
    CloseTMGiftOffers();
    game.Wait(0.25);
  }
  EXPECT_TRUE(Streak().IsValid());
  game.Tap("UIWinStreak/Root/BeginGroup/ContinueButton");
  EXPECT_TRUE(Streak().IsInChallenge());
}

}  // namespace
}  // namespace velmora

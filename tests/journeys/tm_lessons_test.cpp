#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "drive/driver.h"
#include "drive/node_search.h"
#include "drive/script.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "modes/triplematch/core/collector/rc_co_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "storage/records/activities/storage_activity.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

// A 3D level that teaches something, and the guides that it shows.
struct Lesson {
  int level;
  std::vector<std::string> guides;
};

// Each level that teaches, lost as its first loss once its guides have been followed: the full bar's window takes the
// cash and gives the level back with room in its bar, and the level plays on to a win. The first level's guides lead
// the player through its one triple, which wins it; the golden hatter's second item comes with a streak, not a level.
class TMLesson : public EngineTest, public testing::WithParamInterface<Lesson> {
 protected:
  Driver game;
};

TEST_P(TMLesson, LostOnceAndContinuedItPlaysOnToAWin) {
  constexpr auto kGoOn = "UISettlementInsufficientSpace/PlayButton";
  const Lesson& lesson = GetParam();
  game.EnterLobby();
  TMatchPlayer::MarkGiftOffersShown();
  // The guides of the levels before it have been seen, and its own not yet.
  auto& seen = RcModel::StorageTMatch().Guide().GuideFinished();
  for (const auto& row : RcGuideConfigManager::Instance().GuideList()) {
    if (std::ranges::find(lesson.guides, row->GuideId) == lesson.guides.end()) seen.Set(row->GuideId, row->GuideId);
  }
  TMatchLobby::Enter(game, lesson.level);
  TMatchLobby::StartALevel(game);
  ASSERT_EQ(RcSystem::LevelCtl->LevelData().failCnt, 0) << "the first try";

  // As a script says it.
  std::ostringstream said;
  RunCommand(game, "lose", said);
  for (const std::string& guide : lesson.guides)
    EXPECT_TRUE(MatchGuideSubSystemTM::Instance().IsFinished(guide)) << guide << " was shown and followed";
  const int cash = ItemModel::Instance().GetNum(RcModel::kTMCash);
  const int price = game.AmountOf(std::string(kGoOn) + "/Coin/NumberText");
  ASSERT_GE(cash, price);
  game.Tap(kGoOn);
  game.WaitForGone("UISettlementInsufficientSpace");
  EXPECT_EQ(ItemModel::Instance().GetNum(RcModel::kTMCash), cash - price);
  game.WaitUntil("the level's play again", TMatchLobby::InLevelPlay, 5);
  const auto held = [] {
    return std::ranges::count_if(RcCoSystem::Instance().CollectItems, [](const auto& item) { return item != nullptr; });
  };
  EXPECT_TRUE(game.StepUntil([&] { return held() < RcCoSystem::kSlots; }, 3)) << "the continue leaves room in the bar";

  RunCommand(game, "solve", said);
  game.Tap("UISettlementSuccess/Root/PlayButton", 5);
  TMatchLobby::WaitForTheLobby(game);
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), lesson.level + 1);
}

// From the tap on play to the level's start the HUD is already on the screen: it shows no clock that has run out
// and no goal still to be told, before the level gives it its time and its goals.
TEST(TMLevelStart, TheHudShowsNoClockAndNoGoalBeforeTheLevelGivesThem) {
  constexpr auto kClock = "UITMatchMain/Root/TOPGroup/TimeGroup/TimeText";
  constexpr auto kUntold = "UITMatchMain/Root/TaskGroup/Content/TaskItem/BackBg";
  Driver game;
  game.EnterLobby();
  TMatchPlayer::MarkGiftOffersShown();
  TMatchLobby::MakeAReturningPlayer(12);
  TMatchLobby::Enter(game, 12);
  game.Tap("UIMain/Root/LevelButton", 20);
  game.WaitFor("UILevelPreparation/Root/Root1/PlayButton", 5);
  game.Wait(0.5);
  if (game.CanTap("UILevelPuffHelp/Root/PlayButton")) {
    game.Tap("UILevelPuffHelp/Root/PlayButton");
    game.WaitForGone("UILevelPuffHelp");
  }
  game.Tap("UILevelPreparation/Root/Root1/PlayButton", 5);
  int framesBeforeTheStart = 0;
  for (int frame = 0; frame < 600 && !TMatchLobby::InLevelPlay(); ++frame) {
    if (IFRcMainController::Opened()) {
      ++framesBeforeTheStart;
      if (game.Sees(kClock)) EXPECT_EQ(game.TextOf(kClock), "") << "frame " << frame;
      EXPECT_FALSE(game.Sees(kUntold)) << "frame " << frame;
    }
    game.Step();
  }
  ASSERT_TRUE(TMatchLobby::InLevelPlay());
  EXPECT_GT(framesBeforeTheStart, 0) << "the HUD opens before the level starts";
  game.Wait(1);
  EXPECT_NE(game.TextOf(kClock), "");
}

// The first level's guide to its box and clock waits for the pile to come to rest, and the last apple may be taken
// meanwhile: the level that this wins takes the guide's words with it, which do not come over its level-complete
// window.
TEST(TMLevelStart, AGuideOfTheLevelStandsAsideForItsResult) {
  Driver game;
  game.EnterLobby();
  TMatchPlayer::MarkGiftOffersShown();
  TMatchLobby::Enter(game, 1);
  TMatchLobby::StartALevel(game);
  MatchGuideSubSystemTM& guides = MatchGuideSubSystemTM::Instance();
  for (int guide = 0; guide < 4 && guides.GetCurGuideId() != "GUIDE_105"; ++guide) {
    ASSERT_TRUE(TMatchLobby::GuideShows(game, 5)) << guides.GetCurGuideId();
    ASSERT_TRUE(TMatchLobby::FollowGuide(game));
  }
  // Taken before the guide has come up over the pile at rest.
  ASSERT_EQ(guides.GetCurGuideId(), "GUIDE_105");
  ASSERT_FALSE(GuideView::Get());
  const Ref<Node> apple = guides.GetTarget(GuideTargetTypeTM::MatchItemTripleOfThree, "71");
  ASSERT_TRUE(apple);
  TMatchPlayer::TapNode(*apple, [&] { game.Step(); });
  game.WaitFor("UISettlementSuccess/Root/PlayButton", 10);
  game.Wait(1);
  EXPECT_FALSE(GuideView::Get()) << "the words of " << guides.GetCurGuideId() << " over the level-complete window";
}

// A window of the mode's lobby made for a phone's height fits a square screen whole, its title and close button too,
// and grows back to its own size when the screen is then made a phone's.
TEST(TMLevelStart, ThePrepareWindowFitsASquareScreenAndAPhonesAfterIt) {
  Driver game({.width = 900, .height = 900});
  game.EnterLobby();
  TMatchPlayer::MarkGiftOffersShown();
  TMatchLobby::Enter(game, 3);
  game.Tap("UIMain/Root/LevelButton", 20);
  game.WaitFor("UILevelPreparation/Root/Root1/PlayButton", 5);
  game.Wait(1);
  const auto onScreen = [&](const char* path) {
    const Ref<Node> node = game.Find(path);
    if (!node) return false;
    const Rect area = NodeSearch::ScreenArea(*node), screen(0, 0, Screen::Size().x, Screen::Size().y);
    return area.x >= screen.x && area.y >= screen.y && area.XMax() <= screen.XMax() && area.YMax() <= screen.YMax();
  };
  for (const char* path :
       {"UILevelPreparation/Root/Root1/BGGroup/CloseButton", "UILevelPreparation/Root/Root1/PlayButton"})
    EXPECT_TRUE(onScreen(path)) << path << " at 900 x 900";
  const float square = game.Find("UILevelPreparation")->LocalScale().y;
  EXPECT_LT(square, 1);
  Screen::SetSize(768, 1366);
  game.Wait(0.5);

  for (const char* path :
       {"UILevelPreparation/Root/Root1/BGGroup/CloseButton", "UILevelPreparation/Root/Root1/PlayButton"})
    EXPECT_TRUE(onScreen(path)) << path << " at 768 x 1366";
  // Back at the size that its layout gives it, no smaller than the square screen left it.
  EXPECT_GE(game.Find("UILevelPreparation")->LocalScale().y, square);
}

INSTANTIATE_TEST_SUITE_P(, TMLesson,
                         testing::Values(Lesson{4, {"GUIDE_111"}}, Lesson{6, {"GUIDE_112"}}, Lesson{8, {"GUIDE_115"}},
                                         Lesson{9, {"GUIDE_113"}}, Lesson{10, {"GUIDE_116", "GUIDE_121"}},
                                         Lesson{11, {"GUIDE_114"}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace velmora

#include <gtest/gtest.h>
#include <map>

#include <fmt/ranges.h>

#include "engine/core/frame_notes.h"
#include "engine/data/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "modes/triplematch/core/level/match_purchase_boost_system.h"
#include "modes/triplematch/screens/level/collect_item_view.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "modes/triplematch/screens/level/revive_windows.h"
#include "support/drawing_notes.h"
#include "triplematch/level_fixture.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

class TMatchLevelWindows : public TMatchLevelTest {
 protected:
  template <class T>
  static Ref<T> Opened() {
    return UIManagerForRcOnly::Instance().GetOpenedWindow<T>();
  }
  template <class T>
  static void TapIn(const Ref<T>& window, const std::string& path) {
    ASSERT_TRUE(window) << path;
    const Ref<Node> node = window->OwnNode().Child(path);
    Tap(node.Get());
    Settle();
  }
  static int Coins() { return ItemModel::Instance().GetNum(RcModel::kTMCash); }
  static void SetCoins(int coins) {
    ItemModel& items = ItemModel::Instance();
    if (items.GetNum(RcModel::kTMCash) > 0) items.Cost(RcModel::kTMCash, items.GetNum(RcModel::kTMCash));
    if (coins > 0) items.PayAndGet(RcModel::kTMCash, coins);
  }
  void RunOutOfTime() {
    Left() = 0.01f;
    StepSeconds(0.2);
    Settle();
  }
  static std::string Price(const Ref<IFRcTimeOutController>& window) {
    return window->OwnNode()
        .Child<Text>(std::string(IFRcReviveController::kBase) + "GameObject/PlayButton/Coin/NumberText")
        ->GetText();
  }
  static constexpr auto kPlay = "Root/Root2/layout2/BGL_ReplaceDiff/GameObject/PlayButton";
  static constexpr auto kGiveUp = "Root/Root2/layout2/BGL_ReplaceDiff/Top/CloseButton";
};

TEST_F(TMatchLevelWindows, ATimeOutIsRevivedForCoinsAtTheRowsPriceAndTheClockRunsAgain) {
  Enter(2);
  // No clock of the player's own is spent by a revive.
  ItemModel::Instance().Cost(RcModel::kClock, ItemModel::Instance().GetNum(RcModel::kClock));
  SetCoins(1000);
  RunOutOfTime();
  Ref<IFRcTimeOutController> revive = Opened<IFRcTimeOutController>();
  ASSERT_TRUE(revive);
  EXPECT_TRUE(RcSystem::LevelCtl->LevelStateData().Stopping);
  EXPECT_EQ(Price(revive), "300");
  const float before = Left();
  StepSeconds(1);
  EXPECT_EQ(Left(), before);

  TapIn(revive, kPlay);
  StepSeconds(2.5);
  EXPECT_FALSE(Opened<IFRcTimeOutController>());
  EXPECT_EQ(Coins(), 700);
  EXPECT_TRUE(_hud->TimeEnabled());
  EXPECT_GT(Left(), 25);
  EXPECT_FALSE(RcSystem::LevelCtl->LevelData().isSettlement);

  // The second time-out of the level asks the next row's price; too few coins leave the window as it is.
  SetCoins(100);
  RunOutOfTime();
  revive = Opened<IFRcTimeOutController>();
  ASSERT_TRUE(revive);
  EXPECT_EQ(Price(revive), "600");
  TapIn(revive, kPlay);
  EXPECT_TRUE(Opened<IFRcTimeOutController>());
  EXPECT_EQ(Coins(), 100);
}

TEST_F(TMatchLevelWindows, GivingUpAsksFirstAndAQuitFailsTheLevelByItsReason) {
  Enter(2);
  RunOutOfTime();
  const Ref<IFRcTimeOutController> revive = Opened<IFRcTimeOutController>();
  TapIn(revive, kGiveUp);
  Ref<IFRcLevelInterruptController> quit = Opened<IFRcLevelInterruptController>();
  ASSERT_TRUE(quit);
  // The star and a life are what a quit loses here.
  EXPECT_EQ(quit->LoseItemDatas().size(), 2u);
  TapIn(quit, "Root/StayButton");
  EXPECT_FALSE(Opened<IFRcLevelInterruptController>());
  EXPECT_TRUE(Opened<IFRcTimeOutController>());

  TapIn(revive, kGiveUp);
  TapIn(Opened<IFRcLevelInterruptController>(), "Root/QuitButton");
  EXPECT_FALSE(Opened<IFRcTimeOutController>());
  const Ref<IFRcFailController> fail = Opened<IFRcFailController>();
  ASSERT_TRUE(fail);
  EXPECT_EQ(fail->FailReason(), kFailTimeout);
  EXPECT_TRUE(RcSystem::LevelCtl->LevelData().isSettlement);

  // Try again spends exactly one life.
  ItemModel::Instance().PayAndGet(RcModel::kTMTicket, 2);
  const int lives = ItemModel::Instance().GetNum(RcModel::kTMTicket);
  Count(TMatchEvents::kTryAgain);
  TapIn(fail, "Root/PlayButton");
  EXPECT_EQ(ItemModel::Instance().GetNum(RcModel::kTMTicket), lives - 1);
  EXPECT_EQ(Count(TMatchEvents::kTryAgain), 1);
}

TEST_F(TMatchLevelWindows, WithoutARowForTheCountOnlyTheVideoAndGivingUpAreOffered) {
  Enter(2);
  // No row has Times at or below this count.
  MatchPruchaseBoostSystemTM::Instance().RetainPurchaseCntInSingleLevel = -1;
  SetCoins(1000);
  RunOutOfTime();
  const Ref<IFRcTimeOutController> revive = Opened<IFRcTimeOutController>();
  ASSERT_TRUE(revive);
  EXPECT_FALSE(revive->OwnNode().Child(kPlay)->ActiveSelf());
  EXPECT_TRUE(revive->OwnNode().Child(kGiveUp)->ActiveInHierarchy());
  EXPECT_EQ(Coins(), 1000);
}

TEST_F(TMatchLevelWindows, AWinShowsItsStarsKeepsTheResultForTheLobbyAndLeavesForIt) {
  Enter(2);
  const auto& layout = *_enter.LayoutRcCfg;
  Left() = static_cast<float>(layout.LevelTimes);
  for (size_t i = 0; i < layout.TargetItemId.size(); ++i) {
    for (int n = 0; n < layout.TargetItemCnt[i]; ++n)
      Send(std::make_shared<MatchTripleEvent>(layout.TargetItemId[i], -1));
  }
  StepSeconds(2);
  const Ref<IFRcWinController> win = Opened<IFRcWinController>();
  ASSERT_TRUE(win);
  EXPECT_TRUE(win->OwnNode().Child("Root/StarsGroup/Stars3/Icon")->ActiveSelf());
  EXPECT_TRUE(win->RewardList().empty());
  const auto stored = RcLevelData::FromJson(Preferences::GetString(StateRcLob::kLevelResultKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->level, 2);
  EXPECT_TRUE(stored->win);
  for (const char* flag : {"RcResultExecuteStar", "RcResultExecuteWeeklyChallenge", "RcResultExecuteLast"})
    EXPECT_EQ(Preferences::GetInt(flag, 1), 0) << flag;
  // Each star's row says how many seconds it stands for.
  const Rc::Global& global = TMatchConfigManager::Instance().GlobalConfig();
  ASSERT_FALSE(global.MatchLevelWinStartCnt.empty());
  const int row = global.MatchLevelWinStartCnt[0];
  const int seconds = static_cast<int>(global.MatchLevelWinStartRate[0] / 100.f * layout.LevelTimes);
  EXPECT_EQ(
      win->OwnNode().Child(fmt::format("Root/StarsGroup/Stars{0}/PlayText", row))->GetInChildren<Text>(true)->GetText(),
      fmt::format("{0}s", seconds));
  // The caption says over how much time left the second and the third star come: the tops of the first two bands.
  std::map<int, int> tops;
  for (size_t i = 0; i < global.MatchLevelWinStartCnt.size(); ++i)
    tops[global.MatchLevelWinStartCnt[i]] =
        static_cast<int>(global.MatchLevelWinStartRate[i] / 100.f * layout.LevelTimes);
  ASSERT_TRUE(tops.contains(1) && tops.contains(2));
  const std::string hint =
      win->OwnNode().Child("Root/InsideGroup/Time/StarsHint")->GetInChildren<Text>(true)->GetText();
  EXPECT_NE(hint.find(fmt::format("{0}s", tops[1])), std::string::npos) << hint;
  EXPECT_NE(hint.find(fmt::format("{0}s", tops[2])), std::string::npos) << hint;

  TapIn(win, "Root/PlayButton");
  EXPECT_FALSE(Opened<IFRcWinController>());
}

// Under each star stands the most time left that still gives only that many stars, and the caption names the times
// left over which the second and the third come: a win at a star's seconds shows that star's count, a second more shows
// one star more, at both tops and on a level of 105 seconds, whose half is no whole second, and on one of 120.
TEST_F(TMatchLevelWindows, TheStarsSecondsAndTheirCaptionAgreeWithTheStarsThatAWinShows) {
  struct Case {
    int level, levelTimes, left, stars;
    bool top;
  };
  // Up to 20 % of the time left gives one star, up to 50 % two, above that three.
  for (const Case& c :
       {Case{2, 105, 21, 1, true}, Case{2, 105, 22, 2, false}, Case{2, 105, 52, 2, true}, Case{2, 105, 53, 3, false},
        Case{4, 120, 24, 1, true}, Case{4, 120, 25, 2, false}, Case{4, 120, 60, 2, true}, Case{4, 120, 61, 3, false}}) {
    SCOPED_TRACE(fmt::format("level {0}, {1} s left", c.level, c.left));
    Enter(c.level);
    ASSERT_EQ(_enter.LayoutRcCfg->LevelTimes, c.levelTimes);
    Send(std::make_shared<MatchGameTimePauseEvent>("Guide", true));
    Left() = static_cast<float>(c.left);
    Send(std::make_shared<BaseEvent>(TMatchEvents::kTargetFinish));
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Opened<IFRcWinController>()); }));
    const Ref<IFRcWinController> win = Opened<IFRcWinController>();
    const Node& root = win->OwnNode();
    const int shown = 1 + root.Child("Root/StarsGroup/Stars2/Icon")->ActiveSelf() +
                      root.Child("Root/StarsGroup/Stars3/Icon")->ActiveSelf();
    EXPECT_EQ(shown, c.stars);
    const auto seconds = [&](int star) {
      return root.Child(fmt::format("Root/StarsGroup/Stars{0}/PlayText", star))->GetInChildren<Text>(true)->GetText();
    };
    // The time left is the top of its star's band, or one second over the band below.
    if (c.top)
      EXPECT_EQ(seconds(c.stars), fmt::format("{0}s", c.left));
    else
      EXPECT_EQ(seconds(c.stars - 1), fmt::format("{0}s", c.left - 1));
    EXPECT_EQ(seconds(3), fmt::format("{0}s", c.levelTimes));
    const std::string first = seconds(1), second = seconds(2);
    EXPECT_EQ(root.Child("Root/InsideGroup/Time/StarsHint")->GetInChildren<Text>(true)->GetText(),
              fmt::format("Over {0} left: 2 stars. Over {1}: 3 stars", first, second));
    win->CloseOnClick();
    _driving.Stop();
    _level.Exit();
    Step();
  }
}

// With a reward to show, the time left stands higher, between the stars and the rewards: the caption that says what
// the stars count is read clear of the stars' seconds, the time and the rewards.
TEST_F(TMatchLevelWindows, AWinWithRewardsShowsTheStarsCaptionClearOfTheTime) {
  Enter(2);
  const auto& rows = TMatchConfigManager::Instance().ItemRcList();
  const auto boost = std::ranges::find_if(rows, [](const auto& row) { return row->BoosterId != 0; });
  ASSERT_NE(boost, rows.end());
  IFRcMainCollectItemView::collectItems[(*boost)->Id] = 2;
  Send(std::make_shared<BaseEvent>(TMatchEvents::kTargetFinish));
  ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Opened<IFRcWinController>()); }));
  const Ref<IFRcWinController> win = Opened<IFRcWinController>();
  ASSERT_FALSE(win->RewardList().empty());
  const auto rect = [&](const char* path) { return win->OwnNode().Child(path)->GetRect()->WorldRect(); };
  const Rect hint = rect("Root/InsideGroup/Time/StarsHint");
  for (const char* other : {"Root/InsideGroup/Time", "Root/InsideGroup/Items", "Root/StarsGroup/Stars1/PlayText",
                            "Root/StarsGroup/Stars2/PlayText"}) {
    const Rect r = rect(other);
    const bool apart = hint.YMax() <= r.YMin() + 0.001f || r.YMax() <= hint.YMin() + 0.001f ||
                       hint.XMax() <= r.XMin() || r.XMax() <= hint.XMin();
    EXPECT_TRUE(apart) << other << " " << r.YMin() << ".." << r.YMax() << " hint " << hint.YMin() << ".."
                       << hint.YMax();
  }
}

// Readied a few seconds into play, the win window's first frame draws none of its letters. Only its time left is the
// win's own to tell; here the clock stands at none left, as the window's layout shows it.
TEST_F(TMatchLevelWindows, AWinWindowReadiedInPlayFindsItsLettersDrawn) {
  Enter(2);
  Send(std::make_shared<MatchGameTimePauseEvent>("Guide", true));
  Left() = 0.5f;
  FrameNotes::Listen(true);
  StepSeconds(4);
  DrawingNotes();
  const auto& layout = *_enter.LayoutRcCfg;
  for (size_t i = 0; i < layout.TargetItemId.size(); ++i) {
    for (int n = 0; n < layout.TargetItemCnt[i]; ++n)
      Send(std::make_shared<MatchTripleEvent>(layout.TargetItemId[i], -1));
  }
  ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Opened<IFRcWinController>()); }));
  const std::vector<std::string> notes = DrawingNotes();
  FrameNotes::Listen(false);
  EXPECT_FALSE(std::ranges::any_of(notes, [](const std::string& note) { return note.starts_with("glyphs drawn"); }))
      << fmt::format("{}", fmt::join(notes, "; "));
}

// The won level's window waits a moment: a level left meanwhile opens none, neither over the next level nor later.
TEST_F(TMatchLevelWindows, ALevelLeftBeforeItsWinWindowOpensNoneOverTheNextLevel) {
  Enter(2);
  Send(std::make_shared<BaseEvent>(TMatchEvents::kTargetFinish));
  ASSERT_TRUE(RcSystem::LevelCtl->LevelData().win);
  _driving.Stop();
  _level.Exit();
  Step();
  Enter(2);
  StepSeconds(RcNormalLevelCtl::kWinWindowDelayMs / 1000.0 + 0.5);
  EXPECT_FALSE(Opened<IFRcWinController>());
  EXPECT_FALSE(RcSystem::LevelCtl->LevelStateData().Stopping);
}

TEST_F(TMatchLevelWindows, TheQuitConfirmationFromThePauseWindowEndsInTheFailWindowWithReasonZero) {
  Enter(2);
  Tap(_hud->OwnNode().Child("Root/PropGroup/Halt").Get());
  Settle();
  const Ref<IFRcLevelPauseController> pause = Opened<IFRcLevelPauseController>();
  ASSERT_TRUE(pause);
  EXPECT_TRUE(RcSystem::LevelCtl->LevelStateData().Stopping);
  const bool music = AudioManager::Instance().MusicClose();
  TapIn(pause, "Root/RT/BtMusic");
  EXPECT_NE(AudioManager::Instance().MusicClose(), music);
  EXPECT_EQ(pause->OwnNode().Child("Root/RT/BtMusic/Off")->ActiveSelf(), !music);
  TapIn(pause, "Root/RT/BtQuit");
  EXPECT_FALSE(Opened<IFRcLevelPauseController>());
  TapIn(Opened<IFRcLevelInterruptController>(), "Root/QuitButton");
  const Ref<IFRcFailController> fail = Opened<IFRcFailController>();
  ASSERT_TRUE(fail);
  EXPECT_EQ(fail->FailReason(), kFailForceExit);
}

// A revive offer stands whole on the screen, above the banner along its foot, on a screen shorter than a phone's as on
// a phone's, also when the window is resized while it is open.
TEST_F(TMatchLevelWindows, AReviveOfferStandsWholeAboveTheBannerOnEveryShape) {
  const auto expectWhole = [&](const std::string& when) {
    SCOPED_TRACE(when);
    const Ref<IFRcTimeOutController> revive = Opened<IFRcTimeOutController>();
    ASSERT_TRUE(revive);
    const float banner = RcModel::Instance().GetAdaptiveBannerHeight() * UIRoot::Instance().GetScreenCanvasScale().y;
    ASSERT_GT(banner, 0) << "a level with a banner below it";
    const Rect panel = ScreenRectOf(*revive->OwnNode().Child("Root/Root2"));
    EXPECT_GE(panel.y, banner - 1) << "above the banner";
    EXPECT_LE(panel.YMax(), Screen::Size().y + 1) << "below the screen's top";
    EXPECT_GE(ScreenRectOf(*revive->OwnNode().Child(kPlay)).y, banner) << "the button to play on";
    EXPECT_LE(ScreenRectOf(*revive->OwnNode().Child(kGiveUp)).YMax(), Screen::Size().y) << "the button to give up";
  };
  Screen::SetSize(1280, 720);
  Enter(2);
  RunOutOfTime();
  expectWhole("opened at 1280x720");
  // Resized to each shape in turn, and back to a phone's, where it has room and stands at its own size, the banner's
  // height above the middle.
  for (const auto [w, h] : {std::pair{768, 1664}, {1024, 1366}, {900, 900}, {540, 960}, {768, 1366}}) {
    Screen::SetSize(w, h);
    Settle();
    expectWhole(fmt::format("resized to {}x{}", w, h));
  }
  Node& panel = *Opened<IFRcTimeOutController>()->OwnNode().Child("Root/Root2");
  const float canvas = UIRoot::Instance().GetScreenCanvasScale().y;
  const float banner = RcModel::Instance().GetAdaptiveBannerHeight() * canvas;
  EXPECT_NEAR(ScreenRectOf(panel).Center().y, Screen::Size().y * 0.5f + banner, 1);
  EXPECT_NEAR(ScreenRectOf(panel).height, panel.GetRect()->Height() * canvas, 1);
  Screen::Reset();
}

}  // namespace
}  // namespace velmora

/*
 * Drives the level rush manager inside a running game and checks how its progress, boxes, windows
 * and server rows behave. The fixture enters the lobby, lists one activity around the server's
 * present time, and then reports wins and failures straight to the manager. Progress, popup marks
 * and the level's kind sit in stored records and singletons that the tests share with the manager,
 * so a test sets the kind before it reports a result. The order is fixed: list, let the game step,
 * mark the first window as seen, then play.
 */
#include "drive/driver.h"
#include "drive/tile_play.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/slider.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_data_model.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;

// The rush on its shipped track (20 steps, boxes on 5, 10, 15 and 20), open in the running game.
class LevelRushTest : public EngineTest {
 protected:
  LevelRushTest() { game.EnterLobby(); }

  // The activity runs from an hour ago to an hour ahead and pays rewards for one hour more. Times
  // come from the server's clock, and the two steps let the game take in the parsed list.
  void List() {
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(10);
    proto::SGetResActivities list;
    const int64_t now = APIManager::Instance().GetServerTime();
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id("rush_test");
    entry.set_activity_type(rush.Guid());
    entry.set_start_time(now - kHour);
    entry.set_end_time(now + kHour);
    entry.set_reward_end_time(now + 2 * kHour);
    ActivityManager::Instance().ParseActivityServerData(list);
    game.Step(2);
  }
  void Open() {
    List();
    ASSERT_TRUE(rush.IsEnable());
    // Wins count only after this mark is set; without it Win would leave the progress at 0.
    Record().SetIsFirstPopuped(true);
    Level().levelEnum = LevelEnum::Normal;
  }
  // A won level as the level flow tells it: the step is taken with the win, and the victory window only shows it.
  void Win() {
    rush.ActiveActivityGuid();
    rush.LevelComplete();
  }
  void CloseRewardWindows() {
    // The path is looked up again after each close, so several reward windows in a row are all
    // closed. The steps let one close finish before the next lookup.
    while (const auto window = UIManager::Instance().GetOpenedWindowByPath("Prefabs/Home/CommonGetRewardBox")) {
      window->CloseWindowWithinUIMgr();
      game.Step(2);
    }
  }

  static StorageLevelRushActivity& Record() { return *ActivityLevelRushManager::Instance().LevelRushStorange(); }
  static LevelDataModel& Level() { return LevelDataModel::Instance(); }
  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

  Driver game;
  ActivityLevelRushManager& rush = ActivityLevelRushManager::Instance();
};

TEST_F(LevelRushTest, AReachedBoxStopsTheClimbUntilItIsPaidOnce) {
  Open();
  std::vector<int> boxes;
  for (const LevelRushData* step : rush.LevelRushRewardDatas()) boxes.push_back(step->Id);
  EXPECT_EQ(boxes, (std::vector<int>{5, 10, 15, 20}));
  EXPECT_EQ(rush.LevelRushDatas().size(), 20u);

  // Six wins are reported but five count: the fifth reaches the box on 5, and the sixth finds it
  // still unpaid.
  for (int i = 0; i < 6; ++i) Win();
  EXPECT_EQ(rush.CurProgress(), 5) << "the box on 5 holds the climb";
  EXPECT_EQ(rush.GetProgressStr(), "5/20");

  // Read before the box is opened, so the difference holds the whole payment whether it is booked
  // at the opening or at the closing of the window.
  const int coins = Coins();
  ASSERT_TRUE(rush.OpenRewardBox({}));
  // Asked again by the step, the window or the video before the window closes: nothing more.
  EXPECT_FALSE(rush.OpenRewardBox({}));
  CloseRewardWindows();
  EXPECT_EQ(Coins(), coins + 100);
  EXPECT_TRUE(rush.IsRewardBox(5));
  // The climb goes on from 5 to 6. The win that was held back by the box is lost, not made up for.
  Win();
  EXPECT_EQ(rush.CurProgress(), 6);
}

TEST_F(LevelRushTest, InItsRewardTimeTheRushPopsOnlyForABoxDue) {
  Open();
  EXPECT_TRUE(rush.CanAutoPop());
  // Skip takes seconds: 1.5 * 3,600,000 / 1000 = 5400 s, half an hour past the end and half an
  // hour before the rewards end.
  game.Skip(1.5 * kHour / 1000);
  ASSERT_TRUE(rush.IsActivityInReward());
  EXPECT_FALSE(rush.CanAutoPop());
  // Five steps from 0 land on the first box, so there is now something to collect and the popup is
  // allowed again.
  rush.DebugAddProgress(5);
  EXPECT_TRUE(rush.CanAutoPop());
  EXPECT_EQ(rush.GetRewards(rush.GetLevelRushData(5)->RewardBoxId), rush.GetCurrRewards());
}

TEST_F(LevelRushTest, OnlyNormalAndCollectingWinsCountAndOnlyOnceTheWindowWasSeen) {
  List();
  Level().levelEnum = LevelEnum::Normal;
  Win();
  EXPECT_EQ(rush.CurProgress(), 0) << "before the first window";
  Record().SetIsFirstPopuped(true);
  const struct {
    LevelEnum kind;
    int steps;
  } cases[] = {{LevelEnum::Normal, 1},       {LevelEnum::ActivityCollect, 1}, {LevelEnum::Challenge, 0},
               {LevelEnum::ChallengeNew, 0}, {LevelEnum::Collect, 0},         {LevelEnum::FlowerDungeon, 0}};
  // The progress is read anew for each kind, so each expectation is a difference. The two kinds
  // that count bring it to 2, short of the box on 5 that would hold the climb and hide a step.
  for (const auto& [kind, steps] : cases) {
    Level().levelEnum = kind;
    const int before = rush.CurProgress();
    Win();
    EXPECT_EQ(rush.CurProgress(), before + steps) << EnumName(kind);
  }
  Level().levelEnum = LevelEnum::Normal;
}

TEST_F(LevelRushTest, AFailedLevelSetsTheTrackBackWhateverItsKind) {
  Open();
  for (int i = 0; i < 3; ++i) Win();
  Level().levelEnum = LevelEnum::Challenge;
  // LevelFail looks at the level's kind and leaves the track alone for a challenge, while
  // ResetLevelRushProgress clears it without regard to the kind.
  rush.LevelFail();
  EXPECT_EQ(rush.CurProgress(), 3) << "the level flow's reset, not the result, covers challenges";
  rush.ResetLevelRushProgress();
  EXPECT_EQ(rush.CurProgress(), 0);
  Level().levelEnum = LevelEnum::Normal;
  // The win lifts the progress off 0, so the 0 expected after LevelFail can only come from its
  // reset.
  Win();
  rush.LevelFail();
  EXPECT_EQ(rush.CurProgress(), 0);
}

// A win that the rush did not count, in its reward time or before its first window, must not leave the level
// looking unfinished: the entrance would reset the track and lose a box that is due.
TEST_F(LevelRushTest, AnyNormalWinEndsTheLevelForTheEntrance) {
  // Only listed, not opened: the first window is still unseen, so the rush does not count this
  // win, yet the flag must be cleared.
  List();
  StorageHome& home = *StorageManager::GetStorage<StorageHome>();
  home.SetGetInLevelRush(true);
  Level().levelEnum = LevelEnum::Normal;
  Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(Game::M3GameEvent::M3_GAME_VICTORY);
  EXPECT_FALSE(home.GetInLevelRush());
}

TEST_F(LevelRushTest, TheDailyPopCountsOnlyWhenItsWindowOpened) {
  List();
  EnterLevel(game, 12);
  // CanShowUI does more than ask: when it succeeds it opens the window and writes the mark and the
  // time. A refusal must write neither, or the day's popup would be used up unseen.
  EXPECT_FALSE(rush.CanShowUI()) << "no window during a level";
  EXPECT_FALSE(Record().IsFirstPopuped());
  EXPECT_EQ(Record().PopupTimeStampMs(), 0u);
}

TEST_F(LevelRushTest, TheDailyPopShowsOnceADay) {
  List();
  EXPECT_TRUE(rush.CanShowUI());
  EXPECT_TRUE(Record().IsFirstPopuped());
  EXPECT_NE(Record().PopupTimeStampMs(), 0u);
  EXPECT_TRUE(UIManager::Instance().GetOpenedWindowByPath(ActivityLevelRushContants::MainUI));
  // Closed first, so that the second refusal comes from the day's stamp and not from a window that
  // is still open.
  UIManager::Instance().CloseWindow(ActivityLevelRushContants::MainUI);
  game.Step(2);
  EXPECT_FALSE(rush.CanShowUI()) << "the same day";
}

// The bar that leads into the first step runs on the line of the bars between the steps, through the middle of their
// numbers.
TEST_F(LevelRushTest, TheTracksFirstBarRunsOnTheLineOfTheOthers) {
  Open();
  ASSERT_TRUE(rush.OpenMainUI(false));
  game.Step(2);
  const auto window = UIManager::Instance().GetOpenedWindowByPath(ActivityLevelRushContants::MainUI);
  ASSERT_TRUE(window);
  const Ref<Node> content = window->OwnNode().Child("Root/Preview/Scroll/Viewport/Content");
  ASSERT_TRUE(content);
  // Screen rectangles put nodes with different parents in one coordinate system, so their centres
  // can be compared.
  const auto middle = [](Node& node) { return ScreenRectOf(node).Center().y; };
  Ref<Node> step;
  for (const Ref<Node>& child : content->Children()) {
    if (child->ActiveSelf() && child->Name() == "Item") {
      step = child;
      break;
    }
  }
  ASSERT_TRUE(step) << "the track's steps";
  const float line = middle(*step->Child("Lock"));
  const std::vector<Ref<Slider>> bars = content->GetAllInChildren<Slider>();
  // An empty list would let the loop below pass without comparing anything.
  ASSERT_GT(bars.size(), 2u);
  for (const Ref<Slider>& bar : bars) EXPECT_NEAR(middle(bar->OwnNode()), line, 1) << bar->OwnNode().Name();
}

// Rows from the server that cannot be climbed keep the rush closed; a box id of 0 is no box.
TEST_F(LevelRushTest, ATrackWithoutAnIntervalStaysClosedAndBoxZeroIsNone) {
  const auto sheets = [](int interval) {
    return R"({"mapping": [{"Id": 1, "UserGroup": 100, "ActivityId": 1}],
      "activityconfig": [{"Id": 1, "OpenType": [1], "OpenTypeParam": [5], "ChestInterval": )" +
           std::to_string(interval) + R"(, "MaxLevel": 10, "RewardBoxList": [0, 3]}],
      "rewardboxconfig": [{"Id": 0, "RewardIds": [101], "Nums": [5]}, {"Id": 3, "RewardIds": [101, 201], "Nums": [50]}]})";
  };
  List();
  const auto serve = [&](int interval) {
    LevelRushConfigManager::Instance().InitConfig(MetaData{38, 38, 100}, sheets(interval));
    ASSERT_TRUE(LevelRushConfigManager::Instance().IsRemote());
    // Cleared so that the flag tells the outcome of this set-up alone: an interval of 0 must leave
    // it false.
    rush.IsInited = false;
    rush.InitServerDataFinish();
  };
  serve(0);
  EXPECT_FALSE(rush.IsInited);
  EXPECT_FALSE(rush.IsEnable());

  serve(5);
  ASSERT_TRUE(rush.IsEnable());
  // An interval of 5 up to level 10 puts boxes on 5 and 10, which take the ids 0 and 3 in order.
  // Step 5 therefore has no box and step 10 has box 3.
  for (const int step : {1, 2, 5}) EXPECT_FALSE(rush.IsExistRewardBox(step)) << step;
  EXPECT_TRUE(rush.IsExistRewardBox(10));
  const ResList box = rush.GetRewards(3);
  ASSERT_EQ(box.size(), 1u) << "pairs stop at the shorter list";
  EXPECT_EQ(box[0].count, 50);
}

}  // namespace
}  // namespace velmora

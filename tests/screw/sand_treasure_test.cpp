/*
 * Runs the screw mode's sand treasure through the driver, from the count of passed screw levels
 * and the activity list to the shovels, chests and windows that follow. The tests put the stored
 * record into the state they need, then let the activity react: to a refresh, to the level events
 * of a win, or to the running screen. The activity is a singleton working on stored records, and
 * the tests refresh it by hand after changing the level count or the armed flag.
 */
#include <gtest/gtest.h>

#include "drive/driver.h"
#include "drive/streaks.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/sandytreasure/sm_sandy_treasure.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/lesson_pointing.h"

namespace velmora::ScrewScripts {
namespace {

// The screw treasure on its shipped rows, seen from 3 passed screw levels and open from 5, at the screw home.
class ScrewSandTreasure : public testing::Test {
 protected:
  // Six passed levels are one more than the run needs to open, so a run listed by a test is open
  // at once unless the test lowers the count.
  ScrewSandTreasure() {
    game.EnterLobby();
    Passed(6);
  }

  static void Passed(int levels) { StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(levels); }
  // `hoursLeft` 0 puts the run in its reward time.
  void List(const std::string& id, int hoursLeft = 1) { ListSandRun(game, treasure, id, hoursLeft); }
  // A screw level starts and is won; the win is counted before the activities hear of it.
  static void PlayAndWin() {
    auto& levels = Game::EventManager::Instance().M3GameDispatcher();
    levels.DispatchEvent(Game::M3GameEvent::M3_LEVEL_START_SM);
    auto& record = *StorageManager::GetStorage<StorageScrewMatch>();
    record.SetCurLevel(record.CurLevel() + 1);
    levels.DispatchEvent(Game::M3GameEvent::M3_GAME_VICTORY_SM);
  }
  StorageSandyTreasureActivity& Record() { return treasure.StorageSandyTreasure(); }

  // Declared before the treasure because members are initialised in order, so the driver is up
  // before the manager's instance is fetched.
  Driver game;
  SandTreasureActivity& treasure = SMActivitySandyTreasureManager::Instance();
};

TEST_F(ScrewSandTreasure, EveryWonScrewLevelFromTheOpenLevelOnEarnsTheNextShovelsOfItsTable) {
  Passed(2);
  List("sm_sand_a");
  EXPECT_FALSE(treasure.Rules().IsPreviewOpen()) << "seen from 3 passed levels";
  Passed(3);
  // The level count was written straight to storage, so the activity is asked to judge its
  // conditions anew.
  treasure.UpdateActivityState();
  EXPECT_TRUE(treasure.Rules().IsPreviewOpen());
  EXPECT_FALSE(treasure.Rules().IsOpen());
  // The level is given by its number, not as a count: after 5 passed levels the next one is level
  // 6.
  EXPECT_EQ(treasure.Rules().GetOpenLevel(), "6");

  Passed(5);
  treasure.UpdateActivityState();
  ASSERT_TRUE(treasure.Rules().IsOpen());
  // The expected amounts follow the shovel table stored for the run. Table 1 gives 4, 3 and 5, so
  // 4, 7 and 12 are held in turn; the other gives 5, 4 and 4, so 5, 9 and 13.
  const int table = Record().ShovelID();
  const std::vector<int> shovels = table == 1 ? std::vector<int>{4, 3, 5} : std::vector<int>{5, 4, 4};
  int held = 0;
  for (const int earned : shovels) {
    PlayAndWin();
    held += earned;
    EXPECT_EQ(Record().ShovelNum(), held);
    // The home shows what the latest win earned, not the total held.
    EXPECT_EQ(treasure.homeShowShovelNum, earned);
  }
  EXPECT_TRUE(Record().IsOpenActivityJoinUI()) << "a counted win joins";
}

TEST_F(ScrewSandTreasure, NothingIsEarnedInTheRewardTimeWhenAChestCanStillBeClaimed) {
  List("sm_sand_b");
  // Progress is recorded while the run is still going; listing the same id with no hours left then
  // moves it into its reward time with chest 1 unclaimed.
  Record().SetCurProgerss(1);
  List("sm_sand_b", 0);
  ASSERT_TRUE(treasure.IsActivityInReward());
  PlayAndWin();
  EXPECT_EQ(Record().ShovelNum(), 0);
  EXPECT_TRUE(treasure.Rules().IsShowEntrance()) << "chest 1 waits";
  // Chests are indexed from 0 here, so 0 claims chest 1, the one thing that kept the entrance up.
  treasure.ReceiveChestReward(0, treasure.Rules().GetResDataByIndex(0));
  EXPECT_FALSE(treasure.Rules().IsShowEntrance());
}

TEST_F(ScrewSandTreasure, TheHomeQueueShowsTheJoinPopupOrTheMainWindowAndTheLatterOnceADay) {
  List("sm_sand_c");
  ASSERT_TRUE(treasure.Rules().IsOpen());
  // The queue asks both in one pass.
  EXPECT_TRUE(treasure.CanShowUIPop());
  EXPECT_FALSE(treasure.CanShowUIMain()) << "not in the pass that showed the join popup";
  // Marks the player as joined, so the popup is no longer due and the main window gets its turn in
  // the next pass.
  Record().SetIsOpenActivityJoinUI(true);
  EXPECT_FALSE(treasure.CanShowUIPop());
  EXPECT_TRUE(treasure.CanShowUIMain());
  EXPECT_FALSE(treasure.CanShowUIPop());
  // No window opens between the two questions, so a yes uses up the day's showing by itself.
  EXPECT_FALSE(treasure.CanShowUIMain()) << "once a day";
  EXPECT_EQ(SandTreasureActivity::GetPopOpenParams().Size(), 2u);
}

// Arming the run again, after its conditions failed for a while, draws its chests anew, away from the last run's.
TEST_F(ScrewSandTreasure, ArmingARunDrawsItsRewardGroupAgain) {
  List("sm_sand_d");
  ASSERT_TRUE(Record().IsActivityUnlock());
  const int drawn = Record().RewardGroupID();
  ASSERT_TRUE(drawn == 1 || drawn == 2);
  // Clearing the flag stands for conditions that failed; the refresh finds them met and arms the
  // run again.
  Record().SetIsActivityUnlock(false);
  treasure.UpdateActivityState();
  EXPECT_TRUE(Record().IsActivityUnlock());
  // With groups 1 and 2, 3 - drawn is the other one: 1 gives 2, and 2 gives 1.
  EXPECT_EQ(Record().RewardGroupID(), 3 - drawn);
  EXPECT_EQ(StorageManager::GetStorage<StorageM3Game>()->SMSandyTreasureLastRewardGroupId(), 3 - drawn);
}

// The entry on the screw home shows its time, or its collect badge while a chest waits for its claim.
TEST_F(ScrewSandTreasure, TheEntryShowsItsCollectBadgeWhileAChestWaits) {
  List("sm_sand_g");
  game.Tap("Middle/SM");
  const std::string entry = "LeftContent/UIPopupSandyTreasure/";
  game.WaitFor(entry + "TimeGroup");
  EXPECT_FALSE(game.Sees(entry + "e_CollectBtn"));
  Record().SetCurProgerss(1);
  // Nothing calls the entry after the record changes, so it has to pick the change up by itself
  // while the game runs.
  game.WaitFor(entry + "e_CollectBtn", 1.5);
  EXPECT_FALSE(game.Sees(entry + "TimeGroup"));
  treasure.ReceiveChestReward(0, treasure.Rules().GetResDataByIndex(0));
  game.WaitFor(entry + "TimeGroup", 1.5);
  EXPECT_FALSE(game.Sees(entry + "e_CollectBtn"));
}

TEST_F(ScrewSandTreasure, TheTestersEntriesSetTheShovelsAndForgetTheRunsOnlyWhileItIsOpen) {
  const auto entries = SMActivitySandyTreasureManager::GetDebugCfg();
  ASSERT_EQ(entries.size(), 2u);
  entries[1].ClickCallBack("25", "");
  EXPECT_EQ(Record().ShovelNum(), 0) << "closed: nothing changes";
  List("sm_sand_e");
  entries[1].ClickCallBack("25", "");
  EXPECT_EQ(Record().ShovelNum(), 25);
  // Text that is not a number leaves the count at 25 rather than setting it to 0.
  entries[1].ClickCallBack("many", "");
  EXPECT_EQ(Record().ShovelNum(), 25);
  entries[0].ClickCallBack("", "");
  EXPECT_EQ(Record().ShovelNum(), 0) << "a fresh record";
}

TEST_F(ScrewSandTreasure, TheRewardBubbleOfEveryChestStaysOnTheScreenWithItsTailOverTheChest) {
  List("sm_sand_f");
  Record().SetIsOpenActivityJoinUI(true);
  // With the guide marked complete, the chests can be tapped without its steps in the way.
  Record().SetGuideIsComplete(true);
  treasure.OpenMain(false);
  game.Wait(1.5);
  const std::string main = "SandyTreasureMain";
  const Rect screen = game.Find(main)->GetRect()->WorldRect();
  for (const int chest : {1, 3, 5}) {
    const std::string box = main + "/p_SandyTreasureChestItem" + std::to_string(chest);
    game.Tap(box + "/e_Btn");
    game.Wait(0.6);
    const Ref<Node> frame = game.Find(main + "/Root/e_BoxRewardShowPar/p_SandyTreasureForm/e_ButtonForm");
    ASSERT_TRUE(frame) << "chest " << chest << "'s bubble";
    const Rect bubble = frame->GetRect()->WorldRect();
    EXPECT_GE(bubble.XMin(), screen.XMin()) << "chest " << chest;
    EXPECT_LE(bubble.XMax(), screen.XMax()) << "chest " << chest;
    // The bubble has to stay between the screen's edges while its tail stays within 1 unit of the
    // chest's centre, so near an edge the tail cannot keep a fixed place on the bubble.
    const float tail = frame->Child("Tail")->GetRect()->WorldRect().Center().x;
    EXPECT_NEAR(tail, game.Find(box)->GetRect()->WorldRect().Center().x, 1) << "chest " << chest;
  }
}

// The screw treasure's guide, on its own offsets, points at the same targets as the tile one.
TEST_F(ScrewSandTreasure, EveryGuideStepPointsItsFingerAndBubbleAtTheTargetItShows) {
  List("sm_sand_a");
  // The stored flag decides whether the guide runs, so it is cleared before the window opens.
  Record().SetGuideIsComplete(false);
  treasure.OpenMain(false);
  game.Step(3);
  ExpectEveryLessonStepPointsAtItsTarget(game, game.Find("SandyTreasureMain/e_GuidePar"));
}

}  // namespace
}  // namespace velmora::ScrewScripts

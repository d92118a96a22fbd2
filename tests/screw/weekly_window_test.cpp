/*
 * Plays the end of a weekly round while the ladder and its help window stand open, once with the
 * next round following directly and once with an hour's pause. Each pass starts its own game,
 * changes the pause in the tables, claims the first step and then skips just past the stored end
 * of the round. What the windows show is compared with the model, so a window that kept the old
 * round's state is caught.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drive/driver.h"
#include "drive/node_search.h"
#include "engine/scene/node.h"
#include "framework/utils/time_utils.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "modes/screw/activities/weekly/weekly_views.h"
#include "network/server_time.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

// The ladder of the screw weekly challenge, left open at the screw home while its round ends.
namespace velmora::ScrewScripts {
namespace {

// The parent of the ladder's rows; finding it visible also serves as the sign that the window
// shows.
constexpr auto kLadder = "UIWeekChallenge/Root/MiddleGruop/RewardGroup/ScrollView/Viewport/Content";

StorageSMWeeklyChallenge& RoundRecord() { return StorageManager::GetStorage<StorageSMHome>()->WeeklyChallengeData(); }
WeeklyChallengeModel& Challenge() { return WeeklyChallengeModel::Instance(); }

// The steps that the ladder shows as paid, and how many it shows.
std::pair<int, int> PaidAndShown(const Driver& game) {
  // Hidden rows count in neither number, and the paid mark is looked up on visible rows alone.
  int paid = 0, shown = 0;
  for (const Ref<Node>& row : game.Find(kLadder)->Children()) {
    if (!NodeSearch::IsVisible(*row)) continue;
    ++shown;
    if (NodeSearch::IsVisible(*row->Child("ReceiveIcon"))) ++paid;
  }
  return {paid, shown};
}

TEST(ScrewWeeklyLadder, LeftOpenAcrossItsRoundsEndItShowsTheNextRoundWholeOrClosesInThePause) {
  // Seconds between one round's end and the next one's start.
  for (const int pause : {0, 3600}) {
    SCOPED_TRACE(pause);
    Driver game({.server = false});
    game.EnterLobby();
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(20);
    WeeklyChallengeConfigManager& tables = WeeklyChallengeConfigManager::Instance();
    Rows<WeeklyChallengeRow> rounds;
    for (const auto& row : tables.WeeklyChallengeList()) {
      // The rows are shared pointers, so each is copied before its pause changes; writing through
      // the list would alter the rows the tables already hold.
      auto round = std::make_shared<WeeklyChallengeRow>(*row);
      round->CD = pause;
      rounds.push_back(std::move(round));
    }
    tables.Set(rounds, tables.WeeklyChallengeRewardList());
    game.Tap("Middle/SM");
    game.Wait(2);
    ASSERT_TRUE(Challenge().IsOpened());
    const auto ladder = Challenge().GetRewardCfgList();
    // More than one step is needed: claiming the sole step of a ladder would finish the round and
    // close the challenge before its time ran out.
    ASSERT_TRUE(ladder && ladder->size() > 1);
    // Exactly the first step's need, so the next step starts at zero and one row is paid.
    ASSERT_TRUE(Challenge().TryAddCollectItem(ladder->front()->CollectNum));
    Challenge().OnReward(ladder->front()->Id);
    ASSERT_EQ(Challenge().GetCurCollectIndex(), 1);

    UIWeekChallengeController::Open();
    UIWeekChallengeHelpController::Open();
    game.WaitFor(kLadder);
    game.Wait(1);
    const auto [paidBefore, shownBefore] = PaidAndShown(game);
    EXPECT_EQ(paidBefore, 1);

    // Five seconds past the end lies inside the hour's pause, but already in the next round when
    // there is no pause.
    game.Skip(static_cast<double>(RoundRecord().EndTime() - TimeUtils::ServerSeconds()) + 5);
    game.Wait(3);
    if (pause > 0) {
      EXPECT_FALSE(Challenge().IsOpened());
      EXPECT_FALSE(UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::UIWeeklyChallengePop))
          << "no round runs in the pause";
      EXPECT_FALSE(UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::UIWeeklyChallengeHelp));
      // What follows needs a running round.
      continue;
    }
    ASSERT_TRUE(Challenge().IsOpened());
    ASSERT_TRUE(game.Sees(kLadder));
    // The same number of rows as before shows that the ladder was filled afresh, neither doubled
    // nor cut short.
    EXPECT_EQ(PaidAndShown(game), std::pair(0, shownBefore)) << "the new round has paid nothing";
    // Compared with the model's text of this moment, so a countdown still bound to the ended round
    // fails.
    EXPECT_EQ(game.TextOf("UIWeekChallenge/Root/MiddleGruop/TimeGruop/TimeText"), Challenge().GetCountDownText());
    EXPECT_EQ(game.TextOf("UIWeekChallengeHelp/Root/MiddleGruop/TaskSlider/PlanText"),
              fmt::format("0/{}", ladder->front()->CollectNum))
        << "the help window's step is the new round's first";
  }
}

}  // namespace
}  // namespace velmora::ScrewScripts

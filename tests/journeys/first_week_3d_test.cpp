#include <gtest/gtest.h>

#include <string>

#include "framework/utils/time_utils.h"
#include "journeys/week_steps.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "storage/records/activities/triple_match_records.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

// The first week's 3D days after the gift packs, on the data folder and the running total that the screw and 3D days
// left: a player who is no novice any more meets the win streak, wins its seven levels in a row and is paid a share of
// its prize; then the 3D pass's season ends, and in its time of rewards its window still pays what the season's wins
// reached; the streak's week ends, and its day of rewards is a turn of its own, whose seven wins, which bring the
// mode's weekly challenge on the way, are paid a share again; at last that day is over too.
namespace velmora {
namespace {

constexpr auto kLaterDays = "FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays";
constexpr auto kStreakBegin = "UIWinStreak/Root/BeginGroup/ContinueButton";
constexpr auto kPassEntrance = "UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMBattlePass";
constexpr auto kPassWindow = "UIBattlePassMain";

RcWinStreak::Model& Streak3D() { return RcWinStreak::Model::Instance(); }
RcBattlePass::Model& Pass3D() { return RcBattlePass::Model::Instance(); }

class FirstWeek3D : public WeekSteps {
 protected:
  // The streak's invitation, as the lobby pops it, starts a challenge: the matching counts the rivals in, and the map
  // that follows is closed. The lobby's other offers are closed.
  bool AnswerTheStreak() {
    if (!Game().CanTap(kStreakBegin)) return false;
    Shot("3d-streak");
    Game().Tap(kStreakBegin);
    EXPECT_TRUE(Streak3D().IsInChallenge());
    Game().Tap("UIWinStreakMatch/Root/ButtonClose", Driver::kPatience);
    Game().Tap("UIWinStreakMain/Root/TopGroup/CloseBtn", Driver::kPatience);
    Game().WaitForGone("UIWinStreakMain");
    return true;
  }

  // The mode's weekly challenge, which the wins reach on the way: a step that the levels' items fill is paid as its
  // window shows, and continued; the week's own window is closed.
  bool AnswerTheWeek() {
    constexpr auto kStepPaid = "UICommonWeeklyChallegeReward/Root/ContinueButton";
    if (Game().CanTap(kStepPaid)) {
      BookTheWeek();
      Shot("3d-week-step");
      Game().Tap(kStepPaid);
      Game().WaitForGone("UICommonWeeklyChallegeReward");
      return true;
    }
    if (!Game().Sees("UIWeekChallenge")) return false;
    Game().Tap("UIWeekChallenge/Root/CloseButton", Driver::kPatience);
    Game().WaitForGone("UIWeekChallenge");
    return true;
  }

  // The week's gate takes the items of a won level in after the lobby's steps: it is waited for, and what it shows
  // answered.
  void SettleTheWeek() {
    Game().WaitUntil("the week's gate at rest", [&] {
      if (AnswerTheWeek()) return false;
      const Ref<IfRcRootCtl> lobby = IfRcRootCtl::Opened();
      const Ref<Node> node = lobby ? lobby->OwnNode().Find(RcWeeklyChallengeGate::kNode) : nullptr;
      const Ref<RcWeeklyChallengeGate> gate = node ? node->Get<RcWeeklyChallengeGate>() : nullptr;
      return !gate || !gate->InAction();
    });
  }

  // The week's steps that its record has passed, each for what the week's table gives, once.
  void BookTheWeek() {
    const TMatchWeeklyChallengeModel& week = WeeklyChallengeController::Instance().model();
    const StorageWeeklyChallenge_TM& record = week.storage();
    const auto steps = week.GetCurWeekRewards();
    for (int step = 0; step + 1 < record.CurLevel() && step < static_cast<int>(steps.size()); ++step) {
      const std::string why = fmt::format("the 3D week {}, step {}", record.CurWeekId(), step + 1);
      if (!_ledger.Has(why)) _ledger.BookRewardIds({steps[step]->RewardId}, {steps[step]->RewardCnt}, why);
    }
  }

  // A level of the challenge, won: the map shows the step taken, and after the seventh the share of the prize is paid,
  // as its window shows it.
  void WinAStreakLevel() {
    const int level = RcModel::StorageTMatch().MainLevel();
    const int step = Streak3D().Data()->Level() + 1;
    const LivesSeen lives = SeeLives(LivesOf::ThreeD);
    TMatchLobby::StartALevel(Game());
    FollowThe3DGuides();
    ASSERT_TRUE(TMatchLobby::WinAndLeave(Game())) << "3D level " << level << ", step " << step << " of the streak";
    if (step < RcWinStreak::Model::MaxLevel) {
      Game().WaitFor("UIWinStreakMain/Root/ButtonClose", Driver::kPatience);
      // The heads jump and fall first.
      Game().Wait(0.8);
      Game().Tap("UIWinStreakMain/Root/ButtonClose");
    } else {
      const std::string share = Game().TextOf(
          Game().WaitFor("UIWinStreakSuccess/Root/MiddleGroup/CoinGroup/CoinText", Driver::kPatience)->Path());
      Shot("3d-streak-won");
      _ledger.Book(Money::Cash3D, std::stoi(share), fmt::format("the 3D win streak {}'s share", Streak3D().UserData()));
      EXPECT_TRUE(Streak3D().CurrentTurnRewardState());
      // It answers once its first moments are over.
      Game().Wait(1.6);
      Game().Tap("UIWinStreakSuccess/Root/ButtonClose");
    }
    TMatchLobby::WaitForTheLobby(Game(), [&] { return AnswerTheWeek(); });
    SettleTheWeek();
    EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), level + 1);
    EXPECT_EQ(Streak3D().Data()->Level(), step);
    // The win gives back the life that the level's start took, but not over the lives' cap: once the golden pass has
    // ended, its higher cap with it, lives above the cap are spent by the starts.
    const bool overTheCap = !lives.unlimited && lives.count - 1 >= lives.cap;
    EXPECT_TRUE(LivesAfter(lives, overTheCap ? -1 : 0)) << "3D level " << level;
  }

  // In its time of rewards the pass's entrance still opens it, where every reward that the season's points reached,
  // free and golden, is claimed by its cell: a box pays as it is closed. Nothing waits then.
  void ClaimWhatThe3DPassLeft() {
    ASSERT_TRUE(Pass3D().IsInReward());
    ASSERT_FALSE(Pass3D().IsOpen());
    Game().Tap(kPassEntrance, Driver::kPatience);
    Game().WaitFor(std::string(kPassWindow) + "/CloseButton", Driver::kPatience);
    const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
    ASSERT_TRUE(main);
    Game().WaitUntil("the list at rest", [&] { return !main->IsShowingProAni(); });
    const auto& rows = Pass3D().GetRewardsConfigList();
    int claimed = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& row = *rows[i];
      for (const int slot : {RcBattlePass::kFreeClaim, RcBattlePass::kGoldenClaim}) {
        const bool golden = slot == RcBattlePass::kGoldenClaim;
        const std::vector<int>& ids = golden ? row.PayRewardID : row.FreeRewardID;
        const std::vector<int>& counts = golden ? row.PayRewardCnt : row.FreeRewardCnt;
        const bool box = (golden ? row.PayIsBox : row.FreeIsBox) > 0;
        if (ids.empty() || Pass3D().GetRewardStatus(row)[slot] != RcBattlePass::GoldenPassRewardStatus::Available)
          continue;
        // The list's first cell is its title.
        Game().Tap(
            ScrolledCell(Game(), main->Table(), static_cast<int>(i) + 1)->Child(golden ? "Root/Gold" : "Root/Free"));
        if (box) {
          Game().Tap("UIGoldPassReward/Root/ClaimButton", Driver::kPatience);
          Game().Tap("UIGoldPassReward/Root/ContinueButton", Driver::kPatience);
          Game().WaitForGone("UIGoldPassReward");
        }
        Game().WaitUntil("the reward", [&] {
          return Pass3D().GetRewardStatus(row)[slot] == RcBattlePass::GoldenPassRewardStatus::Received;
        });
        // A box holds every item that the row lists; a single reward is its first.
        const std::string why = fmt::format("the 3D pass's level {}, {}", row.Level, golden ? "golden" : "free");
        if (box)
          _ledger.BookRewardIds(ids, counts, why);
        else
          _ledger.BookRewardIds({ids.front()}, {counts.front()}, why);
        ++claimed;
      }
    }
    EXPECT_GT(claimed, 0) << "the season's rewards left for its time of rewards";
    Shot("3d-pass-claimed");
    for (const auto& row : rows) {
      for (const int slot : {RcBattlePass::kFreeClaim, RcBattlePass::kGoldenClaim})
        EXPECT_NE(Pass3D().GetRewardStatus(*row)[slot], RcBattlePass::GoldenPassRewardStatus::Available)
            << "level " << row->Level << ", slot " << slot;
    }
    EXPECT_FALSE(Pass3D().canClaimCyclicReward());
    Game().Tap(std::string(kPassWindow) + "/CloseButton");
    Game().WaitForGone(kPassWindow);
  }
};

TEST_P(FirstWeek3D, TheWinStreakAndThePassesTimeOfRewards) {
  ASSERT_TRUE(GoOnFrom(kLaterDays)) << "this goes on from " << kLaterDays << ", which ctest runs first";

  // Offline the server lists neither the streak nor the pass, which the game's own schedule runs only once listed: a
  // 3D level is only won.
  if (GetParam().offline) {
    Start("last", [&] {
      Relaunch();
      GoToThe3DLobby();
      EXPECT_FALSE(Streak3D().IsValid());
      EXPECT_FALSE(Game().Sees(kPassEntrance));
      WinA3DLevel();
      GoToTheTileHome();
      CheckTheWeek("offline, at the end");
      Quit();
    });
    return;
  }

  // Both runs of the trio pack are over, so the player is no novice any more: the streak's invitation pops as the 3D
  // lobby opens.
  if (!Start("win streak", [&] {
        Relaunch();
        GoToThe3DLobby([&] { return AnswerTheStreak(); });
        ASSERT_TRUE(Streak3D().IsValid()) << "the 3D win streak";
        ASSERT_TRUE(Streak3D().IsInChallenge());
        while (!HasFailure() && Streak3D().Data()->Level() < RcWinStreak::Model::MaxLevel) WinAStreakLevel();
        GoToTheTileHome();
        CheckTheWeek("after the 3D win streak");
        // Past the pass's season, into its time of rewards.
        SkipPast(static_cast<int64_t>(Pass3D().EndTime()), 2);
        if (HasFatalFailure()) return;
        Quit();
      }))
    return;

  if (!Start("pass", [&] {
        Relaunch();
        GoToThe3DLobby();
        ClaimWhatThe3DPassLeft();
        GoToTheTileHome();
        CheckTheWeek("after the 3D pass's time of rewards");
        // Past the streak's week, into its time of rewards.
        SkipPast(static_cast<int64_t>(Streak3D().EndTime()), 2);
        if (HasFatalFailure()) return;
        Quit();
      }))
    return;

  // The streak's time of rewards is a day's turn of its own: the lobby invites to a challenge on the new day, and
  // seven wins in a row are paid a share again.
  if (!Start("streak rewards time", [&] {
        Relaunch();
        GoToThe3DLobby([&] { return AnswerTheStreak(); });
        ASSERT_TRUE(Streak3D().IsActivityInReward(true)) << "the 3D win streak in its time of rewards";
        ASSERT_TRUE(Streak3D().IsInChallenge());
        while (!HasFailure() && Streak3D().Data()->Level() < RcWinStreak::Model::MaxLevel) WinAStreakLevel();
        GoToTheTileHome();
        CheckTheWeek("after the 3D win streak's time of rewards");
        // Past its time of rewards.
        SkipPast(static_cast<int64_t>(Streak3D().RewardEndTime()), 2);
        if (HasFatalFailure()) return;
        Quit();
      }))
    return;

  // The streak has ended, and its won share is not paid again.
  Start("last", [&] {
    Relaunch();
    GoToThe3DLobby();
    EXPECT_FALSE(Streak3D().IsValid()) << "the 3D win streak after its time of rewards";
    GoToTheTileHome();
    CheckTheWeek("after the 3D win streak's end");
    Quit();
  });
}

INSTANTIATE_TEST_SUITE_P(, FirstWeek3D, BothNetworks(), NetworkName);

}  // namespace
}  // namespace velmora

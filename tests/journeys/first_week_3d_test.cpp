#include <gtest/gtest.h>

#include <string>

#include "drive/driver.h"
#include "drive/tm_lobby.h"
#include "journeys/week_steps.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"

// The first week's 3D days after the gift packs, on the data folder and the running total that the screw and 3D days
// left: a player who is no novice any more meets the win streak, wins its seven levels in a row and is paid a share of
// its prize; then the 3D pass's season ends, and in its time of rewards its window still pays what the season's wins
// reached; the streak's week ends, and its day of rewards is a turn of its own, whose seven wins, which bring the
// mode's weekly challenge on the way, are paid a share again; at last that day is over too.
namespace velmora {
namespace {

constexpr auto kLaterDays = "FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays";
constexpr auto kStreakBegin = "UIWinStreak/Root/BeginGroup/ContinueButton";

RcWinStreak::Model& Streak3D() { return RcWinStreak::Model::Instance(); }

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
      _ledger.Book(Money::Cash3D, AmountIn(share), fmt::format("the 3D win streak {}'s share", Streak3D().UserData()));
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
  // free and golden, is claimed. Nothing waits then.
  void ClaimWhatThe3DPassLeft() {
    ASSERT_TRUE(Pass3D().IsInReward());
    ASSERT_FALSE(Pass3D().IsOpen());
    const auto main = OpenThe3DPass();
    ASSERT_TRUE(main);
    EXPECT_GT(ClaimThe3DPassesLevels(*main), 0) << "the season's rewards left for its time of rewards";
    Shot("3d-pass-claimed");
    EXPECT_FALSE(Pass3D().canClaimCyclicReward());
    CloseThe3DPass();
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

/*
 * Registers the gallery's exhibits for the screw mode's duel, pass, trophy contest and weekly
 * challenge. Most exhibits run the same path: a helper writes the player's records and lists the
 * activity, a window is opened through its controller or the UI manager, and a wait lets it
 * settle. The helpers work on shared singletons and stored records, not on objects of their own,
 * so what they write is what the windows read afterwards. That makes the order matter: level and
 * listing first, then scores or claims, then the window.
 */
#include "drive/activity_files.h"
#include "drive/activity_listing.h"
#include "drive/gallery/exhibits.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/duel/screw_duel.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/activities/trophy/screw_trophy.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "modes/screw/activities/weekly/weekly_views.h"
#include "network/api_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/pass_records.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using namespace ScrewScripts;

// One hour in milliseconds, the unit of the offsets handed to ListActivity.
constexpr int64_t kHour = 3'600'000;

// A screw player past the levels that open the screw activities, and the activity listed as running.
void List(const ActivityEntityBase& activity, bool ended = false) {
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(20);
  // Offsets are relative to now. Running: started 192 hours ago, ends in 48, rewards end in 96.
  // Ended: started 241 hours ago, ended 1 hour ago, and rewards stay open for 47 more, so a prize
  // can still be collected.
  const int64_t end = ended ? -kHour : 48 * kHour;
  ListActivity({.id = activity.Guid() + "_gallery",
                .type = activity.Guid(),
                .startsIn = end - 10 * 24 * kHour,
                .endsIn = end,
                .rewardsEndIn = end + 48 * kHour});
  // The manager is told to look again only after both the level and the listing are in place.
  ActivityManager::Instance().UpdateActivityState();
}

// The screw pass some days in: levels 1 to 3 claimed, 4 to 6 waiting.
PassActivity& MidwayPass(bool gold) {
  constexpr int kWins = 21;
  // Bit n stands for level n, so bits 1, 2 and 3 are set and bit 0 stays clear.
  constexpr uint64_t kFirstThreeClaimed = 0b1110;
  PassActivity& pass = ScrewPass();
  List(pass);
  StorageBattlePassActivity& record = pass.StorageBattlePass();
  record.SetPassCount(kWins);
  // Matches the pass count, so there are no wins beyond those recorded at the last opening.
  record.SetLastOpenPassCount(kWins);
  record.SetFreeStates(kFirstThreeClaimed);
  // The free claims are the same either way; without the gold pass no gold reward may count as
  // claimed, hence 0.
  record.SetGoldStates(gold ? kFirstThreeClaimed : 0);
  record.SetIsBuy(gold);
  return pass;
}

// Joins while the contest is listed as running, and only then lists it again as ended when asked.
// Listing it as ended first would have the player join a contest that is already over. The wins
// are handed to JoinADayIn, and the singleton itself is returned.
SMActivityTrophyRankManager& JoinedTrophy(int wins, bool ended = false) {
  auto& contest = SMActivityTrophyRankManager::Instance();
  List(contest);
  JoinADayIn(contest, wins);
  if (ended) List(contest, true);
  return contest;
}

void OpenTrophy(std::string_view name) {
  UIManager::Instance().OpenWindow(SMActivityTrophyRankManager::Instance().WindowPath(name), false, {});
}

// The weekly challenge three steps up, the fourth half full.
void WeeklyMidway() {
  // The weekly challenge is not listed like the other contests; the level and the model's own data
  // are all it is given here.
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(20);
  WeeklyChallengeModel& model = WeeklyChallengeModel::Instance();
  model.Init();
  model.UpdateData();
  // The order counts: the items are added first, then the reward of each step the model returns is
  // paid, then the level's tally is cleared. The closing UpdateData comes last so that it works
  // from the final state.
  model.TryAddCollectItem(150);
  for (const RewardStep& step : model.CurLevelProgressStep()) model.OnReward(step.RewardCfgId);
  model.ResetLevelCollectData();
  model.UpdateData();
}

// The screw duel listed with its windows downloaded, its battle begun so many minutes ago with these scores; none
// while `minutes` is negative.
SMActivityGolfVSManager& ScrewDuel(int minutes, int player = 0, int robot = 0) {
  auto& duel = SMActivityGolfVSManager::Instance();
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(20);
  // List is not used because this listing also carries the duel's laid out files and starts 26
  // hours ago instead of eight days ago.
  ListActivity({.id = duel.Guid() + "_gallery",
                .type = duel.Guid(),
                .startsIn = -26 * kHour,
                .endsIn = 48 * kHour,
                .rewardsEndIn = 72 * kHour,
                .resources = DriveActivityFiles::Lay("SMGolfVS")});
  ActivityManager::Instance().UpdateActivityState();
  // Comes after the listing and the update, so the battle is set on a duel that is already
  // running. A negative number of minutes is passed on as it is.
  return DuelSince(duel, minutes, player, robot);
}

// A screw duel whose hour is over, with its result waiting.
void ScrewDuelEnded(int player, int robot) { ScrewDuel(61, player, robot).CheckIsCanReceiveAward(); }

// Takes the short window name, which the duel's own Path turns into the full one; OpenTrophy does
// the same for the trophy contest.
void OpenDuel(std::string_view name) {
  UIManager::Instance().OpenWindow(SMActivityGolfVSManager::Instance().Path(name), false, {});
}

}  // namespace

// The callbacks capture nothing, so each one has to build the state it needs through the helpers
// above. Those that switch the home to the screw mode are registered with Add and do so before any
// window opens.
void AddScrewContestExhibits(Gallery& gallery) {
  // The screw home's columns with the contests' entries in their places: the duel below the trophy contest on the
  // left, the pass at the top of the right under the wheel.
  gallery.Add("screw_contests-Home", [](Driver& game) {
    // Twenty minutes into the battle, with the player leading 13 to 8.
    ScrewDuel(20, 13, 8);
    List(SMActivityTrophyRankManager::Instance());
    List(ScrewPass());
    // Announced once, after all three activities are listed and before the home is switched, so
    // that the columns are shown with the full set.
    ActivityManager::AnnounceChange();
    UIHomeMainController::mainController->SwitchUI(UIType::SMHome, true);
    game.Wait(1.5);
  });
  gallery.AddAlone("screw_contests-GolfVSMain", [](Driver& game) {
    ScrewDuel(-1);
    OpenDuel("GolfVSMain");
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-GolfVSMain-again", [](Driver& game) {
    // Differs from the exhibit before only in this flag, which is set before the window opens.
    ScrewDuel(-1).GolfVSStorange().SetIsAddStartEnergy(true);
    OpenDuel("GolfVSMain");
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-GolfVSMain-battle", [](Driver& game) {
    ScrewDuel(20, 13, 8);
    OpenDuel("GolfVSMain");
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-GolfVSMain-prizes", [](Driver& game) {
    ScrewDuel(20, 13, 8);
    OpenDuel("GolfVSMain");
    game.Wait(1);
    // The box is a node inside the window, so the tap has to wait until the window is up.
    game.Tap("GolfVSMain/e_MSlider/e_Box");
    game.Wait(0.5);
  });
  gallery.AddAlone("screw_contests-GolfVSMain-won", [](Driver& game) {
    // ScrewDuelEnded starts the battle 61 minutes back, one past its hour; 23 to 19 makes it a
    // win, and 4 to 19 in the next exhibit a loss.
    ScrewDuelEnded(23, 19);
    OpenDuel("GolfVSMain");
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-GolfVSMain-lost", [](Driver& game) {
    ScrewDuelEnded(4, 19);
    OpenDuel("GolfVSMain");
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-GolfVSTips", [](Driver&) {
    ScrewDuel(20, 13, 8).GolfVSStorange().SetCurFailCount(1);
    OpenDuel("GolfVSTips");
  });
  gallery.AddAlone("screw_contests-UIGolfVSMatching", [](Driver& game) {
    auto& duel = ScrewDuel(20, 23, 8);
    // A member of the duel singleton and not of its storage record, so it is set apart from the
    // fields reached through GolfVSStorange.
    duel.curAddPlayballCount = 10;
    duel.GolfVSStorange().SetCurFailCount(0);
    OpenDuel("UIGolfVSMatching");
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-UIGolfVSWin", [](Driver& game) {
    auto& duel = ScrewDuel(20, 23, 18);
    duel.curAddPlayballCount = 3;
    OpenDuel("UIGolfVSWin");
    // Shorter than the other waits, so the window is met earlier after its opening.
    game.Wait(0.4);
  });
  // Over the screw home, as the prize is met.
  gallery.Add("screw_contests-GolfVSCollect", [](Driver& game) {
    ScrewDuelEnded(23, 19);
    UIHomeMainController::mainController->SwitchUI(UIType::SMHome, true);
    game.Wait(1.5);
    OpenDuel("GolfVSCollect");
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-UIGolfVSHelp", [](Driver& game) {
    ScrewDuel(-1);
    OpenDuel("UIGolfVSHelp");
    game.Wait(1);
  });
  gallery.Add("screw_contests-UIBattlePassMain", [](Driver& game) {
    MidwayPass(false).OpenView();
    game.Wait(1.5);
  });
  gallery.Add("screw_contests-UIBattlePassMain-gold", [](Driver& game) {
    MidwayPass(true).OpenView();
    game.Wait(1.5);
  });
  gallery.Add("screw_contests-SMUIBattlePassBuy", [](Driver& game) {
    MidwayPass(false).OpenBuyWindow();
    game.Wait(1);
  });
  // The store's sheet for the gold pass, which names the pass.
  gallery.Add("screw_contests-SMUIBattlePassBuy-store", [](Driver& game) {
    MidwayPass(false).OpenBuyWindow();
    game.Wait(1);
    game.Tap("SMUIBattlePassBuy/ConfirmButton");
    game.WaitFor("SimulatedPurchase");
  });
  gallery.Add("screw_contests-UIBattlePassPermit", [](Driver& game) {
    MidwayPass(false).OpenView();
    game.Wait(1);
    // The permit window is reached as a player would reach it, by a button in the pass's main
    // window, which therefore has to be open first.
    game.Tap("UIBattlePassMain/DescribeButton");
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-UIBattlePassBuyReward", [](Driver& game) {
    // The window's meta is added before the window is opened by that same layout. No pass is
    // listed or filled in for this exhibit.
    UIManager::Instance().AddWindowMeta(kScrewPass.layouts.bought);
    UIManager::Instance().OpenWindow(kScrewPass.layouts.bought);
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-BattlePassRewardBox", [](Driver& game) {
    BattlePassRewardBoxController::RegisterUI(UIWindowLayer::Normal, UIWindowType::Normal);
    // The box gets its contents from this argument alone, with an empty action, so no pass needs
    // to be staged. RegisterUI has to come before Show.
    BattlePassRewardBoxController::Show(
        {0, 2, ResList{{2001, 200}, {601, 2}, {602, 2}, {603, 1}, {1202, 1800}}, Action<>{}});
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-BattlePassRewardBox-final", [](Driver& game) {
    BattlePassRewardBoxController::RegisterUI(UIWindowLayer::Normal, UIWindowType::Normal);
    BattlePassRewardBoxController::Show({1, -1, ResList{{2001, 1000}, {601, 3}, {1202, 7200}}, Action<>{}});
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-TrophyPop", [](Driver& game) {
    // Listed but not joined, unlike the trophy exhibits below, which go through JoinedTrophy.
    List(SMActivityTrophyRankManager::Instance());
    OpenTrophy("TrophyPop");
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-TrophyMain", [](Driver& game) {
    JoinedTrophy(30);
    OpenTrophy("TrophyMain");
    game.Wait(1);
  });
  gallery.AddAlone("screw_contests-TrophyRewards", [](Driver& game) {
    JoinedTrophy(60, true);
    OpenTrophy("TrophyRewards");
    game.Wait(1);
  });
  // Over the screw home, whose dimmed Play button shows below it.
  gallery.Add("screw_contests-TrophyCollect", [](Driver& game) {
    // The contest is over before the home is switched, and the home has time to settle before the
    // window is opened over it.
    JoinedTrophy(400, true);
    UIHomeMainController::mainController->SwitchUI(UIType::SMHome, true);
    game.Wait(1.5);
    OpenTrophy("TrophyCollect");
    game.Wait(1);
  });
  gallery.Add("screw_contests-UIWeekChallenge", [](Driver& game) {
    WeeklyMidway();
    UIWeekChallengeController::Open();
    game.Wait(1);
  });
  gallery.Add("screw_contests-UIWeekChallengeHelp", [](Driver& game) {
    WeeklyMidway();
    UIWeekChallengeHelpController::Open();
    game.Wait(1);
  });
}

}  // namespace velmora

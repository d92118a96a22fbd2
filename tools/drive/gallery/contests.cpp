/*
 * Registers the gallery's exhibits of the collection rank, the bull's-eye and the trophy contest,
 * each of which puts a contest into a chosen state and then opens one of its windows or shows the
 * home. List is the common first step: it sets the player's level count and lists the activity,
 * and the Joined helpers add joining, scores and rivals on top. The state sits in the contests'
 * shared instances and their records, which the windows are given no copy of, so it has to be
 * complete before a window opens.
 */
#include "drive/activity_files.h"
#include "drive/activity_listing.h"
#include "drive/gallery/exhibits.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_records.h"
#include "liveops/bullseye/bullseye_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/rank/rank_manager.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "network/api_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// An hour in milliseconds, the unit of the server clock that JoinedRank moves on.
constexpr int64_t kHour = 3'600'000;

// The bundle group of each contest's windows and art.
std::string_view FilesOf(const ActivityEntityBase& contest) {
  // Contests are told apart by Guid, and whatever is neither the trophy contest nor the bull's-eye
  // gets the rank's group, so a further contest needs a branch of its own here.
  if (contest.Guid() == ActivityTrophyRankManager::Instance().Guid()) return "TrophyRank";
  if (contest.Guid() == ActivityBullsEyeManager::Instance().Guid()) return "BullsEye";
  return "Rank";
}

// Lists the contest as a run that began a day ago and ends in two, or that ended an hour ago, for a player of forty
// levels, with its files downloaded.
void List(const ActivityEntityBase& contest, bool ended = false, const std::string& config = {},
          const std::string& subType = {}) {
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);
  // Hours from now: a running contest starts at -24, ends at 48 and closes its rewards at 72,
  // while an ended one has -73, -1 and 23, so its rewards can still be collected.
  const int64_t end = ended ? -kHour : 48 * kHour;
  // The id depends on the contest alone, so listing it a second time names the same activity; the
  // trophy exhibits use this to join a running contest and then list it as ended.
  ListActivity({.id = contest.Guid() + "_gallery",
                .type = contest.Guid(),
                .startsIn = end - 72 * kHour,
                .endsIn = end,
                .rewardsEndIn = end + 24 * kHour,
                .config = config,
                .subType = subType,
                .resources = DriveActivityFiles::Lay(FilesOf(contest))});
}

// Joined two days into the contest, with a few wins: the player stands in the middle of the board.
ActivityTrophyRankManager& JoinedTrophyContest(int wins) {
  auto& contest = ActivityTrophyRankManager::Instance();
  List(contest);
  // Listing and refreshing the state come before joining, because JoinADayIn counts from the
  // contest's StartTime. The run listed here began 24 hours ago, so the join time lands at about
  // the present.
  contest.UpdateActivityState();
  JoinADayIn(contest, wins);
  return contest;
}

void OpenTrophyWindow(std::string_view name) {
  UIManager::Instance().OpenWindow(ActivityTrophyRankManager::Instance().WindowPath(name), false, {});
}

// Joined, with a streak of two wins and some points.
ActivityBullsEyeManager& JoinedBullsEye(int score, bool ended = false) {
  auto& contest = ActivityBullsEyeManager::Instance();
  // The contest is listed before its record is written. With `ended` the run is already over when
  // the join flag and the streak are set, so they are written straight into the record instead of
  // being played for.
  List(contest, ended);
  contest.StorageBullsEye().SetIsJoinGame(true);
  contest.StorageBullsEye().SetPassCount(2);
  contest.StorageBullsEye().SetTotalPassCount(12);
  contest.CalBotsScore();
  // SetScore takes no argument, so the wanted points are left in DebugScore before it is called.
  contest.DebugScore = score;
  contest.SetScore();
  return contest;
}

void OpenBullsEyeWindow(std::string_view name, const Args& args = {}) {
  UIManager::Instance().OpenWindow(std::string(ActivityBullsEyeManager::kFolder) + std::string(name), false, args);
}

// The local server's entry of the collection rank, in one of its colours.
ActivityRankManager& RankContest(const std::string& colour) {
  // RewardIds and Nums run in parallel: in the first reward 101 goes with 800, 201 with 8 and 302
  // with 3600. Keep both lists the same length when changing a reward.
  constexpr char kEntry[] = R"({"activityconfig": [{"Id": 1, "NpcIds": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]}],
    "rankreward": [{"Id": 1, "RewardType": 1, "RewardLevel": 1, "RewardIds": [101, 201, 302], "Nums": [800, 8, 3600]},
                   {"Id": 2, "RewardType": 2, "RewardLevel": 100, "RewardIds": [101], "Nums": [100]}],
    "rankplayername": [{"Id": 1, "NameFirst": "Maple", "NameLast": "Brook"}, {"Id": 2, "NameFirst": "Theo", "NameLast": "Vale"},
                       {"Id": 3, "NameFirst": "Hana", "NameLast": "Reed"}, {"Id": 4, "NameFirst": "Oskar", "NameLast": "Wren"}],
    "ranktilecolor": [{"Id": 1, "GrorpId": 1, "UiPath": "UI/Activities/Rank/Purple"}, {"Id": 2, "GrorpId": 2, "UiPath": "UI/Activities/Rank/Blue"},
                      {"Id": 3, "GrorpId": 3, "UiPath": "UI/Activities/Rank/Yellow"}, {"Id": 4, "GrorpId": 4, "UiPath": "UI/Activities/Rank/Red"},
                      {"Id": 5, "GrorpId": 5, "UiPath": "UI/Activities/Rank/Green"}]})";
  auto& contest = ActivityRankManager::Instance();
  // The colour travels as the activity's subtype, while the entry itself is the same for every
  // colour and lists all five paths.
  List(contest, false, kEntry, colour);
  return contest;
}

// Joined half a day ago, with some points.
ActivityRankManager& JoinedRank(const std::string& colour) {
  auto& contest = RankContest(colour);
  // Joining and scoring happen before the clock moves, so that the half day counts as time spent
  // in the contest. The run has 48 hours left when listed and still has 36 afterwards.
  contest.JoinRank();
  contest.RankDataStorange().SetIsPopupHelp(true);
  contest.AddScore(120);
  // Half a day on.
  APIManager::Instance().SaveServerTime(APIManager::Instance().GetServerTime() + 12 * kHour);
  // Has to follow the clock change; called earlier, it would work out the rivals' scores for the
  // moment of joining.
  contest.UpdateNpcScore();
  return contest;
}

}  // namespace

// Needs a contest that is already listed, since the join time is set to 24 hours after its
// StartTime. The first refresh comes before the loop that moves every entry's last refresh back by
// a day, so the second one finds a day to catch up on. The player's own score is written last,
// after both refreshes.
void JoinADayIn(TrophyContest& contest, int wins) {
  contest.JoinActivity();
  contest.Record().SetJoinActivityTime(contest.StartTime + 24 * kHour);
  contest.RefreshRank();
  for (const auto& entry : contest.Record().PlayDataList())
    entry->SetLastRefshCDTime(entry->LastRefshCDTime() - 24 * kHour);
  contest.RefreshRank();
  contest.SetSelfScore(wins);
}

void AddContestExhibits(Gallery& gallery) {
  gallery.AddAlone("contests-UIPopupRankingFirst", [](Driver&) {
    UIManager::Instance().OpenSaffrelWindow(RankContest("TilePurple").RankFirstUI(), UIWindowType::PopupTip);
  });
  // The lambda keeps a copy of the pointer, which stays valid after the loop because it points to
  // a string literal.
  for (const char* colour : {"TileBlue", "TileGreen"}) {
    gallery.AddAlone(std::string("contests-UIPopupRankingMain-") + colour, [colour](Driver&) {
      UIManager::Instance().OpenSaffrelWindow(JoinedRank(colour).RankMainUI(), UIWindowType::PopupTip);
    });
  }
  gallery.AddAlone("contests-UIRankingHelp", [](Driver&) {
    UIManager::Instance().OpenSaffrelWindow(RankContest("TileRed").RankHelpUI(), UIWindowType::PopupTip);
  });
  gallery.AddAlone("contests-UIRankingFailed", [](Driver&) {
    auto& contest = JoinedRank("TileYellow");
    // No level is played here, so an empty runtime is made to carry the level's RankScore; it must
    // exist before the score is set on the next line.
    LevelDataModel::Instance().LevelRuntime = std::make_shared<LevelRuntimeVO>();
    LevelDataModel::Instance().LevelRuntime->RankScore = 27;
    UIManager::Instance().OpenSaffrelWindow(contest.RankFailUI(), UIWindowType::PopupTip, {QuitEnum::FailedQuit});
  });
  gallery.AddAlone("contests-ArcheryPop", [](Driver&) {
    List(ActivityBullsEyeManager::Instance());
    OpenBullsEyeWindow("ArcheryPop");
  });
  gallery.AddAlone("contests-ArcheryMain", [](Driver&) {
    JoinedBullsEye(60);
    OpenBullsEyeWindow("ArcheryMain");
  });
  gallery.AddAlone("contests-ArcheryRewards", [](Driver&) {
    // Listed as ended an hour ago, which leaves 23 hours in which the rewards are open.
    JoinedBullsEye(120, true);
    OpenBullsEyeWindow("ArcheryRewards");
  });
  // Over the home, whose dimmed Play button shows below it, as the prize is met; the trophy contest's too.
  gallery.Add("contests-ArcheryCollect", [](Driver&) {
    JoinedBullsEye(900, true);
    OpenBullsEyeWindow("ArcheryCollect");
  });
  gallery.AddAlone("contests-ArcheryPopInfo", [](Driver&) {
    List(ActivityBullsEyeManager::Instance());
    OpenBullsEyeWindow("ArcheryPopInfo");
  });
  gallery.AddAlone("contests-ArcheryPopup", [](Driver&) {
    JoinedBullsEye(60);
    OpenBullsEyeWindow("ArcheryPopup", {QuitEnum::ForceQuit, FailUIEnum::Normal});
  });
  gallery.AddAlone("contests-ArcheryTips", [](Driver&) {
    JoinedBullsEye(60);
    OpenBullsEyeWindow("ArcheryTips");
  });
  gallery.AddAlone("contests-TrophyPop", [](Driver&) {
    List(ActivityTrophyRankManager::Instance());
    ActivityTrophyRankManager::Instance().UpdateActivityState();
    OpenTrophyWindow("TrophyPop");
  });
  // The home's entry of the trophy contest, which the player has not joined yet.
  gallery.Add("contests-Home-trophy", [](Driver& game) {
    List(ActivityTrophyRankManager::Instance());
    ActivityTrophyRankManager::Instance().UpdateActivityState();
    // Announced once the state is up to date, so that the home's entries are drawn from the new
    // listing; the wait gives them time to appear.
    ActivityManager::AnnounceChange();
    game.Wait(1.5);
  });
  // The home's entry of the bull's-eye under the trophy race's, as a fifth win in a row lifts its multiplier to the
  // streak's highest.
  gallery.Add("contests-Home-bullseye", [](Driver& game) {
    List(ActivityTrophyRankManager::Instance());
    ActivityTrophyRankManager::Instance().UpdateActivityState();
    ActivityBullsEyeManager& contest = JoinedBullsEye(60);
    contest.UpdateActivityState();
    ActivityManager::AnnounceChange();
    game.Wait(1.5);
    // The rate is asked for directly, so the record keeps the streak of 2 that JoinedBullsEye
    // wrote. Without an icon to change, the step is skipped and the home is shown as it stands.
    if (IconRefInfo* shown = contest.GetIconChangeInfo()) shown->UpdateRateInfo(ActivityBullsEyeManager::GetRate(4));
    game.Wait(2);
  });
  gallery.AddAlone("contests-TrophyMain", [](Driver&) {
    JoinedTrophyContest(30);
    OpenTrophyWindow("TrophyMain");
  });
  gallery.AddAlone("contests-TrophyMain-first", [](Driver&) {
    // The wins alone set this apart from the exhibit above: 400 in place of 30, to put the player
    // at the head of the board.
    JoinedTrophyContest(400);
    OpenTrophyWindow("TrophyMain");
  });
  gallery.AddAlone("contests-TrophyRewards", [](Driver& game) {
    auto& contest = JoinedTrophyContest(60);
    // Listed again only after joining, because the join and the rivals' refreshes are made against
    // a running contest.
    List(contest, true);
    OpenTrophyWindow("TrophyRewards");
  });
  gallery.Add("contests-TrophyCollect", [](Driver&) {
    auto& contest = JoinedTrophyContest(400);
    List(contest, true);
    OpenTrophyWindow("TrophyCollect");
  });
}

}  // namespace velmora

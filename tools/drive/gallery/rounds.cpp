#include "drive/activity_files.h"
#include "drive/activity_listing.h"
#include "drive/gallery/exhibits.h"
#include "liveops/airshiprace/airship_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/golfvs/golf_manager.h"
#include "liveops/winstreak/win_streak_manager.h"
#include "network/api_manager.h"
#include "server/local_server.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kMinute = 60'000;

// The bundle group of each contest's windows and art.
std::string_view FilesOf(const ActivityEntityBase& contest) {
  if (contest.Guid() == ActivityWinStreakManager::Instance().Guid()) return "WinStreak";
  if (contest.Guid() == ActivityGolfVSManager::Instance().Guid()) return "GolfVS";
  return "AirshipRace";
}

// Lists the activity as a run that began a day ago and ends in two, for a player of forty levels, naming these files.
void List(ActivityEntityBase& activity, std::vector<std::string> files) {
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);
  ListActivity({.id = activity.Guid() + "_gallery",
                .type = activity.Guid(),
                .startsIn = -26 * kHour,
                .endsIn = 48 * kHour,
                .rewardsEndIn = 72 * kHour,
                .config = R"({"activitypublicconfig": [{"Id": 1}]})",
                .resources = std::move(files)});
  activity.UpdateActivityState();
}

// The same with its files downloaded.
void List(ActivityEntityBase& activity) { List(activity, DriveActivityFiles::Lay(FilesOf(activity))); }

// The race listed in the lobby while its files are still to come: they come a second later, or not while the picture
// is taken.
void ListRaceAwaitingFiles(Driver& game, bool arrive) {
  std::vector<std::string> files = DriveActivityFiles::Names("AirshipRace");
  for (const std::string& name : files) {
    game.Server().Expect(name, arrive ? LocalServer::Script{.delay = std::chrono::seconds(1)}
                                      : LocalServer::Script{.httpStatus = 503, .times = 1000});
  }
  List(ActivityAirshipRaceManager::Instance(), std::move(files));
}

// A challenge that has reached the step, with so many robots left.
ActivityWinStreakManager& Streak(int level, int robots) {
  auto& streak = ActivityWinStreakManager::Instance();
  List(streak);
  streak.CheckUpdateTurn();
  streak.StartChallenge();
  auto& record = streak.StorageWinStreak();
  record.SetLevel(level);
  record.SetEnterLevel(level);
  record.SetRobotCount(robots);
  return streak;
}

void Open(std::string_view path, const Args& args = {}) { UIManager::Instance().OpenWindow(path, false, args); }

// A race joined, with the player and the robots at these positions; the first `finished` of them have arrived.
ActivityAirshipRaceManager& Race(std::vector<int> positions, int finished = 0) {
  auto& race = ActivityAirshipRaceManager::Instance();
  List(race);
  race.StorageAirshipRace().SetIsJoinGame(true);
  race.Model()->RoundReady(APIManager::Instance().GetServerTime());
  race.Model()->SetRoundState(AirshipRoundState::Start, APIManager::Instance().GetServerTime());
  const auto roles = race.GetRoleInfos();
  for (size_t i = 0; i < roles.size() && i < positions.size(); ++i) {
    roles[i]->SetLastPos(std::max(positions[i] - 3, 0));
    roles[i]->SetPos(positions[i]);
    if (static_cast<int>(i) < finished) roles[i]->SetState(2);
  }
  race.Model()->UpdateRank();
  return race;
}

// A duel that began so many minutes ago, with the scores given; none while `minutes` is negative.
ActivityGolfVSManager& Duel(int minutes, int player = 0, int robot = 0) {
  auto& duel = ActivityGolfVSManager::Instance();
  List(duel);
  return DuelSince(duel, minutes, player, robot);
}

// A duel whose hour is over, with its result waiting.
void Ended(int player, int robot) {
  auto& duel = Duel(61, player, robot);
  duel.CheckIsCanReceiveAward();
}

}  // namespace

void AddRoundContestExhibits(Gallery& gallery) {
  using Airships = ActivityAirshipRaceManager;
  gallery.AddAlone("rounds-AirshipRacePop", [](Driver&) {
    Race({0, 0, 0, 0, 0});
    Open(Airships::UIPop, {static_cast<int>(AirshipPopView::RoundStart)});
  });
  gallery.AddAlone("rounds-AirshipRacePop-end", [](Driver&) {
    Race({10, 10, 10, 4, 2});
    Open(Airships::UIPop, {static_cast<int>(AirshipPopView::RoundEnd)});
  });
  gallery.AddAlone("rounds-AirshipRaceMain-start", [](Driver& game) {
    Race({0, 0, 0, 0, 0});
    Open(Airships::UIMain);
    game.Wait(1);
  });
  gallery.AddAlone("rounds-AirshipRaceMain", [](Driver& game) {
    Race({6, 7, 4, 5, 3});
    Open(Airships::UIMain);
    game.Wait(4);
  });
  // Over the home, whose dimmed Play button shows below it, as the prize is met; the duel's too.
  gallery.Add("rounds-AirshipRaceCollect", [](Driver&) {
    Race({10, 8, 6, 4, 2}, 1);
    Open(Airships::UICollect);
  });

  // The lobby's column before and after the race's files come: only its entrance is added.
  gallery.Add("rounds-AirshipRaceInlet-late", [](Driver& game) { ListRaceAwaitingFiles(game, false); });
  gallery.Add("rounds-AirshipRaceInlet-arrived", [](Driver& game) {
    ListRaceAwaitingFiles(game, true);
    game.WaitUntil("the race's files", [] {
      return ActivityManager::Instance().IsActivityResourcesDownloaded(
          ActivityAirshipRaceManager::Instance().ActivityId);
    });
  });

  using Golf = ActivityGolfVSManager;
  gallery.AddAlone("rounds-GolfVSMain", [](Driver&) {
    Duel(-1);
    Open(Golf::UIMain);
  });
  gallery.AddAlone("rounds-GolfVSMain-battle", [](Driver&) {
    Duel(20, 13, 8);
    Open(Golf::UIMain);
  });
  gallery.AddAlone("rounds-GolfVSMain-won", [](Driver&) {
    Ended(23, 19);
    Open(Golf::UIMain);
  });
  gallery.AddAlone("rounds-GolfVSMain-lost", [](Driver&) {
    Ended(4, 19);
    Open(Golf::UIMain);
  });
  gallery.AddAlone("rounds-GolfVSTips", [](Driver&) {
    Duel(20, 13, 8).GolfVSStorange().SetCurFailCount(1);
    Open(Golf::UITips);
  });
  gallery.AddAlone("rounds-UIGolfVSMatching", [](Driver&) {
    auto& duel = Duel(20, 23, 8);
    duel.curAddPlayballCount = 10;
    duel.GolfVSStorange().SetCurFailCount(0);
    Open(Golf::UIMatching);
  });
  gallery.AddAlone("rounds-UIGolfVSWin", [](Driver& game) {
    auto& duel = Duel(20, 23, 18);
    duel.curAddPlayballCount = 10;
    Open(Golf::UIWin);
    game.Wait(0.4);
  });
  gallery.Add("rounds-GolfVSCollect", [](Driver&) {
    Ended(23, 19);
    Open(Golf::UICollect);
  });
  gallery.AddAlone("rounds-UIGolfVSHelp", [](Driver&) {
    Duel(-1);
    Open(Golf::UIHelp);
  });

  using Streaks = ActivityWinStreakManager;
  gallery.AddAlone("rounds-UITileWinStreak", [](Driver&) {
    List(Streaks::Instance());
    Streaks::Instance().CheckUpdateTurn();
    Open(Streaks::UIWait);
  });
  gallery.AddAlone("rounds-UITileWinStreak-failed", [](Driver&) {
    auto& streak = Streak(3, 40);
    auto& record = streak.StorageWinStreak();
    record.SetInChallenge(false);
    record.SetEndChallengeTime(APIManager::Instance().GetServerTime() - 2 * kMinute);
    Open(Streaks::UIWait);
  });
  gallery.AddAlone("rounds-UITileWinStreakMatch", [](Driver& game) {
    Streak(0, 99);
    Open(Streaks::UIMatch);
    game.Wait(4);
  });
  gallery.AddAlone("rounds-UITileWinStreakMain", [](Driver&) {
    Streak(2, 61);
    Open(Streaks::UIMain);
  });
  gallery.AddAlone("rounds-UITileWinStreakMain-start", [](Driver&) {
    Streak(0, 99);
    Open(Streaks::UIMain);
  });
  gallery.AddAlone("rounds-UITileWinStreakMain-jump", [](Driver& game) {
    auto& streak = Streak(4, 30);
    streak.StorageWinStreak().SetEnterLevel(5);
    streak.StorageWinStreak().SetEnterLevelResult(true);
    Open(Streaks::UIMain);
    game.Wait(3);
  });
  gallery.AddAlone("rounds-UITileWinStreakSuccess", [](Driver&) {
    Streak(7, 12);
    Open(Streaks::UISuccess);
  });
  gallery.AddAlone("rounds-UITileWinStreakHelp", [](Driver&) {
    List(Streaks::Instance());
    Open(Streaks::UIHelp);
  });
  gallery.AddAlone("rounds-UITileWinStreakQuitTip", [](Driver&) {
    Streak(3, 40);
    Open(Streaks::UIQuitTip, {QuitEnum::ForceQuit, FailUIEnum::Normal});
  });
}

}  // namespace velmora

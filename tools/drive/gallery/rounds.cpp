#include "drive/gallery/exhibits.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/winstreak/win_streak_manager.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kMinute = 60'000;

// Lists the activity as a run that began a day ago and ends in two, for a player of forty levels.
void List(ActivityEntityBase& activity) {
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);
  const int64_t now = APIManager::Instance().GetServerTime();
  proto::SGetResActivities list;
  proto::ResActivity& entry = *list.add_activities();
  entry.set_activity_id(activity.Guid() + "_gallery");
  entry.set_activity_type(activity.Guid());
  entry.set_start_time(now - 26 * kHour);
  entry.set_end_time(now + 48 * kHour);
  entry.set_reward_end_time(now + 72 * kHour);
  entry.set_config(R"({"activitypublicconfig": [{"Id": 1}]})");
  ActivityManager::Instance().ParseActivityServerData(list);
  activity.UpdateActivityState();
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

}  // namespace

void AddRoundContestExhibits(Gallery& gallery) {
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

#include "drive/gallery/exhibits.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/contest_records.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;

// Lists the contest as a run that began a day ago and ends in two, or that ended an hour ago.
void List(const ActivityEntityBase& contest, bool ended = false) {
  const int64_t now = APIManager::Instance().GetServerTime();
  const int64_t end = ended ? now - kHour : now + 48 * kHour;
  proto::SGetResActivities list;
  proto::ResActivity& entry = *list.add_activities();
  entry.set_activity_id(contest.Guid() + "_gallery");
  entry.set_activity_type(contest.Guid());
  entry.set_start_time(end - 72 * kHour);
  entry.set_end_time(end);
  entry.set_reward_end_time(end + 24 * kHour);
  ActivityManager::Instance().ParseActivityServerData(list);
}

// Joined two days into the contest, with a few wins: the player stands in the middle of the board.
ActivityTrophyRankManager& JoinedTrophyContest(int wins) {
  auto& contest = ActivityTrophyRankManager::Instance();
  List(contest);
  contest.UpdateActivityState();
  contest.JoinActivity();
  contest.Record().SetJoinActivityTime(contest.StartTime + 24 * kHour);
  contest.RefreshRank();
  // The robots have played for a day.
  for (const auto& entry : contest.Record().PlayDataList()) entry->SetLastRefshCDTime(entry->LastRefshCDTime() - 24 * kHour);
  contest.RefreshRank();
  contest.SetSelfScore(wins);
  return contest;
}

void OpenTrophyWindow(std::string_view name) {
  UIManager::Instance().OpenWindow(ActivityTrophyRankManager::Instance().WindowPath(name), false, {});
}

}  // namespace

void AddContestExhibits(Gallery& gallery) {
  gallery.AddAlone("contests-TrophyPop", [](Driver&) {
    List(ActivityTrophyRankManager::Instance());
    ActivityTrophyRankManager::Instance().UpdateActivityState();
    OpenTrophyWindow("TrophyPop");
  });
  gallery.AddAlone("contests-TrophyMain", [](Driver&) {
    JoinedTrophyContest(30);
    OpenTrophyWindow("TrophyMain");
  });
  gallery.AddAlone("contests-TrophyMain-first", [](Driver&) {
    JoinedTrophyContest(400);
    OpenTrophyWindow("TrophyMain");
  });
  gallery.AddAlone("contests-TrophyRewards", [](Driver& game) {
    auto& contest = JoinedTrophyContest(60);
    List(contest, true);
    OpenTrophyWindow("TrophyRewards");
  });
  gallery.AddAlone("contests-TrophyCollect", [](Driver&) {
    auto& contest = JoinedTrophyContest(400);
    List(contest, true);
    OpenTrophyWindow("TrophyCollect");
  });
}

}  // namespace velmora

#include <benchmark/benchmark.h>

#include "bench/started_game.h"
#include "bench/trophy_refresh.h"
#include "framework/core/sub_system.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/rank/rank_manager.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/contest_records.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;

// Lists the contest as open from an hour ago for ten days.
void List(const ActivityEntityBase& contest, const std::string& config = {}, const std::string& subType = {}) {
  const int64_t now = APIManager::Instance().GetServerTime();
  proto::SGetResActivities list;
  proto::ResActivity& entry = *list.add_activities();
  entry.set_activity_id(contest.Guid() + "_bench");
  entry.set_activity_type(contest.Guid());
  entry.set_start_time(now - kHour);
  entry.set_end_time(now + 10 * kDay);
  entry.set_reward_end_time(now + 11 * kDay);
  entry.set_config(config);
  entry.set_activity_sub_type(subType);
  ActivityManager::Instance().ParseActivityServerData(list);
}

// The trophy board of a player who comes back after a week, with every robot stepping each minute: 49 robots of
// 10,080 draws each. The aim is 20 ms at most.
void TrophyRefreshAfterAWeek(benchmark::State& state) {
  const StartedGame game("trophy");
  TrophyRankConfigManager::Instance().InitConfig(MetaData{1, 1, 100}, R"({
    "mapping": [{"Id": 1, "UserGroup": 100, "ActivityId": 1}],
    "activityconfig": [{"Id": 1, "RewardGroupId": [1], "NpcGroupId": 1, "RankTime": [50, 80, 100], "RankPreTime": 0}],
    "robottrophy": [{"NpcGroupId": 1, "NpcRank": 50, "NpcTrophyRange": [1, 2, 3], "NpcTrophyWeight": [60, 30, 10],
                     "RankTime1": 60, "RankTime2": 60, "RankTime3": 60}],
    "playername": [{"Id": 1, "NameRobot": "Maple"}], "rewardstrophy": []})");
  auto& contest = ActivityTrophyRankManager::Instance();
  List(contest);
  contest.UpdateActivityState();
  contest.JoinActivity();
  contest.RefreshRank();
  TimeTrophyRefresh(state, contest, 7 * kDay);
}
BENCHMARK(TrophyRefreshAfterAWeek)->Iterations(30)->Unit(benchmark::kMillisecond);

// The collection rank's robots brought up to date a day after the player joined: 19 robots of 10 steps an hour. The
// aim is 2 ms at most.
void RankRobotsAfterADay(benchmark::State& state) {
  const StartedGame game("rank");
  const auto levels = LaunchSubSystem<LevelGroupSystem>();
  RankConfigManager::Instance().InitConfig(MetaData{1, 1, 100}, R"({
    "rankcommon": [{"Id": 1, "UserGroup": [100], "SubUserGroup": 101, "PlayLevelMax": 100000, "ChallengeDuration": 86400,
                    "TileScore": 1}],
    "ranknpc": [{"Id": 1, "NpcId": 1, "ChangeTimes": 10, "ChangeIntervals": 60, "IndependentVariable": [1, 4], "DependentVariable": 0.5}]})");
  // Every robot follows the hub's one row, as if all nineteen were listed there.
  const std::string entry = R"({"activityconfig": [{"Id": 1, "NpcIds": [1]}], "rankreward": [],
    "rankplayername": [{"Id": 1, "NameFirst": "Ada", "NameLast": "Moss"}],
    "ranktilecolor": [{"Id": 1, "GrorpId": 1, "UiPath": "UI/Activities/Rank/Purple"}]})";
  auto& contest = ActivityRankManager::Instance();
  List(contest, entry, "TilePurple");
  contest.JoinRank();
  auto& board = contest.RankDataStorange().PlayerList();
  const auto robot = board.Find([](const auto& row) { return !row->IsMe(); });
  if (!robot) return state.SkipWithError("no robot");
  while (board.Count() < 20) {
    auto copy = std::make_shared<StorageRankPlayerData>();
    copy->SetNpcDataIdx(0);
    copy->SetNpcID(board.Count() + 100);
    board.Add(copy);
  }
  const std::vector<uint64_t> schedule(robot->AddScoreTimes().begin(), robot->AddScoreTimes().end());
  APIManager::Instance().SaveServerTime(APIManager::Instance().GetServerTime() + kDay);
  for ([[maybe_unused]] auto iteration : state) {
    state.PauseTiming();
    for (const auto& row : board) {
      if (row->IsMe()) continue;
      row->SetScore(0);
      row->AddScoreTimes().Clear();
      row->AddScoreTimes().AddRange(schedule);
    }
    state.ResumeTiming();
    contest.UpdateNpcScore();
  }
  if (board[0]->Score() == 0) state.SkipWithError("the robots did not step");
}
BENCHMARK(RankRobotsAfterADay)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

/*
 * Runs a contest between the player and a board of robots whose scores are worked out from elapsed
 * time. Server data lead to the setup, which picks an activity row and the robot and reward rows
 * of its groups. Joining only stamps the time; RefreshRank fills an empty board, brings the robots
 * up to date and sorts, while wins raise the player's own score. Board, places and flags live in
 * the stored record, and the config rows held here are chosen again from it. In the reward phase
 * the scores stand still, and the place reached decides what ReceiveAwards pays.
 */
#include "liveops/trophyrank/trophy_contest.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/random.h"
#include "framework/core/debug_util.h"
#include "framework/events/game_events.h"
#include "liveops/contests/contest_look.h"
#include "liveops/core/activities/activity_choice.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "storage/records/activities/contest_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using namespace TrophyRank;

uint64_t Now() { return static_cast<uint64_t>(APIManager::Instance().GetServerTime()); }

}  // namespace

void TrophyContest::InitFromServerData(const ActivityServerData& data) {
  ActivityEntityBase::InitFromServerData(data);
  _traits.serverSheets().InitFromServerData(data.configJson);
  // Server data can arrive again while the handler is registered; the flag keeps it to one
  // registration, so that a win is not counted twice.
  if (!std::exchange(_listening, true)) {
    Game::EventManager::Instance().M3GameDispatcher().AddEvent(_traits.winEvent,
                                                               Bind(this, &TrophyContest::OnGameVictory));
  }
  InitServerDataFinish();
}

void TrophyContest::InitServerDataFinish() {
  // The order matters: InitModel looks up the record's active id, which InitActivityData may have
  // just set, among the rows that InitConfigHubData collected.
  SetUpOnce(*this,
            {&TrophyContest::InitUI, &TrophyContest::InitConfigHubData, &TrophyContest::InitActivityData,
             &TrophyContest::InitModel},
            _curActivity);
}

void TrophyContest::InitUI() {
  UIManager& windows = UIManager::Instance();
  for (const char* name : {"TrophyMain", "TrophyPop", "TrophyRewards", "TrophyCollect", "UIPopupTrophy"}) {
    windows.AddWindowMeta(WindowPath(name), UIWindowLayer::Normal, UIWindowType::Normal);
  }
}

void TrophyContest::InitConfigHubData() {
  std::map<int, RowPtr<ActivityConfig>> byId;
  // The map sorts the rows by Id and keeps the later of two rows with the same Id.
  for (const auto& row : _traits.config().GetConfig<ActivityConfig>()) byId[row->Id] = row;
  _activityConfigs.clear();
  for (const auto& [id, row] : byId) _activityConfigs.push_back(row);
}

void TrophyContest::InitActivityData() {
  StorageTrophyRankActivity& record = Record();
  // An id already stored is kept, so a contest under way goes on with its own row even if the
  // mapping now names another.
  if (record.ActiveId() > 0) return;
  if (const auto mapping = GetCommon()) record.SetActiveId(mapping->ActivityId);
}

void TrophyContest::InitModel() {
  _curActivity = GetActivityConfig(Record().ActiveId());
  if (!_curActivity) return;

  std::map<int, RowPtr<RobotTrophy>> robots;
  for (const auto& row : _traits.config().GetConfig<RobotTrophy>()) {
    // Keyed by NpcRank, so that _robots ends up in ascending order, which GetRobotTrophy relies
    // on.
    if (row->NpcGroupId == _curActivity->NpcGroupId) robots[row->NpcRank] = row;
  }
  _robots.clear();
  for (const auto& [rank, row] : robots) _robots.push_back(row);

  // This may draw the group and write it to the record, so the active row must be known by now.
  const int group = GetRewardGroupID();
  std::map<int, RowPtr<RewardsTrophy>> rewards;
  for (const auto& row : _traits.config().GetConfig<RewardsTrophy>()) {
    if (row->RewardGroupId == group) rewards[row->RewardLevel] = row;
  }
  _rewards.clear();
  for (const auto& [level, row] : rewards) _rewards.push_back(row);
}

void TrophyContest::UpdateActivityState() {
  if (!_curActivity || !_traits.openCondition(_curActivity->OpenType, _curActivity->OpenTypeParam)) return;
  StorageTrophyRankActivity& record = Record();
  const RowPtr<Mapping> mapping = GetCommon();
  // A contest that is already open keeps its row and its reward group.
  if (IsOpen() || !mapping) return;
  // The mapping's row is chosen again straight away: a record taken through 0 and back would count as changed, and be
  // saved and uploaded, at every list that names the same row.
  record.SetActiveId(mapping->ActivityId);
  // Cleared before InitModel, which asks for the group again when it collects the reward rows.
  if (_traits.redrawsRewardGroupUntilOpen) record.SetRewardGroupID(0);
  InitModel();
  // IsOpen needs this flag, so the contest opens only after its rows have been chosen.
  record.SetIsActivityUnlock(true);
}

void TrophyContest::Release() {
  ActivityEntityBase::Release();
  // The handler goes with the registry entry; new server data add it again.
  if (std::exchange(_listening, false)) {
    Game::EventManager::Instance().M3GameDispatcher().RemoveEvent(_traits.winEvent,
                                                                  Bind(this, &TrophyContest::OnGameVictory));
  }
}

StorageTrophyRankActivity& TrophyContest::Record() const { return *_traits.record(ActivityId); }

bool TrophyContest::IsOpen() {
  if (!_curActivity || !_traits.openCondition(_curActivity->OpenType, _curActivity->OpenTypeParam)) return false;
  if (!IsActivityOpened() && !IsActivityInReward()) return false;
  // Meeting the open condition is not enough: UpdateActivityState must also have unlocked the
  // record.
  return Record().IsActivityUnlock();
}

bool TrophyContest::IsShowEntrance() {
  if (!IsOpen()) return false;
  if (!IsActivityInReward()) return true;
  // In the reward phase the entrance stays only for a player who joined and has not yet claimed.
  return IsJoined() && !Record().IsReceived();
}

bool TrophyContest::IsJoined() const { return Record().IsJoinActivity(); }

int TrophyContest::SelfRank() const { return Record().SelfRank(); }

std::shared_ptr<StorageTrophyRankActivityPlayData> TrophyContest::MyEntry() const {
  return Record().PlayDataList().Find([](const auto& entry) { return entry->IsMe(); });
}

void TrophyContest::JoinActivity() {
  // A second call must not move the join time, because the phases of the robots' play are measured
  // from it. The board is left to RefreshRank, which builds it when it finds none.
  if (!IsOpen() || IsJoined()) return;
  StorageTrophyRankActivity& record = Record();
  record.SetIsJoinActivity(true);
  record.SetJoinActivityTime(Now());
}

void TrophyContest::OnGameVictory() {
  if (!IsOpen() || !IsJoined() || IsActivityInReward() || !_traits.countsWin()) return;
  const auto me = MyEntry();
  // The player has no entry until RefreshRank has built the board.
  if (!me) return;
  me->SetScore(me->Score() + kAddScore);
  isVictoryPlayAni = true;
  SortPlayDatas();
}

void TrophyContest::RefreshRank() {
  if (!IsOpen() || !IsJoined() || IsActivityInReward()) return;
  if (Record().PlayDataList().empty()) InitRobotInfo();
  // The robots' gains depend on the places of the previous sort, so they are updated before the
  // board is sorted anew.
  UpdateRebotRank();
  SortPlayDatas();
}

void TrophyContest::InitRobotInfo() {
  // The robots' clocks start before the present, which gives them scores at the first update. With
  // RankPreTime 600 and a row that draws every 60 seconds, a robot begins with 10 draws. The min
  // keeps the unsigned subtraction from wrapping below zero.
  const uint64_t preTime = _curActivity ? static_cast<uint64_t>(std::max(0, _curActivity->RankPreTime)) * 1000 : 0;
  const uint64_t start = Now() - std::min(Now(), preTime);
  std::vector<int> useNameId;
  std::vector<std::shared_ptr<StorageTrophyRankActivityPlayData>> board;
  for (int i = 0; i < kAllPlayerNum; ++i) {
    auto entry = std::make_shared<StorageTrophyRankActivityPlayData>();
    entry->SetIsMe(i == 0);
    entry->SetPlayerName(i == 0 ? kMe : GetRandomName(useNameId));
    entry->SetScore(0);
    // Nobody has a score yet, so this first place decides which robot row each entry uses at its
    // first update.
    entry->SetRank(i + 1);
    entry->SetLastRefshCDTime(start);
    board.push_back(std::move(entry));
  }
  Record().PlayDataList().Clear();
  Record().PlayDataList().AddRange(std::move(board));
}

std::string TrophyContest::GetRandomName(std::vector<int>& useNameId) const {
  const Rows<PlayerName> names = _traits.config().GetConfig<PlayerName>();
  std::set<int> distinct;
  for (const auto& row : names) distinct.insert(row->Id);
  if (distinct.empty()) {
    if (_traits.unnamedRobot.empty()) return {};
    // A sheet without names still gives every robot one: its place on the new board.
    useNameId.push_back(static_cast<int>(useNameId.size()) + 2);
    return LocalizationManager::FormatCSharp(LocalizationManager::Instance().GetLocalizedString(_traits.unnamedRobot),
                                             {std::to_string(useNameId.back())});
  }
  // Once all names are taken the list starts over and names repeat; otherwise the loop below would
  // never find a free one. Ids are counted rather than rows, since a name is ruled out by its Id.
  if (useNameId.size() >= distinct.size()) useNameId.clear();
  for (;;) {
    const auto& row = names[Random::Range(0, static_cast<int>(names.size()))];
    if (std::ranges::find(useNameId, row->Id) != useNameId.end()) continue;
    useNameId.push_back(row->Id);
    return row->NameRobot;
  }
}

// Reads _curActivity without a check; UpdateRebotRank makes sure of it first.
TrophyContest::RankTimeType TrophyContest::GetRankTimeType() const {
  const auto join = static_cast<int64_t>(Record().JoinActivityTime());
  const int64_t passed = static_cast<int64_t>(Now()) - join;
  const int64_t span = static_cast<int64_t>(EndTime) - join;
  // With no time between joining and the end there is nothing to divide into phases, so the last
  // one applies.
  if (span <= 0) return RankTimeType::rankTime_100;
  // In whole numbers, so that a moment on a limit, 3 h of 10 h on 30 per cent, stays in the earlier phase.
  const auto within = [&](size_t index) {
    const auto& times = _curActivity->RankTime;
    // A limit that the row leaves out counts as 100 per cent.
    const int64_t percent = index < times.size() ? times[index] : 100;
    return passed * 100 <= percent * span;
  };
  // The limits come from RankTime, not from the numbers in the enum's names: with {30, 60}, half
  // of the time gone means rankTime_80.
  if (within(0)) return RankTimeType::rankTime_50;
  if (within(1)) return RankTimeType::rankTime_80;
  return RankTimeType::rankTime_100;
}

// Takes the first row that reaches down to the place. With rows for 3, 10 and 20, place 4 uses the
// row for 10, and place 25, beyond them all, uses the last.
RowPtr<RobotTrophy> TrophyContest::GetRobotTrophy(int rank) const {
  for (const auto& row : _robots) {
    if (row->NpcRank >= rank) return row;
  }
  return _robots.empty() ? nullptr : _robots.back();
}

uint64_t TrophyContest::GetCDByCurTime(RankTimeType type, const RobotTrophy& row) {
  switch (type) {
    case RankTimeType::rankTime_50: return row.RankTime1;
    case RankTimeType::rankTime_80: return row.RankTime2;
    default: return row.RankTime3;
  }
}

void TrophyContest::UpdateRebotRank() {
  if (!_curActivity) return;
  // Phase and time are read once, so that all robots are measured against the same moment.
  const RankTimeType phase = GetRankTimeType();
  const uint64_t now = Now();
  for (const auto& entry : Record().PlayDataList()) {
    if (entry->IsMe()) continue;
    // A robot without a row of its own stands still.
    const auto row = GetRobotTrophy(entry->Rank());
    if (!row) continue;
    // The sheet gives seconds, the record milliseconds.
    const uint64_t cd = GetCDByCurTime(phase, *row) * 1000;
    const uint64_t last = entry->LastRefshCDTime();
    // An interval of 0 gives no draws instead of a division by zero, and a clock behind the last
    // update gives none instead of a huge unsigned difference.
    const uint64_t steps = cd == 0 || now <= last ? 0 : (now - last) / cd;
    UpdateRobotScore(*entry, steps, *row);
    // Moves on by whole intervals and not to the present, so the remainder counts next time: 150
    // seconds at an interval of 60 make 2 draws, and 30 seconds carry over.
    entry->SetLastRefshCDTime(last + cd * steps);
  }
}

void TrophyContest::UpdateRobotScore(StorageTrophyRankActivityPlayData& entry, uint64_t steps, const RobotTrophy& row) {
  const auto& range = row.NpcTrophyRange;
  const auto& weights = row.NpcTrophyWeight;
  // Range and weights are read as pairs, so lists of different length add nothing.
  if (steps == 0 || range.empty() || range.size() != weights.size()) return;
  int total = 0;
  for (const int weight : weights) total += weight;
  int64_t gained = 0;
  for (uint64_t step = 0; step < steps; ++step) {
    // A weighted draw: with weights 50, 30 and 20, a draw of 60 passes the first sum, 50, and
    // stops at the second, 80, so it adds the second value of the range.
    const int draw = Random::Range(0, total);
    int sum = 0;
    for (size_t j = 0; j < weights.size(); ++j) {
      sum += weights[j];
      if (draw < sum) {
        gained += range[j];
        break;
      }
    }
  }
  entry.SetScore(static_cast<int>(entry.Score() + gained));
}

void TrophyContest::SortPlayDatas() {
  auto& board = Record().PlayDataList();
  board.Sort([](const auto& a, const auto& b) {
    // Higher scores come first, and the player goes ahead of a robot with the same score: with 30
    // against robots on 40 and 30, the player is second.
    if (a->Score() != b->Score()) return a->Score() > b->Score();
    return a->IsMe() && !b->IsMe();
  });
  for (int i = 0; i < board.Count(); ++i) {
    board[i]->SetRank(i + 1);
    // The place is also kept in the record itself, where SelfRank and the rewards read it without
    // searching the board.
    if (board[i]->IsMe()) Record().SetSelfRank(i + 1);
  }
}

int TrophyContest::GetRewardGroupID() {
  if (!_curActivity) return -1;
  StorageTrophyRankActivity& record = Record();
  // A drawn group is written to the record, so that later calls can return to it, and is also kept
  // as the last group, which is handed to the next draw.
  return DrawOnce(record.RewardGroupID(), _curActivity->RewardGroupId, _traits.lastRewardGroup(), [&](int group) {
    record.SetRewardGroupID(group);
    _traits.setLastRewardGroup(group);
  });
}

Rows<Mapping> TrophyContest::GetCommons() {
  ConfigManagerBase& config = _traits.config();
  // Remote sheets are read afresh at each call, while the local sheet is read once and kept.
  if (config.IsRemote()) return config.GetConfig<Mapping>();
  if (!_commons) _commons = config.GetConfig<Mapping>();
  return *_commons;
}

RowPtr<Mapping> TrophyContest::GetCommon() {
  const Rows<Mapping> commons = GetCommons();
  // Only the first row of the mapping counts.
  return commons.empty() ? nullptr : commons.front();
}

RowPtr<ActivityConfig> TrophyContest::GetActivityConfig(int id) const {
  const auto found = std::ranges::find(_activityConfigs, id, [](const auto& row) { return row->Id; });
  return found == _activityConfigs.end() ? nullptr : *found;
}

RowPtr<RewardsTrophy> TrophyContest::GetRewardByRank(int rank) const {
  // The match is exact, unlike that for robots: a place without a row of its own has no reward.
  const auto found = std::ranges::find(_rewards, rank, [](const auto& row) { return row->RewardLevel; });
  return found == _rewards.end() ? nullptr : *found;
}

std::optional<ResList> TrophyContest::RewardsOfRank(int rank) const {
  const auto row = GetRewardByRank(rank);
  if (!row) return std::nullopt;
  return ResData::FromColumns(row->RewardIds, row->Nums);
}

bool TrophyContest::ShowReardsTip(bool isPop) {
  const auto row = GetRewardByRank(SelfRank());
  // False tells ClaimOrConfirm that no window was opened and that it has to finish the claim
  // itself.
  if (!row || row->RewardIds.empty()) return false;
  OpenWindow("TrophyCollect", true, {isPop});
  return true;
}

void TrophyContest::ReceiveAwards(Action<> onComplete) {
  BITileTrophyrankReward();
  // Set before the change is announced and the callback runs, so that both already find the
  // contest claimed and its entrance gone. A place without a reward row is marked as well and pays
  // an empty list.
  Record().SetIsReceived(true);
  const ResList rewards = RewardsOfRank(SelfRank()).value_or(ResList{});
  Contests::PayRewards(rewards, _traits.reason);
  ExecuteActivityChange();
  if (onComplete) onComplete();
}

void TrophyContest::ClaimOrConfirm(bool isPop, Action<> onConfirmed) {
  // A place whose row lists nothing is confirmed like one without a row, so that the contest does not stay unclaimed.
  if (!ShowReardsTip(isPop)) ReceiveAwards(std::move(onConfirmed));
}

void TrophyContest::SetSelfScore(int score) {
  if (!IsOpen() || !IsJoined() || IsActivityInReward()) return;
  // Replaces the score instead of adding to it; the sort then brings the places into line.
  if (const auto me = MyEntry()) me->SetScore(score);
  SortPlayDatas();
}

void TrophyContest::ClearCache() {
  if (IsOpen()) _traits.clearRecords();
}

void TrophyContest::BITileTrophyrankIcon() {
  GameBIManager::Instance().SendGameEvent(_traits.iconEvent, _traits.level());
}

void TrophyContest::BITileTrophyrankPlay() {
  GameBIManager::Instance().SendGameEvent(_traits.playEvent, _traits.level(), SelfRank());
}

void TrophyContest::BITileTrophyrankFinish() {
  // Score and place come from the player's entry, so nothing is sent while there is no board.
  if (const auto me = MyEntry())
    GameBIManager::Instance().SendGameEvent(_traits.finishEvent, _traits.level(), me->Score(), me->Rank());
}

void TrophyContest::BITileTrophyrankReward() {
  if (const auto me = MyEntry()) GameBIManager::Instance().SendGameEvent(_traits.rewardEvent, me->Score(), me->Rank());
}

void TrophyContest::BITileTrophyrankIconPop(std::string_view kind) {
  GameBIManager::Instance().SendGameEvent(_traits.iconPopEvent, kind);
}

void TrophyContest::OpenFromEntrance() {
  if (!IsShowEntrance()) return;
  // While the contest runs, a player who has joined gets the board and others the invitation; in
  // the reward phase the unclaimed result opens.
  if (!IsActivityInReward()) {
    OpenWindow(IsJoined() ? "TrophyMain" : "TrophyPop", false);
  } else if (IsJoined() && !Record().IsReceived()) {
    OpenWindow("TrophyRewards", false);
  }
  BITileTrophyrankIcon();
}

// InitUI registers the windows under these paths and OpenWindow opens them by the same, so both
// must build them here.
std::string TrophyContest::WindowPath(std::string_view name) const {
  return std::string(_traits.windowFolder) + std::string(name);
}

void TrophyContest::OpenWindow(std::string_view name, bool isPop, const Args& args) const {
  UIManager::Instance().OpenWindow(WindowPath(name), isPop, args);
}

}  // namespace velmora

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "configs/core/table.h"
#include "economy/wallet/res_data.h"
#include "engine/core/ordered_map.h"
#include "engine/data/fields.h"
#include "framework/core/manager.h"
#include "modes/screw/core/level/screw_match_game_manager.h"

namespace velmora {
class StorageSMWeeklyChallenge;
}

namespace velmora::ScrewScripts {

// A user group's challenge: its ladder, the screw levels that open it, the help window's pause, and its rounds.
struct WeeklyChallengeRow {
  int GroupId = 0;
  int RewardGroup = 0;
  std::string WeekName;
  std::string WeekPicture;
  int UnlockLevel = 0;
  int PrevivewCD = 0;
  // Seconds of a round, and of the pause before the next.
  int Duration = 0;
  int CD = 0;

  FIELDS(WeeklyChallengeRow, GroupId, RewardGroup, WeekName, WeekPicture, UnlockLevel, PrevivewCD, Duration, CD);
};

// A step of a ladder: the screws that fill it, counted from its start, and what it pays.
struct WeeklyChallengeRewardRow {
  int RewardGroup = 0;
  int Id = 0;
  int CollectNum = 0;
  int RewardId = 0;
  int RewardCnt = 0;
  int RewardHugeShow = 0;

  FIELDS(WeeklyChallengeRewardRow, RewardGroup, Id, CollectNum, RewardId, RewardCnt, RewardHugeShow);
};

// The two tables, read on first use from the mode's files.
class WeeklyChallengeConfigManager : public Manager<WeeklyChallengeConfigManager> {
 public:
  static constexpr auto kPathPrefix = "ScrewExport/Configs/WeeklyChallenge/weeklychallenge_";

  const Rows<WeeklyChallengeRow>& WeeklyChallengeList();
  const Rows<WeeklyChallengeRewardRow>& WeeklyChallengeRewardList();
  // Tables of the test's own.
  void Set(Rows<WeeklyChallengeRow> challenges, Rows<WeeklyChallengeRewardRow> rewards);

 private:
  std::optional<Rows<WeeklyChallengeRow>> _challenges;
  std::optional<Rows<WeeklyChallengeRewardRow>> _rewards;
};

// The bar's move through one step after a won level.
struct RewardStep {
  int StartNum = 0;
  int EndNum = 0;
  int TotalNum = 0;
  int RewardCfgId = 0;
  ResData Reward;
};

// A round's window, in seconds of the server clock.
struct RoundWindow {
  uint64_t start = 0;
  uint64_t end = 0;
  bool operator==(const RoundWindow&) const = default;
};

// The screw mode's weekly collection: rounds of `Duration` seconds on a fixed grid, in which the screws moved in won
// levels climb a ladder of steps, each paid once as its bar fills.
class WeeklyChallengeModel : public Manager<WeeklyChallengeModel> {
 public:
  static constexpr int kCollectItemId = 701;
  static constexpr auto kRefreshEvent = "ON_WEEKLY_CHALLENGE_REFRESH";

  // The first call of a run pays what the last run earned and left unpaid, and reads the tables.
  void Init();
  // Once a second.
  void UpdateData();
  bool IsOpened() const;
  bool IsCollectAllCurRound() const;
  // Books a won level's screws; false when it takes none.
  bool TryAddCollectItem(int collectNum);
  bool NeedCollectItem() const;

  std::optional<Rows<WeeklyChallengeRewardRow>> GetRewardCfgList() const;
  int GetCurCollectIndex() const;
  RowPtr<WeeklyChallengeRewardRow> GetCurRewardGroupDataByIndex(int index) const;
  // The current step's count, its need and its reward.
  std::optional<std::tuple<int, int, ResData>> GetCurRewardData() const;
  std::string GetCountDownText() const;
  uint64_t RemainingTime() const { return remaingTime; }
  // The round that the last check of the clock found; each new round has the next number.
  int ActivityRound() const { return activityRound; }

  // Pays one earned step, once.
  void OnReward(int rewardCfgId);
  void ResetLevelCollectData();
  // The help window's own pop, at most once a `PrevivewCD`.
  bool CanPopUI();
  int GetUserGroup();

  // The round that holds `now`, or in a pause the next one, on the grid of the saved round; nothing when there is
  // no grid (a round of no length and no pause).
  static std::optional<RoundWindow> NextRound(RoundWindow saved, uint64_t now, uint64_t duration, uint64_t pause);
  // The saved round moved to start at `now` when it starts further ahead than a pause could put it: it was begun on a
  // clock run ahead that has since been put right. Nothing when it stands where the grid could have put it.
  static std::optional<RoundWindow> BroughtBack(RoundWindow saved, uint64_t now, uint64_t pause);

  const std::vector<RewardStep>& CurLevelProgressStep() const { return _curLevelProgressStep; }
  RowPtr<WeeklyChallengeRow> ChallengeData() const { return _challengeData; }
  // For the debug panel: a new round from now.
  void ResetActivityData(bool force);
  // For testers: the running level's screws, the step reached and its count, a new round.
  std::vector<ScrewMatchGameManager::DebugCfg> GetDebugCfg();

 private:
  static StorageSMWeeklyChallenge& Record();
  static uint64_t Now();
  void CheckActivityState();
  void RefreshGroupData();
  std::optional<RoundWindow> GetNextRoundActivityTime(bool force);
  RowPtr<WeeklyChallengeRow> RowOfGroup();
  void KeepWhatTheDevicesClockBringsBack(uint64_t seconds);
  void MoveOnWhatAClockBehindBroughtBack();
  void ForgetWhatWasBroughtBack();
  void OnGetReward();
  void StateChanged();
  void Pay(int key, const ResData& reward);
  // Pays every step that the record holds, and empties it.
  void PayRecorded();
  void OnLevelIndexChange();

  bool isInit = false;
  RowPtr<WeeklyChallengeRow> _challengeData;
  std::map<int, Rows<WeeklyChallengeRewardRow>> rewardDataCfg;
  bool isInAcTime = false;
  int curLevelCollectNum = 0;
  std::vector<RewardStep> _curLevelProgressStep;
  uint64_t remaingTime = 0;
  int activityRound = 0;
};

// The record of earned, unpaid steps: "id_resource_amount" joined by "|", in ladder order.
namespace WeeklyRewardRecord {
OrderedMap<int, ResData> Parse(const std::string& record);
std::string Write(const OrderedMap<int, ResData>& earned);
}  // namespace WeeklyRewardRecord

}  // namespace velmora::ScrewScripts

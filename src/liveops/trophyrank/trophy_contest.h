#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/args.h"
#include "engine/core/callback.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/trophyrank/trophy_config.h"
#include "proto/velmora_bi.enums.h"

namespace velmora {

class ConfigManagerBase;
class TrophyContest;
class StorageTrophyRankActivity;
class StorageTrophyRankActivityPlayData;

// What the trophy contests of the two modes do differently.
struct TrophyTraits {
  std::string_view activityType;
  // The level event that earns a trophy.
  std::string_view winEvent;
  // Where its layouts are, ending in "/".
  std::string_view windowFolder;
  std::string_view atlas;
  ConfigManagerBase& (*config)();
  TrophyRank::ActivityConfigSheets& (*serverSheets)();
  // The record of an activity id, made when missing.
  std::shared_ptr<StorageTrophyRankActivity> (*record)(const std::string& activityId);
  void (*clearRecords)();
  // The reward group of the mode's last contest.
  int (*lastRewardGroup)();
  void (*setLastRewardGroup)(int group);
  bool (*openCondition)(const std::vector<int>& openType, const std::vector<int>& openTypeParam);
  // Whether the level just won earns a trophy.
  bool (*countsWin)();
  // The level number that analytics reports.
  int (*level)();
  ItemChangeReason reason;
  GameEventType iconEvent, playEvent, finishEvent, rewardEvent, iconPopEvent;
  // Until the contest opens, every state update draws its reward group again.
  bool redrawsRewardGroupUntilOpen = false;

  // The contest of these traits.
  TrophyContest& (*contest)() = nullptr;
  // The start popup's play: into a level of the mode.
  void (*play)() = nullptr;
  // A robot's name where the name sheet has none, formatted with its place on the new board; empty: no name.
  std::string_view unnamedRobot = {};
  // The collect window's second picture of a cup of two, where its layout has one in place of a chest's base.
  std::string_view collectCup = {};
  // The board's row height, and how far the player's row may reach past the list's top or bottom edge before its
  // copy is pinned there.
  float boardRowHeight = 120;
  float pinTopSlack = 15;
  float pinBottomSlack = 15;
};

// A time-limited contest of 50 places: the player's wins earn trophies, and 49 robots earn theirs in draws whose pace
// depends on their place and on how far the contest has run since the player joined. Nothing of the board is
// exchanged with the server.
class TrophyContest : public ActivityEntityBase {
 public:
  static constexpr int kAllPlayerNum = 50;
  static constexpr int kAddScore = 1;
  static constexpr char kMe[] = "You";

  enum class RankTimeType { rankTime_50, rankTime_80, rankTime_100 };

  explicit TrophyContest(const TrophyTraits& traits) : _traits(traits) {}

  const TrophyTraits& Traits() const { return _traits; }
  std::string Guid() const override { return std::string(_traits.activityType); }
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;
  void Release() override;

  // The record of the current activity id.
  StorageTrophyRankActivity& Record() const;
  bool IsOpen();
  bool IsShowEntrance();
  bool IsJoined() const;
  int SelfRank() const;
  // The player's own row, if the board has been built.
  std::shared_ptr<StorageTrophyRankActivityPlayData> MyEntry() const;

  void JoinActivity();
  // The entrance's tap: the start popup or the board while open, the final board in the reward time.
  void OpenFromEntrance();
  // Builds the board at the first call, advances the robots and sorts; only while open, joined and before the end.
  void RefreshRank();
  RowPtr<TrophyRank::RewardsTrophy> GetRewardByRank(int rank) const;
  std::optional<ResList> RewardsOfRank(int rank) const;
  // Opens the collect window when the player's place pays something; false when it pays nothing.
  bool ShowReardsTip(bool isPop);
  // Marks the contest received and pays what the player's place earns.
  void ReceiveAwards(Action<> onComplete = {});
  // The rewards window's main button: the collect window when the place pays, else the contest is confirmed.
  void ClaimOrConfirm(bool isPop, Action<> onConfirmed = {});

  // The board's steps, in the order of a refresh.
  void InitRobotInfo();
  void UpdateRebotRank();
  void SortPlayDatas();
  RankTimeType GetRankTimeType() const;
  RowPtr<TrophyRank::RobotTrophy> GetRobotTrophy(int rank) const;
  static uint64_t GetCDByCurTime(RankTimeType type, const TrophyRank::RobotTrophy& row);
  static void UpdateRobotScore(StorageTrophyRankActivityPlayData& entry, uint64_t steps,
                               const TrophyRank::RobotTrophy& row);
  // Names repeat only once every name has been drawn; without names, robots have none.
  std::string GetRandomName(std::vector<int>& useNameId) const;
  int GetRewardGroupID();

  Rows<TrophyRank::Mapping> GetCommons();
  RowPtr<TrophyRank::Mapping> GetCommon();
  RowPtr<TrophyRank::ActivityConfig> GetActivityConfig(int id) const;
  RowPtr<TrophyRank::ActivityConfig> CurrentActivity() const { return _curActivity; }

  // For the debug tools.
  void SetSelfScore(int score);
  void ClearCache();

  void BITileTrophyrankIcon();
  void BITileTrophyrankPlay();
  void BITileTrophyrankFinish();
  void BITileTrophyrankReward();
  void BITileTrophyrankIconPop(std::string_view kind);

  std::string WindowPath(std::string_view name) const;

  // A win has been counted since the entrance last celebrated.
  bool isVictoryPlayAni = false;

 protected:
  void OpenWindow(std::string_view name, bool isPop, const Args& args = {}) const;

 private:
  void InitUI();
  void InitConfigHubData();
  void InitActivityData();
  void InitModel();
  void OnGameVictory();

  const TrophyTraits& _traits;
  std::vector<RowPtr<TrophyRank::ActivityConfig>> _activityConfigs;
  std::optional<Rows<TrophyRank::Mapping>> _commons;
  RowPtr<TrophyRank::ActivityConfig> _curActivity;
  // By NpcRank, ascending.
  Rows<TrophyRank::RobotTrophy> _robots;
  Rows<TrophyRank::RewardsTrophy> _rewards;
  bool _listening = false;
};

}  // namespace velmora

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/wallet/res_data.h"
#include "home/lobby/lobby_kinds.h"
#include "liveops/core/activities/activity_choice.h"
#include "liveops/core/activities/opening_steps.h"
#include "liveops/streak/streak_config.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/records/activities/streak_records.h"

// The rules of a ladder that is climbed by winning levels in a row: each counted win moves one layer up, a lost or
// quit level drops it to layer 1. Boxes on some layers pay once per run, also after a fall, up to the highest layer
// reached. The balloon and the seabed ladder are this one set of rules with two descriptions.
namespace velmora {

class StorageActivity;

// Where a ladder keeps its windows and parts.
struct StreakLadderLayouts {
  std::string_view main, pop, collect, collectItem, inlet, victory, fail;
  std::string_view normalRow, normalRowPad, startRow, startRowPad;
};

// What makes one ladder differ from the other: names, tables, art and a few numbers.
struct StreakLadderTraits {
  const char* name;
  ConfigManagerBase& (*config)();
  // The reward group that the previous run of this ladder drew, for every player's profile.
  int (*lastRewardGroup)();
  void (*setLastRewardGroup)(int group);

  // The rest is for the activity and its windows.
  std::string_view activityType = {};
  // Reads the ladder's own entry in the activity list.
  ActivitySubModules& (*activityConfig)() = nullptr;
  StorageDictionary<std::string, StorageStreakBallonActivity>& (*records)(StorageActivity& activities) = nullptr;
  StreakLadderLayouts layouts = {};
  // The anchor of its part in the level result windows.
  std::string_view resultAnchor = {};
  std::string_view atlas = {};
  // Box sprites are "{boxSprite}_{open|close|di}_{art}".
  std::string_view boxSprite = {};
  // The marker's holder in the map's content, and the holder that moves.
  std::string_view markerHolder = {};
  std::string_view marker = {};
  // How high the marker floats above its layer.
  float markerOffset = 0;
  std::string_view inletOpen = {}, inletIdle = {};
  std::string_view previewText = {}, joinText = {};
  ItemChangeReason rewardReason = {};
  GameEventType iconEvent = {}, joinEvent = {}, rewardsEvent = {}, iconPopEvent = {};
  LeftAuxItemBaseSortType leftSortType = {};
};

// What the ladder asks of the activity that runs it.
struct StreakLadderHost {
  // The record of the run in play.
  std::function<StorageStreakBallonActivity&()> record;
  // The run is open or in its reward time.
  std::function<bool()> inWindow;
  std::function<bool()> inReward;
  // The level being played counts for the ladder.
  std::function<bool()> validLevel;
  // A box has been recorded as paid.
  std::function<void(int layer)> boxPaid = [](int) {};
};

// One layer as the main window shows it; layer 0 is the ground.
struct LayerData {
  int layerNum = 0;
  bool isAchieve = false;
  bool isHaveBox = false;
  // 0: above the highest layer reached; 1: reached and not paid; 2: paid.
  int boxState = 0;
  int boxInfoIndex = 0;
  int boxResId = 0;
  std::vector<ResData> resDatas;
};

// How a level was left without a win.
enum class LadderQuit { ForceQuit = 0, FailedQuit = 1, FailedReplay = 2, Replay = 3 };

class StreakLadderRules : public OpeningSteps<StreakLadderRules> {
 public:
  static constexpr int initLayerNum = 1;

  StreakLadderRules(const StreakLadderTraits& traits, StreakLadderHost host)
      : _traits(traits), _host(std::move(host)) {}

  // Chooses the run's config row and its boxes' rewards. True when there is a row.
  bool SetUp();
  void InitConfigHubData();
  void InitModel();

  const StreakLadder::ActivityConfig* Current() const { return _curActivity.get(); }
  RowPtr<StreakLadder::Mapping> GetCommon();

  bool IsShowEntrance();
  // Open, outside its reward time, unfinished, and the level counts: the level's result is the ladder's.
  bool Counts();
  // −1 without a config row or reward groups.
  int GetRewardGroupID();

  // A level was built; `replay` when it was restarted. The second layout of a level keeps the level armed.
  void OnGameEnter(bool replay, bool secondLayout = false);
  // A level armed that never had a result drops the ladder.
  void CheckLevelResult();
  void LevelComplete();
  void LevelFail(LadderQuit quit);
  void DisposeLevelResult(bool isSuccess);
  void AddLayerNum();
  void ResetLayerNum();

  // A stored 0 reads, and is stored, as layer 1.
  int GetCurLayerNum();
  int GetMaxLayerNum();
  int GetLastLayerNum();
  int GetHomeBtnShowLayerNum();
  void RefreshLastLayerNum(bool isUp);
  void RefreshHomeBtnShowLayerNum();

  // The five layers of the failure view; empty without a config row.
  std::vector<int> GetGameFailShowLayerNums();
  // Finished: on the top layer with as many boxes paid as there are boxes. True without a config row.
  bool IsAdvanceEnd();
  bool IsHaveCanReceivedBoxReward();
  // The boxes owed after a fall, recorded as paid before the caller pays them.
  std::vector<ResData> CheckBeforeReward();
  void AddReceivedBoxLayerNums(int layer);
  std::vector<LayerData> GetLayerDatas();
  std::vector<ResData> GetResDataByIndex(int index) const;

  // For testers.
  void SetCurLayerNum(int layer);
  void SetLastLayerNum(int layer);
  // 0 forgets every box paid; another layer the boxes from it up.
  void ClearReceivedBoxRecord(int layer);

  // The last result was a counted win, whose climb the views have yet to show.
  bool isVictoryPlayAni = false;
  // The last fall is yet to be shown by the main window.
  bool isResetLayerNum = false;

 private:
  friend OpeningSteps<StreakLadderRules>;
  StorageStreakBallonActivity& Record() const { return _host.record(); }
  ActivityOpening Opening() const { return ActivityOpening::Of(*_curActivity); }
  bool InWindow() const { return _host.inWindow(); }
  void Rechoose() {
    InitConfigHubData();
    InitModel();
  }
  int Top() const { return _curActivity->LaayerData; }
  int BoxIndex(int layer) const;
  int BoxCount() const;
  bool Playing();

  const StreakLadderTraits& _traits;
  StreakLadderHost _host;
  ActivityConfigs<StreakLadder::ActivityConfig> _activityCfgDict;
  KeptRows<void, StreakLadder::Mapping> _commons;
  RowPtr<StreakLadder::ActivityConfig> _curActivity;
  Rows<StreakLadder::RewardsBallon> _rewardsMap;
};

}  // namespace velmora

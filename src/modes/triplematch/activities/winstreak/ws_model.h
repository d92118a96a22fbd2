#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/event_dispatcher.h"
#include "liveops/winstreak/core/win_streak_rules.h"
#include "modes/triplematch/activities/framework/activity_model_base.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "modes/triplematch/activities/winstreak/ws_config.h"

namespace velmora {

class BaseEvent;
class EntranceEntity;
class StorageTMWinStreak;

namespace RcWinStreak {

// Sent on the typed bus when a turn changes, a challenge starts or a level's result is applied.
struct EventRefreshTMWinStreak {};

// The 3D mode's win-streak contest: seven won levels in a row against 99 robots, of which a share drops out after
// each level, by the difficulty entered; the survivors split the prize pool of the mode's cash. Turns cut the
// activity's time; one won challenge per turn, a retry after a loss once the wait is over.
class Model : public Activity::ConfiguredModelBase<Model, RcWinStreakConfigManager> {
 public:
  using Rules = WinStreakRules<StorageTMWinStreak>;

  static constexpr int MaxLevel = Rules::kMaxLevel;
  static constexpr int ChallengeRobotCount = Rules::kRobotCount;
  static constexpr int RobotPortraitCount = Rules::kRobotPortraitCount;
  static constexpr std::array<int, 3> NeedForceLevels = Rules::kNeedForceLevels;
  static constexpr char EntranceName[] = "TMatchWinStreak";
  static constexpr char EventName[] = "TMWinStreak";
  static constexpr char ATLAS_PATH[] = "RcLavaChallenge";
  static constexpr char PrefabResPath[] = "RcLavaChallenge/Prefabs/";
  static constexpr char kUnlockLevelKey[] = "TMWinStreakUnlockLevel";
  // The prize is always paid in the mode's cash.
  static constexpr int kCash = 50001;

  std::string ActivityType() const override { return Activity::kWinStreakType; }
  bool Init() override;
  void Dispose() override;
  void OpenActivityMainUI() override;

  RowPtr<WinStreak::Base> BaseConfig() const { return _baseConfig; }

  bool IsValid();
  // Null while not valid; otherwise the instance's record, made when missing.
  StorageTMWinStreak* Data();
  bool IsInChallenge();
  int CurrentLevel();
  float CurrentProgress();
  bool LevelChange();
  bool EnterLevelResult();
  int RobotCount();
  bool IsInitRobot();
  int RewardCnt() const { return _settings.rewardCount; }
  bool IsUnlocked() const;

  // Times are server milliseconds; -1 means now, or the stored turn. These need a record.
  int TurnTimes(int64_t time = -1);
  int64_t TurnEndTime(int turn = -1);
  int64_t ChallengeWaitEndTime();
  int64_t TurnLeftTime();
  int64_t NextChallengeCountDown();
  int64_t ChallengeLeftTime();
  int64_t GetCountDown();
  bool IsCanStartInCurrentTurn();
  bool FinishedIsCanStart();
  int StartChallengeTurn();
  bool IsCanStartChallenge();
  bool CurrentTurnRewardState();
  bool IsCanPopOnGameWin();

  void UpdateTurn();
  void StartChallenge();
  void UpdateChallengeState();
  // Applies the result of the level last started; a seventh win pays the share with it.
  WinStreakStep UpdateLevelInfo();
  int RewardCount();
  void AddUseBoostCount();
  void AddReviveCount();

  // The lobby's check after a level: true when it opened a window, which then holds the chain.
  bool TryPop();
  int GetRobotPortraitId(int index);
  std::vector<int> GenerateRandom(int count, int min, int max);

  void BIOnClickIcon();
  void BIStartChallenge();

 private:
  void OnConfigRead(const std::string& activityId, uint64_t startTime) override;
  Rules Challenge();
  void LoadSettings();
  void InitRobotPortrait();
  std::vector<int> PortraitCandidates() const;
  void GetReward();
  void Refresh();
  void OnGameStart(const BaseEvent& event);
  void OnGameWin(const BaseEvent& event);

  RowPtr<WinStreak::Base> _baseConfig;
  WinStreakSettings _settings;
  std::shared_ptr<EntranceEntity> _entranceEntity;
  EventSubscriptions _listening;
};

}  // namespace RcWinStreak
}  // namespace velmora

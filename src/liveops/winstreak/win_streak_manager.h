#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/level_enums.h"
#include "engine/core/args.h"
#include "engine/core/ordered_map.h"
#include "framework/core/singleton.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/config_hub/module_rows.h"
#include "liveops/winstreak/core/win_streak_rules.h"
#include "liveops/winstreak/win_streak_config.h"

namespace velmora {

namespace Game {
struct EventData;
}
class StorageWinStreakActivity;
struct Sprite;

// The tile mode's win-streak challenge: seven level wins in a row against 99 robots, of which a share drops out after
// every step; the survivors split the prize. It answers the level's windows and the way home, and opens its own
// windows.
class ActivityWinStreakManager : public ActivityEntityBase, public Singleton<ActivityWinStreakManager> {
 public:
  using Rules = WinStreakRules<StorageWinStreakActivity>;

  static constexpr char kType[] = "OPS_EVENT_TYPE_ACTIVITY_DIVING_CHALLENGE";
  static constexpr char UIMain[] = "UI/Activities/WinStreak/Prefabs/UITileWinStreakMain";
  static constexpr char UIWait[] = "UI/Activities/WinStreak/Prefabs/UITileWinStreak";
  static constexpr char UIHomeBtn[] = "UI/Activities/WinStreak/Prefabs/UIPopupWinStreak";
  static constexpr char UIHelp[] = "UI/Activities/WinStreak/Prefabs/UITileWinStreakHelp";
  static constexpr char UIMatch[] = "UI/Activities/WinStreak/Prefabs/UITileWinStreakMatch";
  static constexpr char UISuccess[] = "UI/Activities/WinStreak/Prefabs/UITileWinStreakSuccess";
  static constexpr char UIQuitTip[] = "UI/Activities/WinStreak/Prefabs/UITileWinStreakQuitTip";
  static constexpr char UIFlyCount[] = "UI/Activities/WinStreak/Prefabs/FlyCount";
  static constexpr char PortraitAtlas[] = "ActivityWinStreakPortraitAtlas";
  // The global number of seconds between two automatic showings on one day.
  static constexpr char kPopCooldownKey[] = "DivingChallengePopCd";
  static constexpr int ChallengeRobotCount = Rules::kRobotCount;
  static constexpr int MaxLevel = Rules::kMaxLevel;
  static constexpr int RobotPortraitCount = Rules::kRobotPortraitCount;
  static constexpr int selfHeadID = WinStreak::kSelfHeadId;

  std::string Guid() const override { return kType; }
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;
  void Release() override;

  StorageWinStreakActivity& StorageWinStreak() const;
  // The rules over the current record and settings; valid until the next settings or record change.
  Rules Challenge() const;
  RowPtr<WinStreak::ActivityConfig> GetCurActivityConfig() const { return _curActivity; }
  RowPtr<WinStreak::ActivityConfig> GetActivityConfig(int activityId) const;
  const WinStreakSettings& Settings() const { return _settings; }

  int RewardCnt() const { return _settings.rewardCount; }
  int RewardId() const { return _settings.rewardId; }
  bool IsInChallenge() const;
  bool LevelChange() const;
  int RobotCount() const;
  bool IsInitRobot() const;

  // Times are server milliseconds; -1 means now, or the record's turn.
  int TurnTimes(int64_t time = -1) const;
  int64_t TurnEndTime(int turn = -1) const;
  int64_t ChallengeWaitEndTime() const;
  void CheckUpdateTurn();
  void UpdateTurn();
  int64_t TurnLeftTime();
  int64_t NextChallengeCountDown() const;
  int64_t ChallengeLeftTime() const;
  int64_t GetCountDown();
  bool IsCanStartInCurrentTurn() const;
  bool FinishedIsCanStart() const;
  int StartChallengeTurn() const;
  bool IsCanStartChallenge() const;
  bool CurrentTurnRewardState() const;

  void StartChallenge();
  void UpdateChallengeState();
  // Settles the step just played; the prize of a seventh win is paid with it.
  WinStreakStep UpdateLevelInfo();
  int RewardCount() const;
  std::vector<int> GenerateRandom(int count, int min, int max) const;
  void InitRobotPortrait();
  // -1 outside the drawn list.
  int GetRobotPortraitId(int index);
  std::shared_ptr<const Sprite> GetHeadSprite(int portraitId) const;
  void AddUseBoostCount();
  void AddReviveCount();

  // The way home's check: true when it opened a window.
  bool CanShowUI();
  bool IsCanPopOnGameWin() const;
  bool IsCanPopOnGameFail() const;
  bool CanShowQuitTip() const;
  bool CanShowQuitTipUI(QuitEnum quitEnum, FailUIEnum failUIEnum);
  bool ShowActive() const;

  void OpenUIMain(bool isPop, const Args& args = {}) const;
  void OpenUIWait() const;

  void BIOnClickIcon() const;
  void BIStartChallenge() const;

  // Empties every record, for the debug tools.
  void ClearCache();

 private:
  void InitUI();
  void InitConfigHubData();
  void InitActivityData();
  void InitModel();
  RowPtr<WinStreak::Mapping> GetMapping();
  std::vector<int> PortraitCandidates() const;
  bool IsOrdinaryLevel() const;
  bool LevelGate() const { return ShowActive() && IsOrdinaryLevel() && IsInChallenge(); }
  void OnGameStartEvt(const Game::EventData& args);
  void OnGameWinEvt();
  void PayPrize();

  OrderedMap<int, RowPtr<WinStreak::ActivityConfig>> _activityCfgDict;
  KeptRows<void, WinStreak::Mapping> _mappings;
  RowPtr<WinStreak::Base> BaseConfig;
  RowPtr<WinStreak::ActivityConfig> _curActivity;
  WinStreakSettings _settings;
  bool _listening = false;
};

}  // namespace velmora

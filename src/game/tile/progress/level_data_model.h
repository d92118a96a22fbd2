#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/level_enums.h"
#include "configs/levels/difficulty.h"
#include "engine/core/ordered_map.h"
#include "framework/core/singleton.h"
#include "game/tile/progress/face_picker.h"
#include "game/tile/progress/level_records.h"

namespace velmora {

class ActivityEntityBase;
struct GenDifficultyData;
struct M3LevelLayout;

// The level in play: which it is, how the run goes, and what its end sets off.
class LevelDataModel : public Singleton<LevelDataModel> {
 public:
  // By activity id, in the order in which they hear of the result.
  using Activities = OrderedMap<std::string, ActivityEntityBase*>;

  // Chooses the normal level to show.
  void Init();
  // Enters the next level of that kind.
  void SetLevelEnum(LevelEnum kind);
  void SetLevel(int levelId);
  int MaxUnlockedLevelId() const;

  // Null when the tables have none.
  RowPtr<TableLevelConfig> CurrLevel() const;
  std::shared_ptr<const M3LevelLayout> CurrLevelLayout() const;
  int GetCurrLayoutId(bool isLevelSecond) const;
  int GetCurrDifficultyLevel(bool isLevelSecond) const;
  // One of MusicIds, drawn each time.
  int GetMusicId() const;
  std::vector<int> MusicIds() const;

  bool IsLevelEnum(LevelEnum kind) const { return levelEnum == kind; }
  bool IsDungeonLevel() const;
  bool IsCoinLevel() const;
  bool IsKeyLevel() const;
  bool IsCollectLevel() const;
  // The first level that asks while golden tiles are collected becomes one.
  bool IsGoldLevel() const;

  const Activities& ActiveActivityData() const { return _activeActivityData; }
  bool IsActivityActive(const std::string& activityId) const { return _activeActivityData.contains(activityId); }
  bool HasActivityActive() const { return !_activeActivityData.empty(); }

  void GameStart(bool retry);
  void GamePause(bool pause);
  void Update(float deltaTime);
  // The board is clear: on to the second layout, or else to victory.
  void CheckGameVictory();
  // Once in a run, unless forced.
  void GameVictory(bool force = false);
  // Offers a revive.
  void GameRevive(bool timedOut = false);
  void GameReviveCancel(bool timedOut = false);
  void GameFailed(QuitEnum quit);
  void GameForceQuit(bool countAsFailure);
  void VictoryNextLevelLogic();
  void VictoryReplayLevelLogic();
  void VictoryJumpHomeLogic(const std::string& placementId);
  void SendLevelInfoBI() const;

  // Before the first start these record nothing.
  void UseItemSuccess(int propId, int amount);
  bool IsInItemCD() const;
  void RecordResurrect(bool byVideo);
  void RecordPiggyBankCoin(int amount);
  void ResetPlayerMotionlessTime();
  void UpdateClick();
  void SetDiffLevel(int difficultyLevel);

  GenDifficultyData GetGenDifficultyData(int layoutTileCount, bool isLevelSecond) const;
  // Steps of difficulty that a second layout gains or loses by how the player has fared.
  int GetCurrAdjustLevel(bool isLevelSecond) const;
  // How the level eases after failures, if it does.
  std::optional<LevelDiffLow> EasingRule(bool isLevelSecond) const;
  static int ExtraFailuresForUnlimitedLives();
  // The faces for a layout; fewer when the player has not collected so many.
  std::vector<int> GetGenTiles(int kinds) { return _facePicker.Pick(kinds, IsLevelSecond); }

  void TriggerLevelSkillsGuide();
  void TriggerLevelSpBlockGuide();

  LevelEnum levelEnum = LevelEnum::Normal;
  int CurrLevelID = 0;
  bool IsLevelSecond = false;
  // A coin or key level.
  bool IsCollectReward = false;
  bool IsGamePause = false;
  // The level has been won.
  bool IsGameOver = false;
  // Every tile that is left is in the tray.
  bool isAdvanceGameOver = false;
  // The countdown of a timed level is running.
  bool isHaveTime = false;
  bool HasWatchRv = false;
  // Null before the first start, and before the first end.
  std::shared_ptr<LevelRuntimeVO> LevelRuntime;
  std::shared_ptr<LevelResultVO> LevelResult;
  // While lives are unlimited, a level eases only after so many more failures.
  int curAdjustDiffForInfinityEnergy = 0;

 private:
  void SetNextNormalLevel();
  void InitActivity();
  RowPtr<TableDynamicDifficulty> FindDifficultyRow(bool isLevelSecond) const;

  void BeginRun();
  void RecordVictory();
  void GrantVictoryRewards();
  void UpdateLevelFailedTimes(bool won);

  void WatchForSuperBackLesson();

  Activities _activeActivityData;
  FacePicker _facePicker;
  // The first layout is dealt before its run begins.
  int _firstLayoutDiffLevel = 0;
  // The server's copies that had replaced the profile when the level began.
  int _copiesTakenAtStart = 0;
  // The running time of the last prop used; 0 before any.
  int64_t _lastUseItemTime = 0;
  float _secondsSinceLessonCheck = 0;
  bool _superBackLessonDue = false;
};

}  // namespace velmora

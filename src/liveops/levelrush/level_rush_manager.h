#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/callback.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/config_hub/module_rows.h"
#include "liveops/levelrush/level_rush_config.h"

namespace velmora {

class StorageLevelRushActivity;
class UIWindow;

// The layouts of the rush.
namespace ActivityLevelRushContants {
inline constexpr char UIHomeBtn[] = "UI/Activities/LevelRush/ButtonLevelRush";
inline constexpr char MainUI[] = "UI/Activities/LevelRush/UIPopupLevelRushMain";
inline constexpr char Preview[] = "UI/Activities/LevelRush/LevelRushPreview";
inline constexpr char Box[] = "UI/Activities/LevelRush/LevelRushBox";
}  // namespace ActivityLevelRushContants

class ActivityLevelRushManager;

// One step of the track; a step with a box stops the climb until its box is claimed.
struct LevelRushData {
  int Id = 0;
  int NextId = 0;
  int RewardBoxId = 0;

  bool IsArriveProgress() const;
  bool IsFullNextProgress() const;
  bool IsExistRewardBox() const;
  bool IsRewarded() const;
  const ResList& GetRewardDatas();

 private:
  ResList _resDatas;
};

// A track climbed by winning levels in a row: each counted win is one step, every so many steps a box that must be
// claimed before the climb goes on, and any failed level puts the track back to 0.
class ActivityLevelRushManager : public ActivityEntityBase {
 public:
  static constexpr int ViewShowMax = 4;
  static constexpr int ViewShowHalf = 2;

  static ActivityLevelRushManager& Instance();

  std::string Guid() const override;
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  // Clears the level's pending wins; the rush takes part while it is enabled and not in its reward time.
  std::string ActiveActivityGuid() override;
  void LevelComplete() override;
  void LevelFail() override;
  void Init() override;
  void Release() override;

  // None while no activity id is known.
  StorageLevelRushActivity* LevelRushStorange() const;
  int CurProgress() const;
  const std::vector<LevelRushData*>& LevelRushDatas() const { return _levelRushDatas; }
  const std::vector<LevelRushData*>& LevelRushRewardDatas() const { return _levelRushRewardDatas; }
  LevelRushData* GetLevelRushData(int id);
  RowPtr<LevelRush::RewardBoxConfig> GetRewardBoxConfig(int id) const;
  RowPtr<LevelRush::ActivityConfig> GetActivityConfig(int id) const;
  RowPtr<LevelRush::ActivityConfig> Current() const { return _curActivity; }
  // Appends the box's rewards; nothing for a box id without a row.
  void TryGetBonusReward(int boxId, ResList& rewards) const;
  ResList GetRewards(int boxId) const;
  ResList GetCurrRewards();

  bool IsExistRewardBox(int id);
  bool IsRewardBox(int id) const;
  bool IsExistBoxNeedReward();
  bool IsArriveMaxProgress() const;
  bool IsAllRearded() const;
  bool IsEnable();
  // Outside the reward time, or a box is due at the progress.
  bool CanAutoPop();
  bool IsCanAddProgress();
  void AddProgress(int steps);
  void SetProgress(int progress);
  void ResetLevelRushProgress();

  // Puts the track into the victory window and adds the level's wins to it.
  void ShowGameVictoryUI(UIWindow& window);
  bool CanShowUI();
  bool CanShowFinishOrReward();
  // True when the window opened.
  bool OpenMainUI(bool isPop);
  // Pays the box at the progress once; false when it is paid already or its window could not open.
  bool OpenRewardBox(Action<> finishCall);

  float GetLocationPos() const;
  std::string GetProgressStr() const;
  float GetProgressValue() const;

  // The level's wins not yet on the track.
  int GetLevelRushProgress() const { return TokenCollect; }

  // For testers.
  void DebugAddProgress(int steps);
  void DebugClearData();

 private:
  void InitUI();
  void InitConfigHubData();
  void InitActivityData();
  void InitModel();
  Rows<LevelRush::Mapping> GetMappings();
  RowPtr<LevelRush::Mapping> GetMapping();
  void SendProgress(int progress) const;
  void OnGameVictory();

  std::map<int, RowPtr<LevelRush::RewardBoxConfig>> _rewardBoxDict;
  std::map<int, RowPtr<LevelRush::ActivityConfig>> _activityCfgDict;
  KeptRows<void, LevelRush::Mapping> _mappings;
  RowPtr<LevelRush::ActivityConfig> _curActivity;
  std::map<int, LevelRushData> _levelRushDict;
  std::vector<LevelRushData*> _levelRushDatas;
  std::vector<LevelRushData*> _levelRushRewardDatas;
  bool _hearsWins = false;
  // The step of the last win, taken as it was won: where the victory window's strip moves from and to.
  struct WonStep {
    int from = 0;
    int to = 0;
  };
  std::optional<WonStep> _wonStep;
};

}  // namespace velmora

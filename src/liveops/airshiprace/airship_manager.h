#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/core/singleton.h"
#include "liveops/airshiprace/airship_config.h"
#include "liveops/airshiprace/airship_race_model.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/config_hub/module_rows.h"

namespace velmora {

class StorageAirshipRaceActivity;
class StorageAirshipRaceRoleInfo;

// The airship race: rounds in which the player's normal wins and four robots' timers move five airships over ten
// positions; a finish among the first three pays that place. It opens the race's windows and answers the way home.
class ActivityAirshipRaceManager : public ActivityEntityBase, public Singleton<ActivityAirshipRaceManager> {
 public:
  static constexpr char kType[] = "OPS_EVENT_TYPE_ACTIVITY_AIRSHIP_RACE";
  static constexpr char UIInlet[] = "UI/Activities/AirshipRace/Prefabs/AirshipRaceInlet";
  static constexpr char UIPop[] = "UI/Activities/AirshipRace/Prefabs/AirshipRacePop";
  static constexpr char UIMain[] = "UI/Activities/AirshipRace/Prefabs/AirshipRaceMain";
  static constexpr char UICollect[] = "UI/Activities/AirshipRace/Prefabs/AirshipRaceCollect";
  static constexpr char UIItem[] = "UI/Activities/AirshipRace/Prefabs/AirshipRaceItem";
  static constexpr char Atlas[] = "ActivityAirshipRaceAtlas";
  static constexpr int Max = AirshipRaceModel::kMax;

  std::string Guid() const override { return kType; }
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;
  bool IsActivityOpened(bool hasLog = false) override;
  bool IsActivityInReward() override;
  void LevelComplete() override;

  StorageAirshipRaceActivity& StorageAirshipRace() const;
  // Built once the race is within its time; null before.
  AirshipRaceModel* Model() { return _model ? &*_model : nullptr; }

  bool InActivityOpenTime() const { return IsOpened(); }
  bool InRewardTime() const { return IsInReward(); }
  bool IsUnLockLevel() const;
  bool IsUnLock() const;
  bool IsActive();
  bool ShowRankInIcon() const;
  int GetUnLockLevel() const;
  std::string GetRank() const;
  int Rank() const;
  int Round() const;
  AirshipRoundState CurRoundState() const;
  std::string GetLeftText() const { return GetActivityLeftTimeString(); }
  const AirshipRaceSettings::Reward* GetRewardByRank(int rank) const;
  std::vector<std::shared_ptr<StorageAirshipRaceRoleInfo>> GetRoleInfos() const;

  // The entrance's tap; only in the lobby.
  void TryOpenMainUI();
  // The way home's check: true only when it opened a window.
  bool CanShowUI();
  bool PopUpUI();
  void OnOpenMainUI();
  // What follows the race window; false while the round still runs and the window stays.
  bool AnimEnd();
  // The player's place, paid once; what follows the race window runs after it in every case.
  void ReceiveAwards();
  void ResetPopView();
  void SetActivityEnd(bool end = true);
#ifdef VELMORA_DEV
  // The tester's panel and tests: move the player, set the round, end it on a place, open the collect window, replay
  // an absence, run the catch-up, or show a place's reward flying without paying it.
  void SetDebugPos(int pos);
  void SetRound(int round);
  void SetRoundEnd(int youRank);
  void ShowCollectView(int rank);
  void TestAdJustTime(int64_t roundStartAgo, int64_t quitAgo);
  void TestAdjust();
  void PlayReceiveAwardsAnim();
#endif
  bool NeedPlayIconAnim() const { return _model && _model->needPlayIconAnim; }
  void ClearIconAnim();
  AirshipPopView WaitPopView() const { return _model ? _model->waitPopView : AirshipPopView::None; }
  // Run after every ranking, for the entrance; one holder at a time.
  static inline std::function<void()> OnRankChange;

  void BIPopView(bool isEnd) const;
  void BIEnterMainUI() const;

  // Frame of the race while it is open.
  void Update(float deltaTime);

 private:
  void InitActivityData();
  void InitCurConf();
  void InitModel();
  RowPtr<AirshipRace::Mapping> GetCommon();
  void OpenPop(AirshipPopView view, bool isPop) const;
  void OpenMain(bool isPop) const;
  void CloseMain() const;

  OrderedMap<int, RowPtr<AirshipRace::ActivityConfig>> _activityCfgDict;
  KeptRows<void, AirshipRace::Mapping> _commons;
  RowPtr<AirshipRace::ActivityConfig> _curActivity;
  AirshipRaceSettings _settings;
  std::optional<AirshipRaceModel> _model;
  // The activity id whose model is built.
  std::string _builtFor;
  bool _ticking = false;
};

}  // namespace velmora

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "economy/wallet/res_data.h"
#include "engine/core/ordered_map.h"
#include "framework/core/singleton.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/golfvs/golf_config.h"

namespace velmora {

class StorageGolfVSActivity;

// The tile mode's golf duel: timed duels against one robot, in which won levels score balls by the try and the robot
// scores on a timetable while the lobby's entrance ticks. A won duel pays the reward group drawn as it began.
class ActivityGolfVSManager : public ActivityEntityBase, public Singleton<ActivityGolfVSManager> {
 public:
  using Rules = DuelRules<StorageGolfVSActivity>;

  static constexpr char kType[] = "OPS_EVENT_TYPE_ACTIVITY_GOLF_VS";
  static constexpr char kFolder[] = "UI/Activities/GolfVS/Prefabs/";
  static constexpr char UIMain[] = "UI/Activities/GolfVS/Prefabs/GolfVSMain";
  static constexpr char UITips[] = "UI/Activities/GolfVS/Prefabs/GolfVSTips";
  static constexpr char UIWin[] = "UI/Activities/GolfVS/Prefabs/UIGolfVSWin";
  static constexpr char UIMatching[] = "UI/Activities/GolfVS/Prefabs/UIGolfVSMatching";
  static constexpr char UICollect[] = "UI/Activities/GolfVS/Prefabs/GolfVSCollect";
  static constexpr char UIHelp[] = "UI/Activities/GolfVS/Prefabs/UIGolfVSHelp";
  static constexpr char UIInlet[] = "UI/Activities/GolfVS/Prefabs/GolfVSInlet";
  static constexpr char UIFormItem[] = "UI/Activities/GolfVS/Prefabs/e_FormItem";
  static constexpr char UICollectItem[] = "UI/Activities/GolfVS/Prefabs/GolfVSCollectItem";
  static constexpr char PortraitAtlas[] = "CellStyle1Atlas";
  // Seconds of unlimited energy that a duel's start gives.
  static constexpr int kStartEnergySeconds = 3600;
  // Sent on the global bus when a duel's time is over.
  static constexpr char kBattleEnd[] = "GolfVSBattleEnd";

  std::string Guid() const override { return kType; }
  void InitFromServerData(const ActivityServerData& data) override;
  void UpdateActivityState() override;
  void Release() override;

  StorageGolfVSActivity& GolfVSStorange() const;
  Rules Duel() const;
  RowPtr<GolfVs::ActivityConfig> GetActivityConfig(int activityId) const {
    return _activityCfgDict.ValueOr(activityId);
  }
  RowPtr<GolfVs::ActivityConfig> CurActivity() const { return _curActivity; }

  bool IsUnLock() const;
  bool IsOpen() const;
  bool IsActive() const;
  bool IsMaxCount() const;
  // A normal level that pays no coins or keys: only those count for the duel.
  bool IsNomalLvele(bool isWin) const;
  // The level just won belongs to the running duel.
  bool TakesVictory() const;

  // Starts a duel; false when none may start now, as on a second tap.
  bool SetBattleState(bool isbattle);
  int GetMatchShowTime() const;
  int GetMatchTime() const;
  std::string GetBattleTime() const;
  int64_t BattleLeftTime() const;
  bool CheckIsCanAddRobot() const;
  void AddRobotBall();
  bool CheckIsCanReceiveAward();
  void SetPlayerIcon();
  std::string GetRobotName() const;
  // Nothing when the duel's group has no row.
  std::optional<ResList> GetCurReward() const;
  void PlayReceiveAwardsAnim();
  // A lost duel's result is shown.
  void ConfirmLoss();
  bool PlayerWins() const;

  // The way home's check: true when it opened the duel window.
  bool CanShowUI();

  void BIOnClicIcon() const;
  void BIJoinGame() const;
  void BIBattleEnd(bool win) const;

  // Empties every record, for the debug tools.
  void ClearCache();

  int curAddPlayballCount = 0;
  // A won duel level added balls; the entrance celebrates it.
  bool IsPalyAnim = false;

 private:
  void InitServerDataFinish() override;
  void InitUI();
  void InitConfigHubData();
  void InitActivityData();
  void InitModel();
  RowPtr<GolfVs::Mapping> GetMapping();
  void OnLeveStart();
  void OnGolfVSLevelWinEvt();
  void Open(std::string_view path, bool isPop) const;

  OrderedMap<int, RowPtr<GolfVs::ActivityConfig>> _activityCfgDict;
  std::optional<Rows<GolfVs::Mapping>> _mappings;
  RowPtr<GolfVs::ActivityConfig> _curActivity;
  DuelSettings _settings;
  bool _listening = false;
};

}  // namespace velmora

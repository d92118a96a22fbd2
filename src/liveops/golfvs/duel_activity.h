#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/ordered_map.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_sub_modules.h"
#include "liveops/core/config_hub/module_rows.h"
#include "liveops/golfvs/golf_config.h"
#include "proto/velmora_bi.enums.h"
#include "storage/core/storage_containers.h"

namespace velmora {

class ConfigManagerBase;

// What the ball duels of the modes differ in: keys, layouts, records, level events, analytics and the few rules that
// really differ.
template <class Record>
struct DuelActivityTraits {
  std::string_view activityType;
  // Where its layouts are, ending in "/".
  std::string_view folder;
  // The atlas of the portraits, and of the collect window's box.
  std::string_view portraitAtlas;
  std::string_view collectAtlas;
  DuelTraits rules;
  ConfigManagerBase& (*config)();
  PublicConfigSheets& (*serverSheets)();
  StorageDictionary<std::string, Record>& (*records)();
  bool (*openCheck)(const std::vector<int>& openType, const std::vector<int>& openTypeParam);
  // The level's start and a won duel level's win, on the level dispatcher.
  std::string_view levelStartEvent;
  std::string_view levelWinEvent;
  // The level's own victory, which a won duel level hands over to after its windows.
  void (*normalVictory)();
  // Whether the level being played counts for the duel; at its start, or as it is won.
  bool (*countsLevel)(bool isWin);
  int (*level)();
  GameEventType iconEvent, startEvent, endEvent, rewardsEvent, iconPopEvent;
  ItemChangeReason reason;
  // The free unlimited lives of a start: their resource and seconds.
  ResourceId startEnergy;
  int (*startEnergySeconds)(const GolfVs::ActivityConfig& row);
  // Whether the home popup's check opens the main window itself; otherwise the home queue opens it.
  bool popupOpensWindow;
  // Whether the duel opens its try notice as a level starts; otherwise the level's own queue asks for it.
  bool opensTipsAtStart;
};

// A ball duel: timed duels against one robot, in which won levels score balls by the try and the robot scores on a
// timetable while the home's entrance ticks. A won duel pays the reward group drawn as it began. One implementation,
// one description for each mode.
template <class Record>
class DuelActivity : public ActivityEntityBase {
 public:
  using Traits = DuelActivityTraits<Record>;
  using Rules = DuelRules<Record>;
  // Sent on the global bus when a duel's time is over.
  static constexpr char kBattleEnd[] = "GolfVSBattleEnd";

  explicit DuelActivity(const Traits& traits) : _traits(traits) {}

  const Traits& DuelTraitsOf() const { return _traits; }
  std::string Guid() const override { return std::string(_traits.activityType); }
  void InitFromServerData(const ActivityServerData& data) override;
  void UpdateActivityState() override;
  // A new start of the activity manager hears the level events again only once its own list has set the duel up.
  void Init() override;
  void Release() override;
  // A layout of the duel, by its name.
  std::string Path(std::string_view name) const { return std::string(_traits.folder) + std::string(name); }

  Record& GolfVSStorange() const;
  Rules Duel() const;
  RowPtr<GolfVs::ActivityConfig> GetActivityConfig(int activityId) const {
    return _activityCfgDict.ValueOr(activityId);
  }
  RowPtr<GolfVs::ActivityConfig> CurActivity() const { return _curActivity; }

  bool IsUnLock() const;
  bool IsOpen() const;
  bool IsActive() const;
  bool IsMaxCount() const;
  bool IsNomalLvele(bool isWin) const { return _traits.countsLevel(isWin); }
  // The level just won belongs to the running duel.
  bool TakesVictory() const;
  // A duel runs: the level's queue shows the try notice before play.
  bool IsPopGolfVSTip() const { return IsActive() && GolfVSStorange().IsBattle(); }

  // Starts a duel; false when none may start now, as on a second tap.
  bool SetBattleState(bool isbattle);
  int GetMatchShowTime() const;
  int GetMatchTime() const;
  // The free lives a start gives now: the mode's seconds, or none where they were given once already.
  int GetStartAddEnergyTime() const;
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

  // The way home's check. Where the duel opens its own window, true when it did.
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
  void StopListening();
  void Open(std::string_view name, bool isPop) const;

  const Traits& _traits;
  OrderedMap<int, RowPtr<GolfVs::ActivityConfig>> _activityCfgDict;
  KeptRows<void, GolfVs::Mapping> _mappings;
  RowPtr<GolfVs::ActivityConfig> _curActivity;
  DuelSettings _settings;
  bool _listening = false;
};

class StorageGolfVSActivity;
class StorageSMGolfVSActivity;
extern template class DuelActivity<StorageGolfVSActivity>;
extern template class DuelActivity<StorageSMGolfVSActivity>;

}  // namespace velmora

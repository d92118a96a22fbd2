#pragma once

#include <cstdint>
#include <string_view>

#include "economy/wallet/res_data.h"
#include "engine/core/ordered_map.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "home/lobby/lobby_kinds.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_public_config.h"
#include "liveops/core/config_hub/module_rows.h"
#include "liveops/endless/endless_line_rows.h"
#include "proto/velmora_bi.enums.h"

namespace velmora {

class UIManager;

// The endless offers open their windows by themselves only at home, on the way there, or in the screw mode.
bool SceneAllowsWindow();

// Where the endless sea and the endless music differ. The rest is EndlessLineOffer.
struct EndlessLineTraits {
  std::string_view activityType;
  ConfigManagerBase& (*module)();
  ItemChangeReason reason{};
  std::string_view mainWindow;
  // Only the sea has progress boxes, and so a window to collect them.
  std::string_view collectWindow;
  std::string_view homeButton;
  RightAuxItemBaseSortType sortType{};
  GameEventType iconEvent{};
  GameEventType rewardEvent{};
  GameEventType popEvent{};
  // The music answers 0 for the next step while it is not enabled.
  bool nextNeedsEnable = false;
  // The music starts its line again at every state update until its model has been built with its conditions met;
  // the sea only while no step is current.
  bool restartsUntilModelBuilt = false;
  // The window's look.
  std::string_view atlas;
  std::string_view itemLayout;
  std::string_view rewardLayout;
  std::string_view itemIdleState;
  std::string_view itemHideState;
  int flySlots = 4;
  // The sea: a claim needs the offer enabled and the step current, its step icon flies to the rudder, and every item
  // moves in the shift with the list's layout off; the lock of a new current step runs its own state. The music: a
  // claim needs only an open lock, which opens by `lockOpenState`; the claimed item stays while the others move, and
  // the window builds nothing while the offer is closed.
  bool seaLook = false;
  std::string_view lockOpenState;
};

// An endless line of steps, each free or sold as a shop row, claimed one after the other; after the last the first
// comes again for as long as the activity runs. The sea also counts its claims and opens three boxes on the way.
// It pops up at home once a day, after a failed level at most once in CdPop, and when energy runs out.
class EndlessLineOffer : public ActivityEntityBase {
 public:
  using Line = RowPtr<EndlessLine::RewardLine>;

  static EndlessLineOffer& Sea();
  static EndlessLineOffer& Music();
  // Null for a window of neither.
  static EndlessLineOffer* ForWindow(std::string_view windowPath);

  const EndlessLineTraits& Traits() const { return _traits; }
  std::string Guid() const override { return std::string(_traits.activityType); }

  // Listens for purchases from here on, so that one paid before the server's list is still delivered.
  void Init() override;
  void Release() override;
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;
  void PopEnergyActivity() override;

  // The saved state of the current run.
  virtual int CurrentLine() = 0;
  virtual void SetCurrentLine(int id) = 0;
  virtual int RewardCount() { return 0; }
  virtual void SetRewardCount(int) {}
  virtual std::vector<int> ReceivedBoxNums() { return {}; }
  virtual void AddReceivedBox(int) {}

  // A config, its conditions and the activity open.
  bool IsEnable();
  RowPtr<EndlessLine::ActivityConfig> GetCurActivityConfig() const { return _curActivity; }
  Line GetRewardLineData(int id) const;
  // One per id of the config, null where an id has no row.
  std::vector<Line> GetRewardLines() const;
  // The step after the current one, the first after the last; 0 when the current one is not in the line.
  int NextRewardId();
  static ResList Rewards(const EndlessLine::RewardLine& line);

  // A free step, claimed by the window: pays it, moves on and counts it, on the disk before this returns and so before
  // anything shows it. False unless it is the current free step.
  bool ClaimFree(int id);
  void OnIapPaid(const BaseEvent& event);
  // The lowest box that the claims have reached and that was not collected, or -1. Reached, not just met: a step
  // bought while the window was closed counts at once, and a box whose count was passed then would never be offered.
  int BoxToOffer();
  // Pays box i and marks it collected, on the disk before this returns. False when it can't be collected.
  bool CollectBox(int index);

  bool CanShowUI();
  bool IsLevelFailPopUI();
  bool FailIsCanPop();
  void OpenMainUI(bool isPopUp) { TryOpenMainUI(isPopUp); }
  // Box i's collect window, as a popup.
  void OpenCollect(int box);
  void TryOpenMainUI(bool isPopUp);

  void BIOnClicIcon();
  void BIPopPanel();
  void BIGetReward(int id);
  // For testers: a fresh record at the first step.
  void DebugClearData();

 protected:
  explicit EndlessLineOffer(const EndlessLineTraits& traits) : _traits(traits) {}

  virtual int ActiveId() = 0;
  virtual void SetActiveId(int id) = 0;
  virtual uint64_t PopupStamp() = 0;
  virtual void SetPopupStamp(uint64_t ms) = 0;
  virtual uint64_t FailPopupStamp() = 0;
  virtual void SetFailPopupStamp(uint64_t ms) = 0;
  virtual void ClearRecords() = 0;

 private:
  void InitUI();
  UIManager& Windows() const;
  void InitConfigHubData();
  void InitActivityData();
  void InitModel();
  RowPtr<EndlessLine::Mapping> GetMapping();
  // The window plays a bought step's payout; without one the bars count up.
  void ShowPaid(const ResList& rewards);

  const EndlessLineTraits& _traits;
  ActivityPublicConfigs _publicConfig;
  OrderedMap<int, Line> _rewardLineDict;
  OrderedMap<int, RowPtr<EndlessLine::ActivityConfig>> _activityCfgDict;
  KeptRows<void, EndlessLine::Mapping> _mappings;
  RowPtr<EndlessLine::ActivityConfig> _curActivity;
  bool _isInitModel = false;
  bool _uiReady = false;
  EventSubscriptions _listening;
};

}  // namespace velmora

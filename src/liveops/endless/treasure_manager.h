#pragma once

#include <cstdint>

#include "economy/wallet/res_data.h"
#include "engine/core/ordered_map.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_public_config.h"
#include "liveops/core/config_hub/module_rows.h"
#include "liveops/endless/treasure_rows.h"

namespace velmora {

class Node;
class StorageEndlessActivity;

// Today's local date, "yyyy-MM-dd", for the offer's analytics.
std::string TodayText();

// The endless treasure: a line of steps taken strictly in order. A free step is revealed by a three-plate shuffle and
// claimed with a tap, a box is bought through the shop or, with a place id, claimed like a free step. Each claim pays
// the step's chest; the line ends with its last step. It pops up at home once a day.
class ActivityEndlessManager : public ActivityEntityBase {
 public:
  using Step = RowPtr<EndlessTreasure::RewardLine>;
  static constexpr auto UIHomeBtn = "UI/Activities/EndlessTreasure/EndlessTreasureButton";
  static constexpr auto UIMain = "UI/Activities/EndlessTreasure/EndlessTreasureMain";

  static ActivityEndlessManager& Instance();

  std::string Guid() const override { return "OPS_EVENT_TYPE_ENDLESS_TREASURE"; }
  // Also listens for purchases from here on, so that a box paid before the server's list is still opened.
  void Init() override;
  void Release() override;
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;
  void OnPurchased(int shopId) override;

  StorageEndlessActivity& EndlessStorange();
  bool IsEnable();
  bool IsGetAllRewards();

  const RowPtr<EndlessTreasure::ActivityConfig>& CurActivity() const { return _curActivity; }
  const std::vector<Step>& CurRewardLines() const { return _curRewardLines; }
  // The saved index, clamped into the line. Null for an empty line.
  Step CurRewardLine();
  Step GetRewardLineData(int id) const { return _rewardLineDict.ValueOr(id); }
  RowPtr<EndlessTreasure::Chests> GetChest(int chestId) const { return _chestsDict.ValueOr(chestId); }
  ResList GetChestRewards(int chestId) const;

  bool IsFirstFreeReward(int id) const { return _firstFreeRewardId > 0 && _firstFreeRewardId == id; }
  bool IsRewardLineBox(int id) const;
  bool IsChestClaimed(int id);
  bool IsIapChestPurchased(int id);
  bool IsRewardLineWin(int id);
  int GetLoseNum(int id);
  int GetChestWatchAdNum(int id);
  void HandlePlayWin(int id);
  void RandomLose(int id);
  void ResetRandomLose(int id);
  bool IsGuaranteeWin(int id);
  void HandleWatchAdNom(int id, int count);
  bool IsFreeTagEnable();
  void SetFreeTagEnable(bool enable);

  // Pays the step's chest, marks it claimed, moves on, and merges what it paid into `datas`, on the disk before this
  // returns. The cell, when given, is told first.
  void TryOpenChest(int id, ResList& datas, Node* rewardCell);
  // The window, or without one the manager itself, opens a bought box.
  void OnIapPaid(const BaseEvent& event);

  bool CanShowUI();
  void OpenMainUI(bool isPopUp) { TryOpenMainUI(isPopUp); }
  void TryOpenMainUI(bool isPopUp);
  void DebugClearData();

  // The plate that holds the prize of the current shuffle; the window draws it when the shuffle starts.
  int WinResultIndex = 0;
  bool IsDebugPlay = false;

 private:
  ActivityEndlessManager() = default;

  void InitConfigHubData();
  void InitActivityData();
  void InitModel();
  RowPtr<EndlessTreasure::Mapping> GetMapping();

  ActivityPublicConfigs _publicConfig;
  OrderedMap<int, Step> _rewardLineDict;
  OrderedMap<int, RowPtr<EndlessTreasure::Chests>> _chestsDict;
  OrderedMap<int, RowPtr<EndlessTreasure::ActivityConfig>> _activityCfgDict;
  KeptRows<void, EndlessTreasure::Mapping> _mappings;
  int _firstFreeRewardId = -1;
  RowPtr<EndlessTreasure::ActivityConfig> _curActivity;
  std::vector<Step> _curRewardLines;
  EventSubscriptions _listening;
};

}  // namespace velmora

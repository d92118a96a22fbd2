#pragma once

#include <map>
#include <string>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/callback.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/reward_state.h"
#include "liveops/core/config_hub/module_rows.h"
#include "liveops/mushroom/mushroom_config.h"

namespace velmora {

class StorageMushroomActivity;

namespace ActivityMushroom {
inline constexpr char Pop[] = "UI/Activities/Mushroom/Prefabs/UIMushroomPop";
inline constexpr char Rewards[] = "UI/Activities/Mushroom/Prefabs/UIMushroomRewards";
inline constexpr char HomeBtn[] = "UI/Activities/Mushroom/Prefabs/UIPopupMushroom";
}  // namespace ActivityMushroom

// Three baskets along a bar: every won main-line level adds one to the count, a basket whose count is reached may
// be claimed, one at a time in order, and the last basket received ends the run.
class ActivityMushroomManager : public ActivityEntityBase {
 public:
  static ActivityMushroomManager& Instance();

  std::string Guid() const override;
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;
  void LevelComplete() override;

  // The record of the current run, made on first use.
  StorageMushroomActivity& StorageMushroom() const;
  RowPtr<Mushroom::ActivityConfig> Current() const { return _curActivity; }

  bool IsUnLock() const;
  bool IsOpened();
  // Open and the last basket not received.
  bool IsActive();
  bool ShowClaim() const;
  bool CanShowUI();
  void TryOpenMainUI(bool isPop);
  // Pays the basket and moves on to the next, on the disk before this returns and so before anything shows it.
  void ReceiveAward(int index, int rewardId);

  RewardState GetRewardStateByIndex(int index) const;
  void SetRewardState(int index, RewardState state);
  RowPtr<Mushroom::RewardsMushroom> GetRewardConf(int id) const;
  const Rows<Mushroom::RewardsMushroom>& GetMushroomRewardList() const { return rewardList; }
  static ResList RewardsOf(const Mushroom::RewardsMushroom& row);
  int BasketCount() const { return _curActivity ? static_cast<int>(_curActivity->ChestData.size()) : 0; }
  int GetMax() const;
  int GetCurBasketNeedMushroom() const;
  int GetBasketNeedMushroom(int index) const;
  float GetNextProgressValue() const;
  void SetCurProgessValue(float value);
  ResList GetStoreRes() const;
  void ClearStoreRes() { storeResMap.clear(); }
  // Plays the lobby's gain for what the window paid, and forgets it.
  void ShowRewardUI();

  int PassCount() const;
  int CurBasketIndex() const;
  float ProgressValue() const;

  void BIOnClicIcon() const;
  void BIIconPop() const;
  void BIRewards() const;

  // For testers.
  void SetPassCount(int count);
  void SetFromVale(float value);
  void ResetAll();
  void ShowUI();

  // A win was counted since the entrance last played its gain.
  bool ShowIconAnim = false;
  // A basket became claimable since the main window was last opened.
  bool OpenMainView = false;
  // Run after every claim and when a new record is made; the entrance sets it.
  static inline Action<> OnReceiveAward;

 private:
  void InitUI();
  // Takes up the saved run, or the first mapping's when none is saved, with its settings, rewards and baskets, and
  // tells the screens.
  void SetUpRun();
  void InitActivityData();
  void InitCurConf();
  void InitRewardGroupId();
  void InitConfigs();
  void InitRewardStateList();
  void MarkClaimable();
  Rows<Mushroom::Mapping> GetCommons();

  std::map<int, RowPtr<Mushroom::ActivityConfig>> _activityCfgDict;
  KeptRows<void, Mushroom::Mapping> _commons;
  RowPtr<Mushroom::ActivityConfig> _curActivity;
  std::map<int, RowPtr<Mushroom::RewardsMushroom>> rewardMap;
  Rows<Mushroom::RewardsMushroom> rewardList;
  std::map<int, ResData> storeResMap;
  bool IsInit = false;
};

}  // namespace velmora

/*
 * Stores the progress of activities that grow with levels passed or won: the level rush, the
 * baskets, the sand digging and the winning ladder. Their records combine a counter or position
 * with the rewards already taken, so that a reward is not judged by progress alone. The seabed
 * ladder is the balloon ladder's type under another name. The screw mode's digging is a derived
 * type that differs in how its lists are synced, not in what they hold.
 */
#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StorageLevelRushActivity;
extern template class StorageRecord<StorageLevelRushActivity>;
class StorageLevelRushActivity : public StorageRecord<StorageLevelRushActivity> {
  STORED(bool, IsFirstPopuped, "isFirstPopuped");
  STORED(uint64_t, PopupTimeStampMs, "popupTimeStampMs");
  STORED(uint64_t, PopupWinTimeStampMs, "popupWinTimeStampMs");
  STORED(int, ActiveId, "activeId");
  STORED(int, CurProgress, "curProgress");
  // Claims are kept by number next to curProgress, so a reward that has been reached can be told
  // from one that has been taken.
  STORED_MAP(int, bool, ClaimedData, "claimedData");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  STORED(uint64_t, StartTimeMs, "startTimeMs");
  STORED(uint64_t, EndTimeMs, "endTimeMs");
  STORED(uint64_t, RewardEndTimeMs, "rewardEndTimeMs");
  STORED(uint64_t, Duration, "duration");
  STORED(uint64_t, TotalDuration, "totalDuration");
  STORED(int, OpenBoxCount, "openBoxCount");
};

class StorageMushroomActivity;
extern template class StorageRecord<StorageMushroomActivity>;
// The baskets.
class StorageMushroomActivity : public StorageRecord<StorageMushroomActivity> {
  STORED(int, ActiveId, "activeId");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  // For each basket: 0 locked, 1 claimable, 2 received.
  STORED_LIST(int, RewardsState, "rewardsState");
  STORED(int, PassCount, "passCount");
  // A float, so fractions such as 0.1 are rounded and whole numbers are exact only up to 16777216.
  // Compare it with a margin and not with ==.
  STORED(float, ProgressValue, "progressValue");
  STORED(int, CurBasketIndex, "curBasketIndex");
  STORED(int, RewardGroupId, "rewardGroupId");
  STORED(bool, IsPopup, "isPopup");
};

class StorageSandyTreasureActivity;
extern template class StorageRecord<StorageSandyTreasureActivity>;
// Digging in the sand, layer by layer.
class StorageSandyTreasureActivity : public StorageRecord<StorageSandyTreasureActivity> {
  STORED(int, ActiveId, "activeId");
  STORED(bool, IsActivityCanPreview, "isActivityCanPreview");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  STORED(bool, IsOpenActivityJoinUI, "isOpenActivityJoinUI");
  STORED(uint64_t, UiPopTime, "uiPopTime");
  // The reward group is saved with the run, so progress and claims can be read against the same
  // group after a restart.
  STORED(int, RewardGroupID, "rewardGroupID");
  STORED(int, ShovelID, "shovelID");
  STORED(int, ShovelRewardIndex, "shovelRewardIndex");
  STORED(int, ShovelNum, "shovelNum");
  // The key has this same spelling, and saved profiles are read by it, so tidying it would lose
  // the progress.
  STORED(int, CurProgerss, "curProgerss");
  // This and the three lists after it are the ones with kSaveNow, and the ones
  // StorageSMSandyTreasureActivity changes.
  STORED_LIST(int, PoolIds, "poolIds", kSaveNow);
  STORED_LIST(int, GetChestsIndex, "getChestsIndex", kSaveNow);
  STORED_LIST(int, FinishSandIndex, "finishSandIndex", kSaveNow);
  STORED_LIST(int, FinishItemIndex, "finishItemIndex", kSaveNow);
  STORED(bool, GuideIsComplete, "guideIsComplete");
  STORED(bool, IsValidLevel, "isValidLevel");
};

// Keeps the base's fields and keys, and is saved through the base's instantiation. Being a
// distinct type lets its constructor set the lists differently for this mode alone.
class StorageSMSandyTreasureActivity : public StorageSandyTreasureActivity {
 public:
  StorageSMSandyTreasureActivity() {
    // The accessors return references, so the loop works on the lists themselves and not on
    // copies. The braces need pointers of one type: these are all lists of int, and a list of
    // another element type would need its own call. A list with kSaveNow added to the base has to
    // be added here as well if this mode is to treat it the same.
    for (auto* list : {&PoolIds(), &GetChestsIndex(), &FinishSandIndex(), &FinishItemIndex()})
      list->SetSyncForce(false);
  }
};

class StorageStreakBallonActivity;
extern template class StorageRecord<StorageStreakBallonActivity>;
// A ladder that is climbed by winning in a row.
class StorageStreakBallonActivity : public StorageRecord<StorageStreakBallonActivity> {
  STORED(int, ActiveId, "activeId");
  STORED(bool, IsActivityCanPreview, "isActivityCanPreview");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  STORED(int, RewardGroupID, "rewardGroupID");
  STORED(bool, IsOpenActivityJoinUI, "isOpenActivityJoinUI");
  STORED(int, MaxLayerNum, "maxLayerNum");
  // The layers are held as several separate numbers, this one, the current, the highest and the
  // home button's, so a change of curLayerNum does not move the others by itself.
  STORED(int, LastLayerNum, "lastLayerNum");
  STORED(int, CurLayerNum, "curLayerNum");
  STORED(int, HomeBtnLayerNum, "homeBtnLayerNum");
  STORED(bool, IsEnterLevel, "isEnterLevel");
  STORED(bool, IsLevelTryAgain, "isLevelTryAgain");
  // Lists the boxes by layer number, apart from curLayerNum, so falling down the ladder and
  // climbing again does not make a received box look new.
  STORED_LIST(int, ReceivedBoxLayerNums, "receivedBoxLayerNums", kSaveNow);
  STORED(bool, IsPlayPreviewAni, "isPlayPreviewAni");
};
using StorageStreakSeabedActivity = StorageStreakBallonActivity;

}  // namespace velmora

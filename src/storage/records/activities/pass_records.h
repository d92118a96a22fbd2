#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StorageBattlePassActivity;
extern template class StorageRecord<StorageBattlePassActivity>;
// One season of a pass.
class StorageBattlePassActivity : public StorageRecord<StorageBattlePassActivity> {
  STORED(int, ActiveId, "activeId");
  STORED(bool, IsBuy, "isBuy", kSaveNow);
  // The claimed rewards, as masks of RewardBit.
  STORED(uint64_t, FreeStates, "freeStates", kSaveNow);
  STORED(uint64_t, GoldStates, "goldStates", kSaveNow);
  STORED(int, PassCount, "passCount", kSaveNow);
  STORED(int, LastOpenPassCount, "lastOpenPassCount", kSaveNow);
  STORED(uint64_t, StartTimeMs, "startTimeMs");
  STORED(uint64_t, EndTimeMs, "endTimeMs");
  STORED(uint64_t, RewardEndTimeMs, "rewardEndTimeMs");
  STORED(uint64_t, PopupTimeStampMs, "popupTimeStampMs");
  STORED(bool, IsJoinGame, "isJoinGame");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");

 public:
  // Ids from 64 up share the bits of those below.
  static constexpr uint64_t RewardBit(int rewardId) { return uint64_t{1} << (rewardId & 63); }
};
using StorageBattleCatPassActivity = StorageBattlePassActivity;
using StorageSMBattlePassActivity = StorageBattlePassActivity;

}  // namespace velmora

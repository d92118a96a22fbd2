/*
 * Keeps what the player has seen, bought and claimed of the limited offers: the endless reward
 * lines, the three-gift packs and the circus gift. Each record has an activeId and a popup time
 * beside the state of the offer itself. Variants with the same fields share one type through
 * aliases, and which variant a record belongs to is known only from the dictionary that holds it
 * in StorageActivity.
 */
#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StorageEndlessActivity;
extern template class StorageRecord<StorageEndlessActivity>;
// The endless line of treasures.
class StorageEndlessActivity : public StorageRecord<StorageEndlessActivity> {
  STORED(uint64_t, PopupTimeStampMs, "popupTimeStampMs");
  STORED(int, ActiveId, "activeId");
  STORED(int, TreasureRewardLineIdx, "treasureRewardLineIdx");
  // The five maps down to claimedData share int keys but are independent: an entry in one does not
  // imply an entry in another, so each has to be checked for itself.
  STORED_MAP(int, bool, ResultData, "resultData");
  STORED_MAP(int, int, PlayLoseData, "playLoseData");
  STORED_MAP(int, int, WatchAdData, "watchAdData");
  STORED_MAP(int, bool, ChestBuyData, "chestBuyData");
  STORED_MAP(int, bool, ClaimedData, "claimedData");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  STORED(bool, IsFreeEnable, "isFreeEnable");
  STORED(uint64_t, StartTimeMs, "startTimeMs");
  STORED(uint64_t, EndTimeMs, "endTimeMs");
  STORED(uint64_t, RewardEndTimeMs, "rewardEndTimeMs");
  STORED(uint64_t, Duration, "duration");
  STORED(uint64_t, TotalDuration, "totalDuration");
};

class StorageEndlessMusicActivity;
extern template class StorageRecord<StorageEndlessMusicActivity>;
class StorageEndlessMusicActivity : public StorageRecord<StorageEndlessMusicActivity> {
  STORED(uint64_t, PopupTimeStampMs, "popupTimeStampMs");
  STORED(int, ActiveId, "activeId");
  // The id of the line on offer, not its position.
  STORED(int, MusicRewardLineIdx, "musicRewardLineIdx");
  STORED(uint64_t, LevelFailPopupTime, "levelFailPopupTime");
};

class StorageEndlessSeaActivity;
extern template class StorageRecord<StorageEndlessSeaActivity>;
class StorageEndlessSeaActivity : public StorageRecord<StorageEndlessSeaActivity> {
  STORED(uint64_t, PopupTimeStampMs, "popupTimeStampMs");
  STORED(int, ActiveId, "activeId");
  // The id of the line on offer, not its position.
  STORED(int, SeaRewardLineIdx, "seaRewardLineIdx");
  STORED(uint64_t, LevelFailPopupTime, "levelFailPopupTime");
  STORED(int, RewardCount, "rewardCount");
  // Keeps which boxes were received and not just how many, so boxes taken out of order, say 1 and
  // 3, still leave 2 open.
  STORED_LIST(int, ReceivedBoxNums, "receivedBoxNums", kSaveNow);
};

class StorageThreeGiftPackActivity;
extern template class StorageRecord<StorageThreeGiftPackActivity>;
// Serves four dictionaries of StorageActivity, as the three aliases below name this same type. A
// field or flag changed here changes for all four offers.
class StorageThreeGiftPackActivity : public StorageRecord<StorageThreeGiftPackActivity> {
  STORED(int, ActiveId, "activeId");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  STORED(bool, IsBuy, "isBuy");
  // Signed, while popupTimeStampMs in the endless records is unsigned. Comparing the two directly
  // turns a negative value into a huge one: -1 becomes 18446744073709551615.
  STORED(int64_t, LastPopTime, "lastPopTime");
};
using StorageThreeGiftPackBeeActivity = StorageThreeGiftPackActivity;
using StorageTMThreeGiftPackActivity = StorageThreeGiftPackActivity;
using StorageSMThreeGiftPackActivity = StorageThreeGiftPackActivity;

class StorageSMCircusGiftActivity;
extern template class StorageRecord<StorageSMCircusGiftActivity>;
// Close to the three-gift pack, but not an alias of it: isBuy carries kSaveNow here, and the popup
// time is saved under uiPopTime instead of lastPopTime.
class StorageSMCircusGiftActivity : public StorageRecord<StorageSMCircusGiftActivity> {
  STORED(int, ActiveId, "activeId");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  STORED(bool, IsBuy, "isBuy", kSaveNow);
  STORED(int64_t, UiPopTime, "uiPopTime");
};

}  // namespace velmora

#pragma once

#include "storage/core/storage_record.h"
#include "storage/records/ad_records.h"
#include "storage/records/home_records.h"
#include "storage/records/room_records.h"
#include "storage/records/shop_records.h"
#include "storage/records/split_counter.h"

namespace velmora {

class StorageHome;
extern template class StorageRecord<StorageHome>;
// The root record of the main game's home: the wallet, the rooms, daily features and prompts.
// Times are milliseconds unless the name says otherwise.
class StorageHome : public StorageRecord<StorageHome> {
  // The wallet's coins are under "islandId_1".
  STORED_MAP(std::string, StorageCoin, Coins, "coins", kSaveNow);
  STORED(int, Energy, "energy", kSaveNow);
  STORED(int64_t, BuyEnergyTime, "buyEnergyTime");
  STORED(int64_t, LastAddEnergyTime, "lastAddEnergyTime", kSaveNow);
  STORED(int64_t, UnlimitEnergyEndUTCTimeInSeconds, "unlimitEnergyEndUTCTimeInSeconds", kSaveNow);
  // The device's clock at the lives' last check while unlimited time ran.
  STORED(int64_t, LastEnergyCheckTime, "lastEnergyCheckTime", kNotCounted);
  // The whole seconds of unlimited time moved back with a clock set back, which a clock put right gives back.
  STORED(int64_t, UnlimitedSecondsMovedBack, "unlimitedSecondsMovedBack", kNotCounted);
  // Of those, the seconds that the device's clock was behind the server's when the unlimited time was given: only the
  // server's time, once known again, tells whether a later start found the clock put right.
  STORED(int64_t, UnlimitedSecondsBehindTheServer, "unlimitedSecondsBehindTheServer", kNotCounted);
  STORED_MAP(int, int, CollectKeyData, "collectKeyData", kSaveNow);
  STORED(int, Key, "key", kSaveNow);
  STORED_MAP(int, int, Bag, "bag", kSaveNow);
  STORED(int, StarBoxCount, "starBoxCount", kSaveNow);
  STORED(bool, BuildReward_Apple, "buildReward_Apple");
  STORED(bool, IsFirstLogin, "isFirstLogin");
  STORED(bool, BuildReward_FB, "buildReward_FB");
  STORED(int, DecorateConsumeCoin, "decorateConsumeCoin");
  STORED(int64_t, UndateDecrationKey, "undateDecrationKey");
  STORED_MAP(int, StorageRoom, RoomData, "roomData", kSaveNow);
  STORED(bool, RateUsFinish, "rateUsFinish");
  STORED_RECORD(StorageRateUsData, RateUsData, "rateUsData");
  STORED(bool, LikeUsFinish, "likeUsFinish");
  STORED(bool, Privacy_agreed, "privacy_agreed");
  STORED(bool, RemoveAd, "removeAd", kSaveNow);
  STORED_MAP(int, int, UnLockNodeByOther, "unLockNodeByOther", kSaveNow);
  STORED_MAP(int, int, UnLockRoom, "unLockRoom", kSaveNow);
  STORED_MAP(int, StorageGameTask, GameTaskData, "gameTaskData", kSaveNow);
  STORED_LIST(int, CurGameTask, "curGameTask", kSaveNow);
  STORED(int, CollectRoomChapterId, "collectRoomChapterId", kSaveNow);
  STORED(int, RoomChapterId, "roomChapterId", kSaveNow);
  // Below 1 until the player has begun.
  STORED(int, CurRoomId, "curRoomId", kSaveNow);
  STORED_RECORD(StorageAdData, AdData, "adData");
  STORED(int64_t, LocalFirstRunTimeStamp, "localFirstRunTimeStamp");
  STORED(bool, MusicClose, "musicClose");
  STORED(bool, SoundClose, "soundClose");
  STORED_RECORD(StorageShop, ShopData, "shopData");
  STORED_RECORD(StorageTheme, ThemeData, "themeData");
  STORED_RECORD(StorageCoolTime, CoolTimeData, "coolTimeData");
  STORED_RECORD(StorageGuide, Guide, "guide");
  STORED_MAP(int, int, BiEvents, "biEvents", kSaveNow);
  STORED_MAP(int, StorageRedPoint, RedPoint, "redPoint");
  STORED(int, RvRewardId, "rvRewardId");
  STORED(bool, GetInLevelRush, "getInLevelRush");
  STORED(int, RvRewardLevel, "rvRewardLevel");
  STORED(int, RvRewardPopCount, "rvRewardPopCount");
  STORED(bool, ManualTouchRv, "manualTouchRv");
  STORED(bool, IsCompensate, "isCompensate");
  STORED(int, LastLoginDay, "lastLoginDay");
  STORED(int, ConsecutiveLoginDays, "consecutiveLoginDays");
  STORED_RECORD(StorageDailySign, DailySignData, "dailySignData");
  STORED(int, LastClaimDailyBonusDay, "lastClaimDailyBonusDay");
  STORED(bool, ShakeClose, "shakeClose");
  STORED_RECORD(StorageStartPackData, StartPackData, "startPackData");
  STORED_RECORD(StoragePushPackData, PushPackData, "pushPackData");
  STORED_RECORD(StorageFirstPayPackData, FirstPayPackData, "firstPayPackData");
  STORED(bool, TodayFinishRedPointTM, "todayFinishRedPointTM");
  STORED(int, TodayPopUpRemoveAdsPanel, "todayPopUpRemoveAdsPanel");
  STORED(int, TodayPopUpRemoveAdsPanelForTM, "todayPopUpRemoveAdsPanelForTM");
  STORED(bool, IsConfirmationDelete, "isConfirmationDelete");
  // The column of the level track in use; absent until a test has chosen one.
  STORED(std::optional<std::string>, CurLevelGroup, "curLevelGroup");
  STORED(int, Lastuitype, "lastuitype");
  STORED_RECORD(StorageEmailBind, EmailBindData, "emailBindData");
  STORED(uint64_t, LastInitConfigHubTime, "lastInitConfigHubTime");
};

}  // namespace velmora

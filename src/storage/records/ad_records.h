#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StorageAdPlayRecord;
extern template class StorageRecord<StorageAdPlayRecord>;
// Rewarded videos played at one placement, or in one limit group. The time is local milliseconds.
class StorageAdPlayRecord : public StorageRecord<StorageAdPlayRecord> {
  STORED(int, PlayCount, "playCount");
  STORED(int64_t, LastPlayTime, "lastPlayTime");
  // The local day, counted from 1970, whose plays the count holds: the latest that the clock has reached, which a
  // clock set back leaves as it is. 0 where a saved game lacks it, and the last play's day stands in.
  STORED(int, CountDay, "countDay");
};
using StorageRVLimitSumGroupData = StorageAdPlayRecord;

class StorageAdData;
extern template class StorageRecord<StorageAdData>;
// Ad groups and counters, and the daily video shop. Times are local milliseconds.
class StorageAdData : public StorageRecord<StorageAdData> {
  STORED(int, UserGroup, "userGroup", kSaveNow);
  STORED(int, SubUserGroup, "subUserGroup", kSaveNow);
  STORED(double, CostAmount, "costAmount");
  STORED(std::string, CostCurrency, "costCurrency");
  STORED(std::string, CostType, "costType");
  STORED(int64_t, NoADEndTime, "noADEndTime");
  STORED(int64_t, LoginTime, "loginTime");
  STORED_MAP(std::string, StorageAdPlayRecord, AdPlayRecords, "adPlayRecords");
  STORED(int64_t, InterstitalDayTimestamp, "interstitalDayTimestamp");
  STORED(int, PlayedInterstitalToday, "playedInterstitalToday");
  STORED(int, MysteryGiftCount, "misteryGiftCount");
  STORED_MAP(std::string, int, AdVideoWatchCount, "adVideoWatchCount");
  STORED_MAP(std::string, int64_t, AdVideoWatchTime, "adVideoWatchTime");
  STORED(int64_t, AdResetTime, "adResetTime");
  STORED(int, AdSettingWatchCount, "adSettingWatchCount");
  STORED_MAP(int, int, RvTotalWatchCount, "rvTotalWatchCount");
  STORED_MAP(int, int, InterstitialTotalWatchCount, "interstitialTotalWatchCount");
  STORED(int64_t, RVShopOpenTime, "rVShopOpenTime");
  STORED_LIST(int, CurRVShopGotRecord, "curRVShopGotRecord");
  STORED(int64_t, LastRVShopPopupTime, "lastRVShopPopupTime");
  STORED(int, CurRVShopListIndex, "curRVShopListIndex");
  STORED(int, CurRVShopListID, "curRVShopListID");
  STORED_MAP(std::string, int, AdRewardIndex, "adRewardIndex");
  STORED(int64_t, LastRVReviveTime, "lastRVReviveTime", kSaveNow);
  STORED(int64_t, LastRVShopStartTime, "lastRVShopStartTime");
  STORED_MAP(int, StorageRVLimitSumGroupData, RvLimitSumGroupData, "rvLimitSumGroupData");
};

}  // namespace velmora

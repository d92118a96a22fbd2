/*
 * Declares the saved records of purchases and of the packs offered to the player. The start pack
 * and first-purchase pack each have a record of their own. The two push pack records share one set
 * of chain fields, which StorageRecord takes as its second template argument, so both homes save
 * the same keys in separate records. The units of time differ between the records, so a value
 * cannot be copied from one to another unchecked.
 */
#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StorageShop;
extern template class StorageRecord<StorageShop>;
// What has been bought.
class StorageShop : public StorageRecord<StorageShop> {
  // A floating-point value, while UserTotalPay is an integer: adding 4.99 to a total of 10 would
  // store 14, as the fraction is cut off.
  STORED(double, LastPurchase, "lastPurchase");
  STORED_LIST(int, PurchasedSpecialList, "purchasedSpecialList");
  STORED(bool, GotNoAds, "gotNoAds");
  STORED_LIST(int, PurchasedShopItemList, "purchasedShopItemList");
  STORED(int64_t, LastLastRevenueTimeDaily, "lastLastRevenueTimeDaily");
  STORED(int64_t, BuyBundleLastTime, "buyBundleLastTime");
  STORED(int, BuyBundleCount, "buyBundleCount");
  STORED(int, PackLevel, "packLevel");
  STORED(bool, PackDownStep, "packDownStep");
  STORED(int, PackPushTime, "packPushTime");
  STORED(int64_t, UserTotalPay, "userTotalPay");
  STORED(bool, NotFirstPopStartPack, "notFirstPopStartPack");
  STORED(bool, BuyTMNewbeBundle, "buyTMNewbeBundle");
};
using StorageSMShop = StorageShop;

class StorageStartPackData;
extern template class StorageRecord<StorageStartPackData>;
// The start pack and its cool-down.
class StorageStartPackData : public StorageRecord<StorageStartPackData> {
  STORED(int, PopTimes, "popTimes");
  STORED(int64_t, LastPopUpTime, "lastPopUpTime");
  STORED(bool, IsFinish, "isFinish");
  // Server seconds.
  STORED(int64_t, StartTime, "startTime");
  STORED(bool, IsCdTime, "isCdTime");
};

// The chains of revive, energy and newcomer packs, which both homes keep. Times are server milliseconds.
class StoragePushPackChains : public StoredFields {
  // The revive and energy chains each keep an item, the time of its last change and a link index.
  // The newcomer chain keeps an open and a close time in place of the change time.
  STORED(int, ReviveCurShopItemID, "reviveCurShopItemID");
  // Milliseconds, while StartTime of the start pack is in seconds: a minute is 60000 here and 60
  // there.
  STORED(int64_t, ReviveCurChangeTime, "reviveCurChangeTime");
  STORED(int, ReviveCurLinkIndex, "reviveCurLinkIndex");
  STORED(int, EnergyCurShopItemID, "energyCurShopItemID");
  STORED(int64_t, EnergyCurChangeTime, "energyCurChangeTime");
  STORED(int, EnergyCurLinkIndex, "energyCurLinkIndex");
  STORED(int, NewBeeCurShopItemID, "newBeeCurShopItemID");
  STORED(int, NewBeeLinkIndex, "newBeeLinkIndex");
  STORED(int64_t, NewBeeLinkOpenTime, "newBeeLinkOpenTime");
  STORED(int64_t, NewBeeLinkCloseTime, "newBeeLinkCloseTime");
  STORED(int64_t, TodayFirstOnlineTime, "todayFirstOnlineTime");
  // This count and the day's total below are single fields, not one for each chain.
  STORED(int, CurShopItemIDShowTimes, "curShopItemIDShowTimes");
  STORED(int, TodayTotalShowTimes, "todayTotalShowTimes");
  STORED(int64_t, NewBeeLastPopTime, "newBeeLastPopTime");
  STORED(bool, NewBeeInCd, "newBeeInCd");
};

class StoragePushPackData;
// The second argument brings in the chain fields, so the record has them although its body is
// empty. A field added to StoragePushPackChains appears in both push pack records.
extern template class StorageRecord<StoragePushPackData, StoragePushPackChains>;
// The main game's pack chains.
class StoragePushPackData : public StorageRecord<StoragePushPackData, StoragePushPackChains> {};

class StorageSMPushPackData;
// Both arguments have to match the base class below and the source file; with one left out, this
// would name a different specialization.
extern template class StorageRecord<StorageSMPushPackData, StoragePushPackChains>;
// The screw mode's pack chains, and the groups of packs that its home pushes.
class StorageSMPushPackData : public StorageRecord<StorageSMPushPackData, StoragePushPackChains> {
  STORED_MAP(int, int64_t, PackPushBuyTime, "packPushBuyTime");
  // This map and the next ask to be saved at once, which the buy times above do not.
  STORED_MAP(int, int, CurPackPushGroupShowIndex, "curPackPushGroupShowIndex", kSaveNow);
  STORED_MAP(int, int, CurPackPushGroupShow, "curPackPushGroupShow", kSaveNow);
  STORED(int, CurGroup_Newcomer, "curGroup_Newcomer");
  STORED(int, CurGroupShowIndex_Newcomer, "curGroupShowIndex_Newcomer");
  STORED(int64_t, LastShowTime_Newcomer, "lastShowTime_Newcomer");
  STORED(int64_t, GroupEndTime_Newcomer, "groupEndTime_Newcomer");
  STORED(int64_t, ReCalcGroupTime_Newcomer, "reCalcGroupTime_Newcomer");
};

class StorageFirstPayPackData;
extern template class StorageRecord<StorageFirstPayPackData>;
// The first-purchase pack.
class StorageFirstPayPackData : public StorageRecord<StorageFirstPayPackData> {
  // Each field of this record passes kSaveNow, so a purchase or a showing is saved as soon as it
  // is noted. The start pack's fields do not ask for this.
  STORED(bool, IsBuy, "isBuy", kSaveNow);
  STORED(int, CurShowPackIndex, "curShowPackIndex", kSaveNow);
  STORED(uint64_t, LastShowPackTime, "lastShowPackTime", kSaveNow);
  STORED(int, CurPackShowNum, "curPackShowNum", kSaveNow);
  STORED(int, DayShowPackNum, "dayShowPackNum", kSaveNow);
};
using StorageSMFirstPayPackData = StorageFirstPayPackData;

}  // namespace velmora

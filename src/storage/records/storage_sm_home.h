#pragma once

#include "storage/core/storage_record.h"
#include "storage/records/home_records.h"
#include "storage/records/shop_records.h"
#include "storage/records/split_counter.h"

namespace velmora {

class StorageSMDailySign;
extern template class StorageRecord<StorageSMDailySign>;
// The screw mode's sign-in.
class StorageSMDailySign : public StorageRecord<StorageSMDailySign> {
  STORED(int, ClaimDay, "claimDay");
  STORED(uint64_t, LastClaimTime, "lastClaimTime");
  // The latest day (local seconds / 86400) that the sign-in has read on the clock, and that day as it stood at the
  // last claim: the next day comes only on a later day than that, so that a day claimed on a clock set back brings no
  // second one on the day already reached. Both 0 in saved games from before, which keep the rule of the claim's day.
  STORED(int, ReachedDay, "reachedDay");
  STORED(int, ReachedDayAtClaim, "reachedDayAtClaim");
};

class StorageSMWeeklyChallenge;
extern template class StorageRecord<StorageSMWeeklyChallenge>;
// The screw mode's weekly challenge.
class StorageSMWeeklyChallenge : public StorageRecord<StorageSMWeeklyChallenge> {
  STORED(int, UserGroup, "userGroup");
  STORED(uint64_t, StartTime, "startTime");
  STORED(uint64_t, EndTime, "endTime");
  STORED(int, CurCollectGroupIndex, "curCollectGroupIndex");
  STORED(int, CurGroupCollectNum, "curGroupCollectNum");
  STORED(uint64_t, LastPopTime, "lastPopTime");
  STORED(int, ActivityRound, "activityRound");
  STORED(std::string, RewardRecord, "rewardRecord");
  STORED(int, TotalGroupCount, "totalGroupCount");
  STORED(int, CurClaimedGroupNum, "curClaimedGroupNum");
  // A round brought back to now before any answer from the server, on the device's clock, which may lie behind the
  // server's: how far it was brought back, in seconds, the device's start it was brought back in, and the moment of
  // that start by that clock, in milliseconds. 0 and empty otherwise, and in a record saved before they were kept.
  STORED(uint64_t, BroughtBack, "broughtBack");
  STORED(std::string, BroughtBackBoot, "broughtBackBoot");
  STORED(int64_t, BroughtBackBootedAt, "broughtBackBootedAt");
};

class StorageSMADWheelRewardData;
extern template class StorageRecord<StorageSMADWheelRewardData>;
// The screw mode's prize wheel.
class StorageSMADWheelRewardData : public StorageRecord<StorageSMADWheelRewardData> {
  STORED(int, WheelGroupId, "wheelGroupId");
  STORED(uint64_t, PopTime, "popTime");
  STORED(int, PopNum, "popNum");
  STORED(uint64_t, InitTime, "initTime");
};

class StorageSMHome;
extern template class StorageRecord<StorageSMHome>;
// The root record of the screw mode's home: its wallet, lives, rating prompt, shop, offers and daily features.
class StorageSMHome : public StorageRecord<StorageSMHome> {
  STORED(bool, IsInit, "isInit", kSaveNow);
  STORED_MAP(std::string, StorageSMCoin, Coins, "coins", kSaveNow);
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
  STORED(int, Key, "key", kSaveNow);
  STORED(bool, RateUsFinish, "rateUsFinish");
  STORED_RECORD(StorageSMRateUsData, RateUsData, "rateUsData");
  STORED_RECORD(StorageSMShop, ShopData, "shopData");
  STORED_RECORD(StorageSMDailySign, DailySignData, "dailySignData");
  STORED_RECORD(StorageSMWeeklyChallenge, WeeklyChallengeData, "weeklyChallengeData");
  STORED_RECORD(StorageSMPushPackData, PushPackData, "pushPackData");
  STORED_RECORD(StorageSMFirstPayPackData, FirstPayPackData, "firstPayPackData");
  STORED_RECORD(StorageSMADWheelRewardData, SmADWheelRewardData, "smADWheelRewardData");
};

}  // namespace velmora

/*
 * Gathers the activities' state and the triple-match mode's progress into one record, which the
 * tile game's record saves as its activityData. Kinds of activity have a dictionary from activity
 * id to the record of that run, with the record types coming from the included headers. Energy,
 * items, shop and level progress are fields beside them. Payments that arrive too early wait as
 * counts in the special flags until an activity takes them, by way of the functions at the end.
 */
#pragma once

#include "storage/core/storage_record.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/level_track_records.h"
#include "storage/records/activities/offer_records.h"
#include "storage/records/activities/pass_records.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "storage/records/activities/triple_match_records.h"
#include "storage/records/split_counter.h"
#include "storage/records/tile_records.h"

namespace velmora {

class StorageActivity;
// The base is instantiated in storage_activity.cpp. With this many fields, that spares the files
// that include this header a good deal of repeated compiling.
extern template class StorageRecord<StorageActivity>;
// The records of each kind of activity, by activity id, and the triple-match mode's own progress.
class StorageActivity : public StorageRecord<StorageActivity> {
  STORED_RECORD(StorageAccount, Account, "account");
  // Dictionaries by activity id grow by an entry with a new run, and ForgetOldActivityRuns trims
  // them to the newest kActivityRunsKept, which is 3: with a fourth run, the first one's record
  // goes. A reference to an old record should not be held across that call.
  STORED_MAP(std::string, StorageRankData, ActivityRank, "activityRank");
  STORED_MAP(std::string, StorageLevelRushActivity, LevelRush, "levelRush", kSaveNow);
  STORED_MAP(std::string, StorageEndlessActivity, EndlessData, "endlessData", kSaveNow);
  STORED_MAP(std::string, StorageEndlessMusicActivity, EndlessMusicData, "endlessMusicData", kSaveNow);
  STORED_MAP(std::string, StorageEndlessSeaActivity, EndlessSeaData, "endlessSeaData", kSaveNow);
  STORED_MAP(std::string, StorageCollectRoomActivity, CollectRoomData, "collectRoomData", kSaveNow);
  // The 3D mode's four dictionaries, this one and those of its gift pack, win streak and recharge
  // pack, use the keys of TripleMatchRecordKey. Run or row 12 is found under "Activity_12", not
  // under "12".
  STORED_MAP(std::string, StorageTMBattlePass, ActivityTMBattlePass, "activityTMBattlePass");
  // Same record type as battlePassData, but without kSaveNow on the dictionary. The purchase, the
  // claims and the pass counts inside the record carry the flag themselves.
  STORED_MAP(std::string, StorageSMBattlePassActivity, ActivitySMBattlePass, "activitySMBattlePass");
  STORED_MAP(std::string, StorageWinStreakActivity, ActivityWinStreak, "activityWinStreak");
  STORED_MAP(std::string, StorageTrophyRankActivity, ActivityTrophyRank, "activityTrophyRank");
  STORED_MAP(std::string, StorageThreeGiftPackActivity, ActivityThreeGiftPack, "activityThreeGiftPack");
  STORED_MAP(std::string, StorageThreeGiftPackBeeActivity, ActivityThreeGiftPackBee, "activityThreeGiftPackBee");
  STORED_MAP(std::string, StorageTMThreeGiftPackActivity, ActivityTMThreeGiftPack, "activityTMThreeGiftPack");
  STORED_MAP(std::string, StorageSMThreeGiftPackActivity, ActivitySMThreeGiftPack, "activitySMThreeGiftPack");
  STORED_MAP(std::string, StorageStreakBallonActivity, ActivityStreakBallon, "activityStreakBallon");
  STORED_MAP(std::string, StorageStreakSeabedActivity, ActivityStreakSeabed, "activityStreakSeabed");
  STORED_MAP(std::string, StorageFlowerDungeonActivity, ActivityFlowerDungeon, "activityFlowerDungeon");
  STORED_MAP(std::string, StorageParisDungeonActivity, ActivityParisDungeon, "activityParisDungeon");
  STORED_MAP(std::string, StorageSandyTreasureActivity, ActivitySandyTreasure, "activitySandyTreasure");
  // Neither the dictionary nor, after the constructor of its record type, the lists inside force a
  // sync, unlike the lists of activitySandyTreasure.
  STORED_MAP(std::string, StorageSMSandyTreasureActivity, ActivitySMSandyTreasure, "activitySMSandyTreasure");
  STORED_MAP(std::string, StorageGolfVSActivity, ActivityGolfVSPack, "activityGolfVSPack");
  STORED_MAP(std::string, StorageSMGolfVSActivity, ActivitySMGolfVS, "activitySMGolfVS");
  STORED_MAP(std::string, StorageBattlePassActivity, BattlePassData, "battlePassData", kSaveNow);
  STORED_MAP(std::string, StorageBattleCatPassActivity, BattleCatPassData, "battleCatPassData", kSaveNow);
  STORED(bool, RemoveAd, "removeAd");
  STORED_MAP(int, StorageSafeCount, UserResourceDic, "userResourceDic");
  // Ends are in seconds here and in unlimitEnergyEndUTCTimeInSeconds, whereas the activities'
  // times are in milliseconds. Scale by 1000 before comparing: 1700000000 seconds is 1700000000000
  // milliseconds.
  STORED_MAP(int, int64_t, UnlimitBuffEndUTCTimeInSecondsDict, "unlimitBuffEndUTCTimeInSecondsDict");
  STORED(int, Energy, "energy");
  STORED(int64_t, LastAddEnergyTime, "lastAddEnergyTime");
  STORED(int64_t, UnlimitEnergyEndUTCTimeInSeconds, "unlimitEnergyEndUTCTimeInSeconds");
  STORED(bool, IsInit, "isInit");
  STORED_MAP(int, StorageItemData, Items, "items");
  // The items' clock at their last check while a time of theirs ran, in server milliseconds.
  STORED(uint64_t, ItemsCheckedTime, "itemsCheckedTime", kNotCounted);
  STORED_MAP(int, StorageAutoClaimItem, AutoClaimItems, "autoClaimItems");
  STORED(bool, ResetedStorage, "resetedStorage");
  // The last number given to a unique item.
  STORED(int, Sid, "sid");
  // The triple-match level, from 1.
  STORED(int, MainLevel, "mainLevel", kSaveNow);
  // Carries kSaveNow as mainLevel does, so the count and the level it is about are treated alike
  // when saved.
  STORED(int, MainLevelFailCnt, "mainLevelFailCnt", kSaveNow);
  STORED_RECORD(StorageLevelBoost, LevelBoost, "levelBoost");
  STORED(int, HpGameSuccessTime, "hpGameSuccessTime");
  STORED(int, DailyTicketGetCount, "dailyTicketGetCount");
  STORED(uint64_t, DailyRecord, "dailyRecord");
  STORED(bool, DailyRecoverFlag, "dailyRecoverFlag");
  // The key is not spelled like the member. Saved profiles are read by the key, so it has to stay
  // as it is even if the member is renamed.
  STORED_RECORD(StorageGoldenHatter, GoldenHatter, "glodenHatter");
  // The underscore belongs to the key here and in the other TM records declared this way; without
  // it, values already saved would not be found.
  STORED_RECORD(StorageStarChest_TM, StarChestTM, "_starChestTM");
  STORED_RECORD(StorageLevelChest_TM, LevelChestTM, "_levelChestTM");
  STORED_RECORD(StorageTMatchShop, TMShop, "tMShop");
  STORED_RECORD(StorageTMatchGuide, Guide, "guide");
  // Not to be confused with weeklyChallenge further down, which has the same type but a key and a
  // value of its own. Writing one leaves the other as it was.
  STORED_RECORD(StorageWeeklyChallenge_TM, WeeklyChallengeTM, "_weeklyChallengeTM");
  STORED_RECORD(StorageReviveGiftPack_TM, ReviveGiftPackTM, "_reviveGiftPackTM");
  STORED_RECORD(StorageRateUs, RateUs, "rateUs");
  STORED_MAP(int, int, BiEvents, "biEvents");
  STORED(int64_t, LastPopWindowTime, "lastPopWindowTime");
  // A free map of text to text. The kept payments share it with whatever else is stored as a flag,
  // so their keys must not collide with other flags: KeptPayments would read any such flag as at
  // least one payment.
  STORED_MAP(std::string, std::string, SpecialFlag, "specialFlag");
  STORED(int, MiniGameFirstChoice, "miniGameFirstChoice");
  STORED(int, MiniGameCurChoice, "miniGameCurChoice");
  STORED_MAP(int, StorageStoreItem, StoreItems, "storeItems");
  STORED(int, CurFreeShopIdx, "curFreeShopIdx");
  STORED(uint64_t, GotShopFreeTime, "gotShopFreeTime");
  STORED(bool, HasGotStarterPack, "hasGotStarterPack");
  STORED_MAP(int, StorageStoreSale, StoreSaleData, "storeSaleData");
  STORED(uint64_t, StoreLastBuyTime, "storeLastBuyTime");
  STORED_MAP(std::string, StorageTMWinStreak, ActivityTMWinStreak, "activityTMWinStreak");
  STORED_MAP(std::string, StorageTMRechargeGiftPack, ActivityTMRechargeGiftPack, "activityTMRechargeGiftPack");
  STORED_RECORD(StorageActivityCustom, Custom, "custom");
  STORED_RECORD(StorageWeeklyChallenge_TM, WeeklyChallenge, "weeklyChallenge");
  STORED_MAP(int, StorageDecoGuide, GuideData, "guideData");
  STORED_MAP(std::string, StorageBullsEyeActivity, BullsEyeData, "bullsEyeData", kSaveNow);
  STORED_MAP(std::string, StorageAirshipRaceActivity, AirshipRace, "airshipRace", kSaveNow);
  STORED_MAP(std::string, StorageMushroomActivity, ActivityMushroom, "activityMushroom");
  // Stands outside StorageMushroomActivity, so it outlasts the record of a single run and can
  // still be read when a new run begins.
  STORED(int, Mushroom_LastRewardGroupId, "mushroom_LastRewardGroupId");
  // The entries are of the derived type, so its constructor runs for them and turns off the forced
  // sync of their player list, though this dictionary has kSaveNow itself.
  STORED_MAP(std::string, StorageSMTrophyRankActivity, ActivitySMTrophyRank, "activitySMTrophyRank", kSaveNow);
  STORED_MAP(std::string, StorageSMCircusGiftActivity, ActivitySMCircusGift, "activitySMCircusGift", kSaveNow);
};

// Payments that no activity could take when they came, counted by key in the special flags until one can. A flag
// that holds no count (the "1" of an older profile) is one payment.
void AddKeptPayment(StorageActivity& data, const std::string& key);
// Takes one of the payments kept under that key, if there is one; the flag goes with the last.
bool TakeKeptPayment(StorageActivity& data, const std::string& key);
// Only looks, and takes nothing. The result is 0 just when the key has no flag, so it can also
// serve as a test before TakeKeptPayment.
int KeptPayments(const StorageActivity& data, const std::string& key);

}  // namespace velmora

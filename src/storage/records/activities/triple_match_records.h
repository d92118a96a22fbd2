#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StorageAccount;
extern template class StorageRecord<StorageAccount>;
// The player's card.
class StorageAccount : public StorageRecord<StorageAccount> {
  STORED_LIST(int, Avatar, "avatar");
  STORED_MAP(int, bool, AvatarReminder, "avatarReminder");
  STORED_MAP(int, int64_t, AvatarReminderNew, "avatarReminderNew");
  STORED(int, ChangeNameTime, "changeNameTime");
  STORED(bool, FreeNameEnd, "freeNameEnd");
  STORED_MAP(int, bool, HeadIconRedPointDic, "headIconRedPointDic");
  STORED_MAP(int, int, HeadIconStatusDic, "headIconStatusDic");
  STORED(bool, IsGet7DayPatchAvatar, "isGet7DayPatchAvatar");
  STORED(bool, IsOldPlayer, "isOldPlayer");
  STORED(int, LastLoginVersion, "lastLoginVersion");
  STORED(bool, MusicClose, "musicClose");
  STORED(bool, NotifitionOn, "notifitionOn");
  STORED(std::string, OsVersion, "osVersion");
  STORED(int, Pet, "pet");
  STORED_MAP(int, bool, PortraitFrameRedPointDic, "portraitFrameRedPointDic");
  STORED_MAP(int, int, PortraitFrameStatusDic, "portraitFrameStatusDic");
  STORED(bool, Privacy_agreed, "privacy_agreed");
  STORED(std::string, RoleName, "roleName");
  STORED(int, RolePortrait, "rolePortrait");
  STORED(int, RolePortraitFrame, "rolePortraitFrame");
  STORED(bool, SoundEffectClose, "soundEffectClose");
};

class StorageItemData;
extern template class StorageRecord<StorageItemData>;
// A stack of items.
class StorageItemData : public StorageRecord<StorageItemData> {
  STORED(int, Id, "id", kSaveNow);
  STORED(int, Count, "count", kSaveNow);
  // When a timed item runs out, in server milliseconds.
  STORED(uint64_t, Timestamp, "timestamp", kSaveNow);
  // Set from now before any answer from the server, on the device's clock, which may lie behind the server's: the
  // device's start it was set in, and the moment of that start by that clock, in milliseconds, to move it on by as
  // much once the server's time is known. False, empty and 0 in a record saved before they were kept.
  STORED(bool, BegunOnTheDevicesClock, "begunOnTheDevicesClock", kSaveNow);
  STORED(std::string, Boot, "boot", kSaveNow);
  STORED(int64_t, BootedAt, "bootedAt", kSaveNow);
};

class StorageAutoClaimItem;
extern template class StorageRecord<StorageAutoClaimItem>;
// An item that refills over time.
class StorageAutoClaimItem : public StorageRecord<StorageAutoClaimItem> {
  STORED(int, Id, "id");
  STORED(uint64_t, Timestamp, "timestamp");
  STORED(bool, IsCD, "isCD");
  // How far the wait was brought back to a stand-in for the server's time that lay behind it, in milliseconds, to be
  // taken back once the server's time is known. Kept across starts, as that time may first be known at a later one.
  STORED(uint64_t, MovedBack, "movedBack");
  // Begun before any answer from the server, on the device's clock, which may lie behind the server's: moved on by as
  // much once the server's time is known.
  STORED(bool, BegunOnTheDevicesClock, "begunOnTheDevicesClock");
  // With such a wait, the device's start that it began in, and the moment of that start by the clock it began on, in
  // milliseconds: within the same start, that moment by the server's time tells how far behind that clock was, though
  // it has been put right since. Empty, and 0, in a wait saved before they were kept.
  STORED(std::string, Boot, "boot");
  STORED(int64_t, BootedAt, "bootedAt");
};

class StorageStoreItem;
extern template class StorageRecord<StorageStoreItem>;
// One day's purchases of a store entry.
class StorageStoreItem : public StorageRecord<StorageStoreItem> {
  STORED(int64_t, BuyTime, "buyTime");
  STORED(int, BuyCount, "buyCount");
};

class StorageStoreSaleItem;
extern template class StorageRecord<StorageStoreSaleItem>;
class StorageStoreSaleItem : public StorageRecord<StorageStoreSaleItem> {
  STORED(int, BuyCount, "buyCount");
  STORED(bool, IsClaimCard, "isClaimCard");
  STORED(bool, IsIgnoreOpenType, "isIgnoreOpenType");
  STORED(int, SpinRewardId, "spinRewardId");
};

class StorageStoreSale;
extern template class StorageRecord<StorageStoreSale>;
// A shop item's sales, by instance.
class StorageStoreSale : public StorageRecord<StorageStoreSale> {
  STORED_MAP(std::string, StorageStoreSaleItem, BuyInfo, "buyInfo");
};

class StorageTMatchShop;
extern template class StorageRecord<StorageTMatchShop>;
class StorageTMatchShop : public StorageRecord<StorageTMatchShop> {
  STORED_MAP(int, int, PurchasedTimes, "purchasedTimes");
};

class StorageLevelBoost;
extern template class StorageRecord<StorageLevelBoost>;
// The boosts chosen for the next level.
class StorageLevelBoost : public StorageRecord<StorageLevelBoost> {
  STORED(bool, UseLighting, "useLighting", kSaveNow);
  STORED(bool, UseClock, "useClock", kSaveNow);
};

class StorageGoldenHatter;
extern template class StorageRecord<StorageGoldenHatter>;
// The golden hatter's streak of wins.
class StorageGoldenHatter : public StorageRecord<StorageGoldenHatter> {
  STORED(bool, GoldenHatterGuide, "glodenHatterGuid");
  STORED(int, WinningStreakCnt, "winningStreakCnt", kSaveNow);
};

class StorageStarChest_TM;
extern template class StorageRecord<StorageStarChest_TM>;
class StorageStarChest_TM : public StorageRecord<StorageStarChest_TM> {
  STORED(int, TotalStars, "totalStars");
  STORED(int, CurIndex, "curIndex");
  STORED(int, LastShowedStars, "lastShowedStars");
};

class StorageLevelChest_TM;
extern template class StorageRecord<StorageLevelChest_TM>;
class StorageLevelChest_TM : public StorageRecord<StorageLevelChest_TM> {
  STORED(int, TotalLevel, "totalLevel");
  STORED(int, CurIndex, "curIndex");
  STORED(int, LastShowedLevel, "lastShowedLevel");
};

class StorageReviveGiftPack_TM;
extern template class StorageRecord<StorageReviveGiftPack_TM>;
// The pack offered with a revive. Times are server milliseconds.
class StorageReviveGiftPack_TM : public StorageRecord<StorageReviveGiftPack_TM> {
  STORED(int, Level, "level");
  STORED(int, NotBuyTimes, "notBuyTimes");
  STORED(uint64_t, LastBuyTime, "lastBuyTime");
  STORED(uint64_t, LastShowTime, "lastShowTime");
};

class StorageTMatchGuide;
extern template class StorageRecord<StorageTMatchGuide>;
class StorageTMatchGuide : public StorageRecord<StorageTMatchGuide> {
  STORED_MAP(std::string, std::string, GuideFinished, "guideFinished");
  STORED(int, GuidingId, "guidingId");
  STORED_MAP(int, bool, WorldIntroFinished, "worldIntroFinished");
};

class StorageWeeklyChallenge_TM;
extern template class StorageRecord<StorageWeeklyChallenge_TM>;
class StorageWeeklyChallenge_TM : public StorageRecord<StorageWeeklyChallenge_TM> {
  STORED(int, CurWeekId, "curWeekId");
  STORED(int, CurLevel, "curLevel");
  STORED(int, CurCollectItemNum, "curCollectItemNum");
  STORED(int, CurClaimCnt, "curClaimCnt");
  STORED(bool, Popup, "popup");
};

class StorageDecoGuide;
extern template class StorageRecord<StorageDecoGuide>;
class StorageDecoGuide : public StorageRecord<StorageDecoGuide> {
  STORED(int, Id, "id");
  STORED(bool, IsFinish, "isFinish");
  STORED(int, GuideShowCount, "guideShowCount");
};

}  // namespace velmora

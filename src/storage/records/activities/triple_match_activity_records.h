/*
 * Declares the saved records of the activities that the game schedules itself, and of three
 * further activities. Each field pairs a typed member with the text key it is saved under.
 * StorageActivityCustom gathers the schedule: it holds a list of StorageActivityCustomItem and a
 * map of StorageActivityMain, while the last three records hold only plain values and lists of
 * numbers. Each class is named before its definition because it passes itself to its base as a
 * template argument.
 */
#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

// Times are server milliseconds, also where they are kept as text.

class StorageActivityCustomItem;
// Stops files that include this header from instantiating the base again; the single instantiation
// is in the matching source file, so a new record needs a line in both places.
extern template class StorageRecord<StorageActivityCustomItem>;
// One activity that the game schedules by itself.
class StorageActivityCustomItem : public StorageRecord<StorageActivityCustomItem> {
  STORED(std::string, ActivityId, "activityId");
  STORED(std::string, ActivityType, "activityType");
  STORED(int, Id, "id");
  // This flag and its time are separate fields that nothing here links, so code that ends an
  // activity has to set both.
  STORED(bool, ManualEnd, "manualEnd");
  STORED(uint64_t, ManualEndTime, "manualEndTime");
  STORED(bool, NaturalEnd, "naturalEnd");
  STORED(uint64_t, NaturalEndTime, "naturalEndTime");
  STORED(uint64_t, StartTime, "startTime");
  STORED(std::string, UserData, "userData");
};

class StorageActivityMain;
extern template class StorageRecord<StorageActivityMain>;
// The instance that stands for its type of activity.
class StorageActivityMain : public StorageRecord<StorageActivityMain> {
  // 0 when the server runs it, 1 when the game does.
  STORED(int, ActivityMode, "activityMode");
  // Signed, while the times of StorageActivityCustomItem are unsigned: compared directly, -1 here
  // would count as 18446744073709551615.
  STORED(int64_t, Endtime, "endtime");
  STORED(std::string, Id, "id");
  STORED(bool, IsTest, "isTest");
};

class StorageActivityCustom;
extern template class StorageRecord<StorageActivityCustom>;
// The game's own schedule of activities.
class StorageActivityCustom : public StorageRecord<StorageActivityCustom> {
  STORED_LIST(StorageActivityCustomItem, CustomList, "customList");
  // A moment in time, unlike LoginTime below, which is a count.
  STORED(uint64_t, LastLoginTime, "lastLoginTime");
  // The number of days with a login.
  STORED(int, LoginTime, "loginTime");
  // Holds at most one entry for a key, whereas the list above can hold the same ActivityId twice.
  STORED_MAP(std::string, StorageActivityMain, MainActivity, "mainActivity");
  STORED(int, Status, "status");
};

class StorageTMBattlePass;
extern template class StorageRecord<StorageTMBattlePass>;
class StorageTMBattlePass : public StorageRecord<StorageTMBattlePass> {
  STORED(bool, CanAddPoint, "canAddPoint");
  STORED(int, CollectPoint, "collectPoint");
  STORED(int, CyclicPointRecord, "cyclicPointRecord");
  // Kept as text, so convert it before comparing: as strings, "9" sorts after "10". The key's
  // spelling is part of the saved form and has to stay as it is.
  STORED(std::string, FirstGetActitityTime, "firstGetActitityTime");
  STORED_LIST(int, FreeRecord, "freeRecord");
  STORED(int, GameDifficult, "gameDifficult");
  STORED(bool, IsBuy, "isBuy");
  // The store's transaction of the payment that bought the golden pass, when one did.
  STORED(std::string, PaidTransaction, "paidTransaction");
  STORED(bool, IsJoinGame, "isJoinGame");
  STORED(std::string, LastPopupTime, "lastPopupTime");
  STORED(uint64_t, LastReviveShowTime, "lastReviveShowTime");
  STORED(int, LastShowPoint, "lastShowPoint");
  STORED(int, LoopRewardCount, "loopRewardCount");
  STORED_LIST(int, PayRecord, "payRecord");
};

class StorageTMWinStreak;
extern template class StorageRecord<StorageTMWinStreak>;
class StorageTMWinStreak : public StorageRecord<StorageTMWinStreak> {
  STORED(int, AutoOpenDay, "autoOpenDay");
  STORED(std::string, CdOpenTime, "cdOpenTime");
  STORED(bool, ChallengeResult, "challengeResult");
  STORED(int, ChallengeTimes, "challengeTimes");
  // Unsigned, as is StartChallengeTime, so a difference taken the wrong way round wraps: 1000 -
  // 1500 gives 18446744073709551116.
  STORED(uint64_t, EndChallengeTime, "endChallengeTime");
  STORED(int, EnterLevel, "enterLevel");
  STORED(bool, EnterLevelResult, "enterLevelResult");
  STORED(bool, InChallenge, "inChallenge");
  STORED(int, Level, "level");
  STORED(int, LevelDifficult, "levelDifficult");
  STORED(int, ReviveCount, "reviveCount");
  STORED(int, RobotCount, "robotCount");
  STORED_LIST(int, RobotHeadList, "robotHeadList");
  STORED(uint64_t, StartChallengeTime, "startChallengeTime");
  STORED(int, Turn, "turn");
  STORED(int, UseBoost, "useBoost");
};

class StorageTMRechargeGiftPack;
extern template class StorageRecord<StorageTMRechargeGiftPack>;
class StorageTMRechargeGiftPack : public StorageRecord<StorageTMRechargeGiftPack> {
  STORED(int, BuyIndex, "buyIndex");
  STORED(uint64_t, LastPopTime, "lastPopTime");
  STORED(int, UserGroup, "userGroup");
};

}  // namespace velmora

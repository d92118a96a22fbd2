/*
 * Declares the records of the tile game's separate features, which StorageM3Game holds as children
 * under keys of its own. They have no place in the profile by themselves: they are filled and
 * written as part of that root. Fields marked kSaveNow make the manager save at its next Update,
 * while the others wait for its interval. Since a save writes the whole profile, a forced one also
 * carries any waiting changes.
 */
#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StoragePigbank;
extern template class StorageRecord<StoragePigbank>;
// The piggy bank.
class StoragePigbank : public StorageRecord<StoragePigbank> {
  STORED(int, PigType, "pigType");
  STORED(int, PigProgress, "pigProgress");
  STORED(int, MaxClaimedSection, "maxClaimedSection");
  STORED(int, SubUserGroup, "subUserGroup");
  STORED(int, Watchs, "watchs");
  // Negative when there is no bank.
  STORED(int, CurPiggyBankIndex, "curPiggyBankIndex");
  STORED(int64_t, CurPiggyBankOpenTime, "curPiggyBankOpenTime");
  STORED(int, CurPiggyID, "curPiggyID");
  STORED(int64_t, CurPiggyBankEndTime, "curPiggyBankEndTime");
  STORED(int64_t, NextPiggyBankTime, "nextPiggyBankTime");
  STORED(bool, IsAlwaysOpen, "isAlwaysOpen");
  STORED(int, PiggyOpenLevelID, "piggyOpenLevelID");
  // An int, unlike the 64-bit times around it: milliseconds since 1970, about 1,700,000,000,000,
  // are far beyond its limit of 2,147,483,647.
  STORED(int, PiggyOpenTime, "piggyOpenTime");
  STORED(int64_t, PiggyOpenDate, "piggyOpenDate");
  STORED(bool, PiggyCanBuy, "piggyCanBuy");
};

class StorageGolden;
extern template class StorageRecord<StorageGolden>;
// The golden-tile collection. Times are server milliseconds.
class StorageGolden : public StorageRecord<StorageGolden> {
  STORED(int, ConfigIndex, "configIndex");
  STORED(int64_t, StartTime, "startTime");
  STORED(int64_t, EndTime, "endTime");
  // The saved key differs from the accessor's spelling and has to stay as it is for existing saves
  // to be read.
  STORED(int, GoldNum, "glodNum");
  STORED(int, LastPlayLevel, "lastPlayLevel");
  STORED(bool, GoldenGuidePop, "goldenGuidePop");
};

class StorageDailyChallenge;
extern template class StorageRecord<StorageDailyChallenge>;
// The calendar of daily challenges.
class StorageDailyChallenge : public StorageRecord<StorageDailyChallenge> {
  STORED_MAP(int, bool, BoxData, "boxData");
  // Saved at the next Update, whereas a change to BoxData or PopStateData alone can be lost if the
  // game is killed before the interval is up.
  STORED_MAP(int, bool, ChallengePassData, "challengePassData", kSaveNow);
  STORED_MAP(int, int, LevelPlayCount, "levelPlayCount");
  STORED_MAP(int, int, FailCountData, "failCountData");
  STORED_MAP(int, bool, PopStateData, "popStateData");
  STORED_MAP(int, int, RandomIndexData, "randomIndexData");
  STORED_MAP(int, int, BoxIndexData, "boxIndexData");
  // Which setting unlocks the calendar: 0 undecided, 1 "UnlockLevel", 2 "NewUnlockLevel".
  STORED(int, OpenParem, "openParem", kSaveNow);
  STORED_MAP(int, int, DataState, "dataState");
  STORED_MAP(int, int, DataToLayout, "dataToLayout");
  STORED(int, DataPlayCount, "dataPlayCount");
};

class StorageDailyChallengeNewActivity;
extern template class StorageRecord<StorageDailyChallengeNewActivity>;
// The newer daily challenge, by date.
class StorageDailyChallengeNewActivity : public StorageRecord<StorageDailyChallengeNewActivity> {
  // Unsigned, so subtracting a later time wraps round instead of going negative: 5 - 7 gives
  // 18446744073709551614. Compare the two before subtracting.
  STORED(uint64_t, PopupTimeStampMs, "popupTimeStampMs");
  STORED(int, ActiveId, "activeId");
  // Both lists force a save, so a finished date or a received box survives a kill once the next
  // Update has run.
  STORED_LIST(int, FinishChallengeDate, "finishChallengeDate", kSaveNow);
  STORED_LIST(int, ReceivedBoxNums, "receivedBoxNums", kSaveNow);
  STORED_MAP(int, int, DataState, "dataState");
};

class StorageASMRLevelInfo;
extern template class StorageRecord<StorageASMRLevelInfo>;
// Kept in a list, which has no keys, so Id is what sets one entry apart. The list itself does not
// prevent two entries with the same Id.
class StorageASMRLevelInfo : public StorageRecord<StorageASMRLevelInfo> {
  STORED(int, Id, "id");
  STORED(bool, IsFinished, "isFinished");
  STORED(int, MaxComplete, "maxComplete");
  STORED_LIST(int, GetRewardId, "getRewardId");
  STORED(int, PassTime, "passTime");
  STORED(bool, Entered, "entered");
  STORED(uint64_t, ExposureTime, "exposureTime");
};

class StorageASMR;
extern template class StorageRecord<StorageASMR>;
// The ASMR mini-game.
class StorageASMR : public StorageRecord<StorageASMR> {
  STORED(uint64_t, StartTime, "startTime");
  STORED(bool, IsPopGuide, "isPopGuide");
  STORED_LIST(StorageASMRLevelInfo, LevelInfos, "levelInfos");
  STORED(std::string, AbTestGroup, "abTestGroup");
  STORED(bool, NotVibrate, "notVibrate");
  STORED(int, OpenState, "openState");
  STORED(bool, IsBeginAniEnd, "isBeginAniEnd");
  STORED(bool, IsShowEndEffect, "isShowEndEffect");
  // An int despite its name, so unlike the flags above it can hold more than two values.
  STORED(int, IsClearVersion, "isClearVersion");
};

}  // namespace velmora

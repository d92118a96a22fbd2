/*
 * Declares the tile game's root record, in which each macro line ties a typed accessor to the key
 * that its value is saved under. Loading fills this tree of records and saving writes it out, so
 * the spelling of a key is part of the saved format. No field declared here asks for kSaveNow: a
 * change waits for the manager's local interval, unless another change forces a save or the game
 * pauses or quits. The child records come from the two tile headers, except the activities'
 * record, which is held through a pointer.
 */
#pragma once

#include "storage/core/storage_record.h"
#include "storage/records/tile_feature_records.h"
#include "storage/records/tile_records.h"

namespace velmora {

// The name is enough for the references returned below; code that reads the activities' fields
// must include their own header.
class StorageActivity;

class StorageM3Game;
// Stops each file that includes this header from instantiating the base again. It needs the
// matching definition in storage_m3_game.cpp, or linking fails.
extern template class StorageRecord<StorageM3Game>;
// The root record of the tile game and of everything that hangs on it.
class StorageM3Game : public StorageRecord<StorageM3Game> {
  STORED_LIST(int, UnlockedChapter, "unlockedChapter");
  STORED_MAP(int, int, LevelResult, "levelResult");
  STORED_MAP(int, int, LevelEnterCount, "levelEnterCount");
  STORED_LIST(int, FunnelBI, "funnelBI");
  STORED(int, MaxPassedLevelId, "maxPassedLevelId");
  STORED(int, MaxLevelFailedTimes, "maxLevelFailedTimes");
  STORED(int64_t, LastClaimStarChestTime, "lastClaimStarChestTime");
  STORED_RECORD(StorageStarChest, StarChest, "starChest");
  STORED(int, PigBankAmount, "pigBankAmount");
  STORED_LIST(int, UnlockedSkinScene, "unlockedSkinScene");
  STORED(int, CurrSkinScene, "currSkinScene");
  STORED_LIST(int, UnlockedSkinTheme, "unlockedSkinTheme");
  STORED(int, CurrSkinTheme, "currSkinTheme");
  STORED_RECORD(StorageSkinForYou, SkinForYou, "skinForYou");
  // StorageHome has the same key, but the two do not clash: each root is written as an object
  // under its own name.
  STORED(bool, MusicClose, "musicClose");
  STORED(bool, SoundEffectClose, "soundEffectClose");
  STORED(bool, MatchFteFinished, "matchFteFinished");
  STORED_RECORD(StorageRateUs, RateUsData, "rateUsData");
  STORED_MAP(int, int64_t, FlowCD, "flowCD");
  STORED_RECORD(StorageDynamicDifficulty, DynamicDifficulty, "dynamicDifficulty");
  STORED_RECORD(StoragePigbank, Pigbank, "pigbank");
  STORED(bool, FailsGuideFinished, "failsGuideFinished");
  STORED(bool, UseJumpGroup, "useJumpGroup");
  STORED(int, JumpInLevelGroup, "jumpInLevelGroup");
  // Regular levels won: the player's place on the track.
  STORED(int, PlayedLevelCount, "playedLevelCount");
  STORED(int, LeftLevelCount4Jump, "leftLevelCount4Jump");
  STORED_MAP(int, int, LevelGroupIndex, "levelGroupIndex");
  STORED(int, MaxLevelGroupIndex, "maxLevelGroupIndex");
  STORED(bool, FirstFailed, "firstFailed");
  STORED_MAP(int, bool, BonusLevelPassData, "bonusLevelPassData");
  // The tries that each won level took, in order.
  STORED_LIST(int, LevelPassPlayCounts, "levelPassPlayCounts");
  // A list of records rather than of numbers, because each entry holds a list of its own.
  STORED_LIST(StoragePassLayout, CheckDuplicateLayouts, "checkDuplicateLayouts");
  // The newest results, oldest first, as "level#result".
  STORED_LIST(std::string, SavedLevelRets, "savedLevelRets");
  // Failures in a row on LastPlayedLevel.
  STORED(int, LastLevelRet, "lastLevelRet");
  STORED(int, LastPlayedLevel, "lastPlayedLevel");
  STORED_LIST(int, PlayedLevelIDs, "playedLevelIDs");
  STORED_MAP(int, int, LevelPlayCount, "levelPlayCount");
  // Local milliseconds.
  STORED(int64_t, TapPlayTime, "tapPlayTime");
  STORED(int, JumpCond4CurLevelGroup, "jumpCond4CurLevelGroup");
  STORED_RECORD(StorageCollection, Collection, "collection");
  STORED_MAP(int, int, WinResData, "winResData");
  // The saved key is spelled differently from the accessor. Correcting it would leave the value in
  // existing saves unread.
  STORED_RECORD(StorageGolden, GoldenCollect, "glodenCollect");
  STORED(int, UsePropReduceDiffLevel, "usePropReduceDiffLevel");
  STORED_MAP(int, int, FailCountData, "failCountData");
  STORED_MAP(int, int, UseShuffleuData, "useShuffleuData");
  STORED_RECORD(StorageDailyChallenge, ChallengeData, "challengeData");
  // Saved beside ChallengeData under its own key, so filling one never touches the other.
  STORED_RECORD(StorageDailyChallengeNewActivity, ChallengeDataNew, "challengeDataNew");
  STORED_MAP(int, bool, UnlockTilesData, "unlockTilesData");

 public:
  // Held at arm's length, so that the tile game does not compile the records of every activity. These three are
  // defined with the activities' records (activities/storage_activity.cpp).
  StorageActivity& ActivityData();
  // This record owns what the reference points to, so do not keep it past the record's life:
  // StorageManager::Init destroys the old roots.
  const StorageActivity& ActivityData() const;

 private:
  // Runs while this record is being constructed, before the members declared below it exist, so it
  // must not use them.
  std::unique_ptr<StorageBase> DeclareActivityData();
  // Held by its base type, which lets StorageActivity stay incomplete here. The initializer makes
  // it along with the root, before a profile can be read into it.
  std::unique_ptr<StorageBase> _activityData = DeclareActivityData();

  STORED_RECORD(StorageASMR, Asmr, "asmr");
  // The activity levels keep their own group index, count, last level and last result, apart from
  // the main track's fields, so progress in one leaves the other as it was.
  STORED_MAP(int, int, ActivityLevelGroupIndex, "activityLevelGroupIndex");
  STORED(int, ActivityPlayedLevelCount, "activityPlayedLevelCount");
  STORED(int, LastStageChestLevelIndex, "lastStageChestLevelIndex");
  STORED(int, ActivityLastPlayedLevel, "activityLastPlayedLevel");
  STORED(int, ActivityLastLevelRet, "activityLastLevelRet");
  STORED(int, LastUseCoinOrPropLevel, "lastUseCoinOrPropLevel");
  STORED(int, DynamicWinContinuouNums, "dynamicWinContinuouNums");
  STORED(int, TrophyRankLastRewardGroupId, "trophyRankLastRewardGroupId");
  STORED(int, StreakBallonLastRewardGroupId, "streakBallonLastRewardGroupId");
  STORED(int, StreakSeabedLastRewardGroupId, "streakSeabedLastRewardGroupId");
  STORED(int, SandyTreasureLastRewardGroupId, "sandyTreasureLastRewardGroupId");
  STORED(int, SandyTreasureLastShovelIDId, "sandyTreasureLastShovelId");
  // The "sm" at the front of these last keys is all that keeps them apart from the trophyRank and
  // sandyTreasure keys above.
  STORED(int, SMTrophyRankLastRewardGroupId, "smtrophyRankLastRewardGroupId");
  STORED(int, SMSandyTreasureLastRewardGroupId, "smsandyTreasureLastRewardGroupId");
  STORED(int, SMSandyTreasureLastShovelIDId, "smsandyTreasureLastShovelId");
};

}  // namespace velmora

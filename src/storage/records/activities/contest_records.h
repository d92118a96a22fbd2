/*
 * Lays out the saved state of the contests: the collection rank, the trophy rank, the airship
 * race, the target quest, the duels and the win streak. Records hand their own type to a
 * StorageRecord base, and their fields are declared to it under JSON keys while the object is
 * built. The order of the declarations is the order in which a record is saved. Ranked players and
 * racers are records too, held in lists by the contest they belong to. Saved profiles carry the
 * keys, so renaming one cuts the field off from the value already saved.
 */
#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

// Contests against robots, one record for each instance. Times are server milliseconds unless noted.

class StorageRankPlayerData;
// The forward declaration above lets this line name the record before its body is known. The
// extern keeps the files that include this header from instantiating the base's non-inline members
// again; contest_records.cpp does that once, where the type is whole.
extern template class StorageRecord<StorageRankPlayerData>;
class StorageRankPlayerData : public StorageRecord<StorageRankPlayerData> {
  STORED(std::string, PlayerName, "playerName");
  STORED(int, NpcDataIdx, "npcDataIdx");
  STORED(int, NpcID, "npcID");
  STORED(int, Rank, "rank");
  // Tells the player's own entry from the robots', which have the same fields and lie in the same
  // list.
  STORED(bool, IsMe, "isMe");
  // Unsigned 64 bits, like totalScore in StorageRankData. The trophy rank's score is an int, so
  // code shared by the two has to use the wider type or large scores are cut.
  STORED(uint64_t, Score, "score");
  STORED(int64_t, LastAddScoreTime, "lastAddScoreTime");
  // When a robot will score next, in seconds.
  STORED_LIST(uint64_t, AddScoreTimes, "addScoreTimes");
};

class StorageRankData;
extern template class StorageRecord<StorageRankData>;
// The collection rank.
class StorageRankData : public StorageRecord<StorageRankData> {
  // The contest's config row, enciphered.
  STORED(std::string, RankCommonData, "rankCommonData");
  // Seconds; not above 0 until the player joins.
  STORED(int, JoinTime, "joinTime");
  // The flag kSaveNow stands on the list alone: the fields of its entries, score among them, are
  // declared without it.
  STORED_LIST(StorageRankPlayerData, PlayerList, "playerList", kSaveNow);
  STORED(uint64_t, TotalScore, "totalScore");
  STORED(int, Rank, "rank");
  STORED(bool, IsRankPkEnd, "isRankPkEnd");
  STORED(bool, IsRankEnd, "isRankEnd");
  STORED(bool, HasFirstPopup, "hasFirstPopup");
  STORED(bool, IsPopupHelp, "isPopupHelp");
  STORED(bool, HasRewardEnergy, "hasRewardEnergy");
  STORED(bool, HasRankReward, "hasRankReward");
  // Score rewards are recorded by id and the rank reward by the single flag hasRankReward, so
  // starting a contest afresh means resetting both.
  STORED_LIST(int, GetScoreRewardIDs, "getScoreRewardIDs", kSaveNow);
  STORED(int, ContinuityFailCount, "continuityFailCount");
};

class StorageTrophyRankActivityPlayData;
extern template class StorageRecord<StorageTrophyRankActivityPlayData>;
// One row of the trophy rank. The screw mode's name below is an alias, not a new type: a field
// added here appears in both modes, and no overload can tell the two apart.
class StorageTrophyRankActivityPlayData : public StorageRecord<StorageTrophyRankActivityPlayData> {
  STORED(std::string, PlayerName, "playerName");
  STORED(int, Rank, "rank");
  STORED(bool, IsMe, "isMe");
  STORED(int, Score, "score");
  STORED(uint64_t, LastRefshCDTime, "lastRefshCDTime");
};
using StorageSMTrophyRankActivityPlayData = StorageTrophyRankActivityPlayData;

class StorageTrophyRankActivity;
extern template class StorageRecord<StorageTrophyRankActivity>;
class StorageTrophyRankActivity : public StorageRecord<StorageTrophyRankActivity> {
  STORED(int, ActiveId, "activeId");
  STORED(uint64_t, UiPopTime, "uiPopTime");
  STORED(bool, IsJoinActivity, "isJoinActivity");
  STORED(uint64_t, JoinActivityTime, "joinActivityTime");
  STORED(int, SelfRank, "selfRank");
  // Declared with kSaveNow for the trophy rank; the constructor of StorageSMTrophyRankActivity
  // turns the force off again for its own copy.
  STORED_LIST(StorageTrophyRankActivityPlayData, PlayDataList, "playDataList", kSaveNow);
  STORED(int, RewardGroupID, "rewardGroupID");
  STORED(bool, IsReceived, "isReceived");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
};

// Adds no field, so its keys and their order are the base's. It also works through the base's
// StorageRecord instantiation, which is why it has no extern line. It is a type of its own, and
// not an alias, for the sake of its constructor.
class StorageSMTrophyRankActivity : public StorageTrophyRankActivity {
 public:
  // The base and its fields are built before this body runs, so the list is there to be changed.
  // Only this mode's objects are affected; a plain StorageTrophyRankActivity keeps what its
  // declaration says.
  StorageSMTrophyRankActivity() { PlayDataList().SetSyncForce(false); }
};

class StorageAirshipRaceRoleInfo;
extern template class StorageRecord<StorageAirshipRaceRoleInfo>;
// One racer.
class StorageAirshipRaceRoleInfo : public StorageRecord<StorageAirshipRaceRoleInfo> {
  // Only id and state carry kSaveNow in this record; positions, steps and rank, which change
  // during the race, do not.
  STORED(int, Id, "id", kSaveNow);
  STORED(std::string, Name, "name");
  STORED(int, LastPos, "lastPos");
  STORED(int, Pos, "pos");
  STORED(int, LastStep, "lastStep");
  STORED(bool, IsBot, "isBot");
  STORED(int, Rank, "rank");
  STORED_LIST(int, Timer, "timer");
  // 0 racing, 1 finished, 2 seen to finish.
  STORED(int, State, "state", kSaveNow);
  STORED(int, WeightId, "weightId");
};

class StorageAirshipRaceActivity;
extern template class StorageRecord<StorageAirshipRaceActivity>;
// The race is run in rounds. The stage in roundstate concerns the round only, while activityEnd is
// a separate flag for the activity, so a roundstate of 3 does not by itself say that the activity
// is over.
class StorageAirshipRaceActivity : public StorageRecord<StorageAirshipRaceActivity> {
  STORED(int, ActiveId, "activeId");
  STORED(bool, IsJoinGame, "isJoinGame");
  STORED(bool, ActivityEnd, "activityEnd");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  // This list has no kSaveNow, though the id and state inside its entries have it.
  STORED_LIST(StorageAirshipRaceRoleInfo, RoleInfos, "roleInfos");
  STORED_LIST(int, RankCache, "rankCache");
  STORED(int, Round, "round");
  STORED(uint64_t, RoundStartTime, "roundStartTime");
  STORED(uint64_t, QuitGameTime, "quitGameTime");
  STORED(int, RewardGroupId, "rewardGroupId");
  // 0 none, 1 preparing, 2 started, 3 ended.
  STORED(int, Roundstate, "roundstate");
};

class StorageBullsEyeActivity;
extern template class StorageRecord<StorageBullsEyeActivity>;
// The target quest.
class StorageBullsEyeActivity : public StorageRecord<StorageBullsEyeActivity> {
  STORED(int, ActiveId, "activeId");
  // By the device's clock.
  STORED(uint64_t, PopupTimeStampMs, "popupTimeStampMs");
  STORED(int, PassCount, "passCount");
  STORED(int, TotalPassCount, "totalPassCount");
  STORED(int64_t, Score, "score");
  // A robot has no record of its own here. Its id is in this list, and its name, score and tier
  // are in the three maps below, keyed by the same int64_t type, so adding or dropping a robot
  // touches all four.
  STORED_LIST(int64_t, BotIds, "botIds");
  STORED_MAP(int64_t, int, BotNameIdMap, "botNameIdMap");
  STORED_MAP(int64_t, int64_t, BotScoreMap, "botScoreMap");
  STORED_MAP(int64_t, int, BotTierMap, "botTierMap");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  // A level can be missing or present with false, so ask for the value and not just whether the
  // key is there.
  STORED_MAP(int, bool, PassedLevels, "passedLevels");
  STORED(bool, IsJoinGame, "isJoinGame");
  STORED(bool, IsReceived, "isReceived");
};

class StorageGolfVSActivity;
extern template class StorageRecord<StorageGolfVSActivity>;
// The duel.
class StorageGolfVSActivity : public StorageRecord<StorageGolfVSActivity> {
  STORED(int, ActiveId, "activeId");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  STORED(bool, IsBattle, "isBattle");
  STORED(bool, IsCanReceiveAward, "isCanReceiveAward");
  STORED(uint64_t, BeginBattleTime, "beginBattleTime");
  STORED(int, PlayerBallCount, "playerBallCount");
  STORED(int, RobotBallCount, "robotBallCount");
  STORED(int, RobotBallTimes, "robotBallTimes");
  STORED(int, RobotNameID, "robotNameID");
  STORED(int, LastRewardGroupId, "lastRewardGroupId");
  STORED(int, CurFailCount, "curFailCount");
  STORED(int, BattleCount, "battleCount");
  STORED(int, PlayerIconId, "playerIconId");
  STORED(int, RobotIconId, "robotIconId");
  // By the device's clock.
  STORED(uint64_t, PopupTimeStampMs, "popupTimeStampMs");
};

class StorageSMGolfVSActivity;
extern template class StorageRecord<StorageSMGolfVSActivity>;
// The screw mode's duel, which is saved in another order.
class StorageSMGolfVSActivity : public StorageRecord<StorageSMGolfVSActivity> {
  // The keys up to popupTimeStampMs are those of StorageGolfVSActivity with the same types, in
  // another order: isActivityUnlock is second there and fourteenth here. Sorting these lines to
  // match the other duel would change how the record is saved.
  STORED(int, ActiveId, "activeId");
  STORED(bool, IsBattle, "isBattle");
  STORED(uint64_t, BeginBattleTime, "beginBattleTime");
  STORED(int, PlayerBallCount, "playerBallCount");
  STORED(int, RobotBallCount, "robotBallCount");
  STORED(int, RobotNameID, "robotNameID");
  STORED(int, CurFailCount, "curFailCount");
  STORED(int, BattleCount, "battleCount");
  STORED(int, PlayerIconId, "playerIconId");
  STORED(int, RobotIconId, "robotIconId");
  STORED(int, RobotBallTimes, "robotBallTimes");
  STORED(int, LastRewardGroupId, "lastRewardGroupId");
  STORED(bool, IsCanReceiveAward, "isCanReceiveAward");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  STORED(uint64_t, PopupTimeStampMs, "popupTimeStampMs");
  // The one key that StorageGolfVSActivity does not have.
  STORED(bool, IsAddStartEnergy, "isAddStartEnergy");
};

class StorageWinStreakActivity;
extern template class StorageRecord<StorageWinStreakActivity>;
class StorageWinStreakActivity : public StorageRecord<StorageWinStreakActivity> {
  STORED(int, ActiveId, "activeId");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  STORED(int, AutoOpenDay, "autoOpenDay");
  // Text, unlike startChallengeTime and endChallengeTime, so it has to be parsed before it can be
  // compared with them.
  STORED(std::string, CdOpenTime, "cdOpenTime");
  STORED(bool, ChallengeResult, "challengeResult");
  STORED(int, ChallengeTimes, "challengeTimes");
  STORED(uint64_t, EndChallengeTime, "endChallengeTime");
  STORED(int, EnterLevel, "enterLevel");
  STORED(bool, EnterLevelResult, "enterLevelResult");
  STORED(bool, IsTryAgain, "isTryAgain");
  STORED(bool, InChallenge, "inChallenge");
  STORED(int, Level, "level");
  // Written out by hand, so the field is declared under its key but gets no accessor in this
  // class. Passing the member's address inside its own initializer is allowed, since its storage
  // exists already; its value is then what Declare returns. The base is built before the members,
  // so it is ready to take the declaration. No other field of the contests carries kNotCleared.
  int _levelDifficult = Declare(&_levelDifficult, "levelDifficult", kNotCleared);
  STORED(int, ReviveCount, "reviveCount");
  STORED(int, RobotCount, "robotCount");
  // The length of this list and robotCount are two separate saved values, so a change to the
  // number of robots has to update both.
  STORED_LIST(int, RobotHeadList, "robotHeadList");
  STORED(uint64_t, StartChallengeTime, "startChallengeTime");
  STORED(int, Turn, "turn");
  STORED(int, UseBoost, "useBoost");
};

}  // namespace velmora

/*
 * Limits how many past runs of each activity stay in the profile, dropping the oldest by the order
 * in which their keys were added, not by last use. Most maps are simply trimmed to the newest few;
 * the triple match ones also spare the records of configured rows and the one in use.
 */
#include "storage/records/activities/activity_runs.h"

#include <set>
#include <vector>

#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"

namespace velmora {
namespace {

// The keys added first go.
template <class Records>
void KeepNewest(Records& records) {
  // Removing logs a warning and counts as a profile change, so a map within the limit is left
  // untouched.
  if (records.size() <= kActivityRunsKept) return;
  const auto keys = records.Keys();
  // Keys() returned a copy, so removing during the loop is fine. With 5 keys and 3 kept, indexes 0
  // and 1 go.
  for (size_t i = 0; i + kActivityRunsKept < keys.size(); ++i) records.Remove(keys[i]);
}

// The bound run counts as the newest even before its record is made, so that making it leaves three.
template <class Records>
void KeepNewestRuns(Records& records, const std::set<std::string>& rows, const std::string& inUse) {
  std::vector<std::string> runs;
  for (const std::string& key : records.Keys()) {
    // Rows' records and the one in use are never candidates for removal.
    if (!rows.contains(key) && key != inUse) runs.push_back(key);
  }
  const bool boundToARun = !inUse.empty() && !rows.contains(inUse);
  const size_t room = boundToARun ? kActivityRunsKept - 1 : kActivityRunsKept;
  // With 3 kept, a bound run and 4 others, room is 2: the two oldest go, leaving two and the bound
  // one. Adding to i, rather than subtracting from the size, avoids unsigned wrap-around when
  // there are fewer runs than room.
  for (size_t i = 0; i + room < runs.size(); ++i) records.Remove(runs[i]);
}

}  // namespace

void ForgetOldActivityRuns(StorageActivity& activities) {
  const auto keep = [](auto&... records) { (KeepNewest(records), ...); };
  keep(activities.LevelRush(), activities.EndlessData(), activities.EndlessMusicData(), activities.EndlessSeaData(),
       activities.ActivitySMBattlePass(), activities.ActivityWinStreak(), activities.ActivityTrophyRank(),
       activities.ActivityThreeGiftPack(), activities.ActivityThreeGiftPackBee(), activities.ActivitySMThreeGiftPack(),
       activities.ActivityStreakBallon(), activities.ActivityStreakSeabed(), activities.ActivityFlowerDungeon(),
       activities.ActivityParisDungeon(), activities.ActivitySandyTreasure(), activities.ActivitySMSandyTreasure(),
       activities.ActivityGolfVSPack(), activities.ActivitySMGolfVS(), activities.BattlePassData(),
       activities.BattleCatPassData(), activities.BullsEyeData(), activities.AirshipRace(),
       activities.ActivityMushroom(), activities.ActivitySMTrophyRank(), activities.ActivitySMCircusGift());
}

std::string TripleMatchRecordKey(std::string_view runOrRow) { return "Activity_" + std::string(runOrRow); }

void ForgetOldTripleMatchRuns(StorageActivity& activities, const TripleMatchRecordsInUse& inUse) {
  std::set<std::string> rows;
  // Built with the same key function as the records, since rows are recognised by comparing whole
  // keys; the keys in inUse must have that form too.
  for (const auto& item : activities.Custom().CustomList()) rows.insert(TripleMatchRecordKey(item->UserData()));
  KeepNewestRuns(activities.ActivityTMBattlePass(), rows, inUse.battlePass);
  KeepNewestRuns(activities.ActivityTMWinStreak(), rows, inUse.winStreak);
  KeepNewestRuns(activities.ActivityTMRechargeGiftPack(), rows, inUse.rechargeGiftPack);
  KeepNewestRuns(activities.ActivityTMThreeGiftPack(), rows, inUse.threeGiftPack);
}

}  // namespace velmora

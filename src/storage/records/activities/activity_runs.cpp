#include "storage/records/activities/activity_runs.h"

#include "storage/records/activities/storage_activity.h"

namespace velmora {
namespace {

// The keys added first go.
template <class Records>
void KeepNewest(Records& records) {
  if (records.size() <= kActivityRunsKept) return;
  const auto keys = records.Keys();
  for (size_t i = 0; i + kActivityRunsKept < keys.size(); ++i) records.Remove(keys[i]);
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

}  // namespace velmora

/*
 * Builds the StorageRecord code of the contest records in this one translation unit, to match the
 * extern declarations in the header. A record declared extern there but not listed here can fail
 * at link time.
 */
#include "storage/records/activities/contest_records.h"

namespace velmora {

template class StorageRecord<StorageRankPlayerData>;
template class StorageRecord<StorageRankData>;
template class StorageRecord<StorageTrophyRankActivityPlayData>;
template class StorageRecord<StorageTrophyRankActivity>;
template class StorageRecord<StorageAirshipRaceRoleInfo>;
template class StorageRecord<StorageAirshipRaceActivity>;
template class StorageRecord<StorageBullsEyeActivity>;
template class StorageRecord<StorageGolfVSActivity>;
template class StorageRecord<StorageSMGolfVSActivity>;
template class StorageRecord<StorageWinStreakActivity>;

}  // namespace velmora

/*
 * Instantiates the four base records of the header; the screw mode's sand record derives from one
 * of them and needs no line.
 */
#include "storage/records/activities/streak_records.h"

namespace velmora {

template class StorageRecord<StorageLevelRushActivity>;
template class StorageRecord<StorageMushroomActivity>;
template class StorageRecord<StorageSandyTreasureActivity>;
template class StorageRecord<StorageStreakBallonActivity>;

}  // namespace velmora

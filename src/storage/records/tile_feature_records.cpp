/*
 * Instantiates the bases of the six tile feature records; a record added to the header needs its
 * line here too.
 */
#include "storage/records/tile_feature_records.h"

namespace velmora {

template class StorageRecord<StoragePigbank>;
template class StorageRecord<StorageGolden>;
template class StorageRecord<StorageDailyChallenge>;
template class StorageRecord<StorageDailyChallengeNewActivity>;
template class StorageRecord<StorageASMRLevelInfo>;
template class StorageRecord<StorageASMR>;

}  // namespace velmora

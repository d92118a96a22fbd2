/*
 * Instantiates the bases of the screw home's root and its three own child records, once each.
 */
#include "storage/records/storage_sm_home.h"

namespace velmora {

template class StorageRecord<StorageSMDailySign>;
template class StorageRecord<StorageSMWeeklyChallenge>;
template class StorageRecord<StorageSMADWheelRewardData>;
template class StorageRecord<StorageSMHome>;

}  // namespace velmora

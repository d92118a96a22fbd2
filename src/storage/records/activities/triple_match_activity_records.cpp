/*
 * Instantiates the record template once for each activity record, matching the extern declarations
 * in the header; a missing line would fail at link time.
 */
#include "storage/records/activities/triple_match_activity_records.h"

namespace velmora {

template class StorageRecord<StorageActivityCustomItem>;
template class StorageRecord<StorageActivityMain>;
template class StorageRecord<StorageActivityCustom>;
template class StorageRecord<StorageTMBattlePass>;
template class StorageRecord<StorageTMWinStreak>;
template class StorageRecord<StorageTMRechargeGiftPack>;

}  // namespace velmora

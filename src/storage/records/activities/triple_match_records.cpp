/*
 * Instantiates the record template once for each record of the header, whose extern declarations
 * keep other files from doing so. A record declared there but not listed here leaves its users
 * with unresolved symbols when they are linked.
 */
#include "storage/records/activities/triple_match_records.h"

namespace velmora {

template class StorageRecord<StorageAccount>;
template class StorageRecord<StorageItemData>;
template class StorageRecord<StorageAutoClaimItem>;
template class StorageRecord<StorageStoreItem>;
template class StorageRecord<StorageStoreSaleItem>;
template class StorageRecord<StorageStoreSale>;
template class StorageRecord<StorageTMatchShop>;
template class StorageRecord<StorageLevelBoost>;
template class StorageRecord<StorageGoldenHatter>;
template class StorageRecord<StorageStarChest_TM>;
template class StorageRecord<StorageLevelChest_TM>;
template class StorageRecord<StorageReviveGiftPack_TM>;
template class StorageRecord<StorageTMatchGuide>;
template class StorageRecord<StorageWeeklyChallenge_TM>;
template class StorageRecord<StorageDecoGuide>;

}  // namespace velmora

/*
 * Instantiates the bases of the six records in the header, which leaves them extern for every
 * other file.
 */
#include "storage/records/tile_records.h"

namespace velmora {

template class StorageRecord<StoragePassLayout>;
template class StorageRecord<StorageStarChest>;
template class StorageRecord<StorageSkinForYou>;
template class StorageRecord<StorageRateUs>;
template class StorageRecord<StorageDynamicDifficulty>;
template class StorageRecord<StorageCollection>;

}  // namespace velmora

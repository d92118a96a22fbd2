/*
 * Instantiates the shop records' template; the two push pack records also name their shared fields
 * as second argument.
 */
#include "storage/records/shop_records.h"

namespace velmora {

template class StorageRecord<StorageShop>;
template class StorageRecord<StorageStartPackData>;
template class StorageRecord<StoragePushPackData, StoragePushPackChains>;
template class StorageRecord<StorageSMPushPackData, StoragePushPackChains>;
template class StorageRecord<StorageFirstPayPackData>;

}  // namespace velmora

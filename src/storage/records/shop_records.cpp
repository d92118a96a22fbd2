#include "storage/records/shop_records.h"

namespace velmora {

template class StorageRecord<StorageShop>;
template class StorageRecord<StorageStartPackData>;
template class StorageRecord<StoragePushPackData>;
template class StorageRecord<StorageSMPushPackData>;
template class StorageRecord<StorageFirstPayPackData>;

}  // namespace velmora

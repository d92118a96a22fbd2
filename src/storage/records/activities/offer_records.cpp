/*
 * Provides the one instantiation of the offers' records that the header promises with its extern
 * lines; a new offer type with such a line needs its own here.
 */
#include "storage/records/activities/offer_records.h"

namespace velmora {

template class StorageRecord<StorageEndlessActivity>;
template class StorageRecord<StorageEndlessMusicActivity>;
template class StorageRecord<StorageEndlessSeaActivity>;
template class StorageRecord<StorageThreeGiftPackActivity>;
template class StorageRecord<StorageSMCircusGiftActivity>;

}  // namespace velmora

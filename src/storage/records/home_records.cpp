/*
 * Instantiates the template behind the home records in this one place, so that files including the
 * header need not compile it again for themselves.
 */
#include "storage/records/home_records.h"

namespace velmora {

template class StorageRecord<StorageGameTask>;
template class StorageRecord<StorageRedPoint>;
template class StorageRecord<StorageCard>;
template class StorageRecord<StorageTheme>;
template class StorageRecord<StorageCoolTime>;
template class StorageRecord<StorageGuide>;
template class StorageRecord<StorageDailySign>;
template class StorageRecord<StorageRateUsData>;
template class StorageRecord<StorageEmailBind>;

}  // namespace velmora

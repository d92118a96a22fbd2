/*
 * Instantiates the template for the common root record and the records nested in it.
 */
#include "storage/records/storage_common.h"

namespace velmora {

template class StorageRecord<StorageMarketing>;
template class StorageRecord<StorageActiveData>;
template class StorageRecord<StorageConfigHub>;
template class StorageRecord<StorageCommon>;

}  // namespace velmora

/*
 * Instantiates StorageHome's record base here, once for all its users.
 */
#include "storage/records/storage_home.h"

namespace velmora {

template class StorageRecord<StorageHome>;

}  // namespace velmora

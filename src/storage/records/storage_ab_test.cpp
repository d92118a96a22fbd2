/*
 * Instantiates the template behind the test groups' record just once.
 */
#include "storage/records/storage_ab_test.h"

namespace velmora {

template class StorageRecord<StorageABTest>;

}  // namespace velmora

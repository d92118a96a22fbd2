/*
 * Instantiates StorageScrewMatch's record base once, matching the header's extern declaration.
 */
#include "storage/records/storage_screw_match.h"

namespace velmora {

template class StorageRecord<StorageScrewMatch>;

}  // namespace velmora

/*
 * Provides the template code for the room and node records once.
 */
#include "storage/records/room_records.h"

namespace velmora {

template class StorageRecord<StorageNode>;
template class StorageRecord<StorageRoom>;

}  // namespace velmora

/*
 * Instantiates the records of the collection room and the dungeon map once for the whole program.
 */
#include "storage/records/activities/level_track_records.h"

namespace velmora {

template class StorageRecord<StorageCollectRoomActivity>;
template class StorageRecord<StorageFlowerDungeonActivity>;

}  // namespace velmora

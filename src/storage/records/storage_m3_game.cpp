/*
 * Compiles StorageM3Game's record base once; other files link to it.
 */
#include "storage/records/storage_m3_game.h"

namespace velmora {

template class StorageRecord<StorageM3Game>;

}  // namespace velmora

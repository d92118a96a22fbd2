/*
 * Holds the single instantiation behind the pass record and its two aliases.
 */
#include "storage/records/activities/pass_records.h"

namespace velmora {

template class StorageRecord<StorageBattlePassActivity>;

}  // namespace velmora

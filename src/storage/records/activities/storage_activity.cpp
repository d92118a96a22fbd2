#include "storage/records/activities/storage_activity.h"

namespace velmora {

template class StorageRecord<StorageActivity>;

}  // namespace velmora

/*
 * Holds the single instantiation of the template behind each ad record.
 */
#include "storage/records/ad_records.h"

namespace velmora {

template class StorageRecord<StorageAdPlayRecord>;
template class StorageRecord<StorageAdData>;

}  // namespace velmora

#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StorageScrewMatch;
extern template class StorageRecord<StorageScrewMatch>;
// The root record of the screw mode's levels and boosters.
class StorageScrewMatch : public StorageRecord<StorageScrewMatch> {
  STORED(int, CurLevel, "curLevel", kSaveNow);
  STORED(int, AddEmptyHoleItemCount, "addEmptyHoleItemCount", kSaveNow);
  STORED(int, AddBrokenItemCount, "addBrokenItemCount", kSaveNow);
  STORED(int, AddCanPlaceScrewBoxItemCount, "addCanPlaceScrewBoxItemCount", kSaveNow);
  STORED_MAP(int, bool, IsItemUnlockGet, "isItemUnlockGet", kSaveNow);
  STORED_MAP(int, int, LevelEnterTime, "levelEnterTime", kSaveNow);
  // Once-only events that the outside analytics services have been sent.
  STORED_LIST(std::string, ThirdpartyRecord, "thirdpartyRecord", kSaveNow);
};

}  // namespace velmora

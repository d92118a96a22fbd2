#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StorageABTest;
extern template class StorageRecord<StorageABTest>;
// The root record of the groups that level and room tests have put the player in.
class StorageABTest : public StorageRecord<StorageABTest> {
  STORED_MAP(std::string, bool, FireBaseTag, "fireBaseTag");
  STORED_MAP(std::string, std::string, FireBaseGroup, "fireBaseGroup");
  STORED_MAP(std::string, bool, FireBaseRoomTag, "fireBaseRoomTag");
  STORED_MAP(std::string, std::string, FireBaseRoomGroup, "fireBaseRoomGroup");
};

}  // namespace velmora

#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StorageNode;
extern template class StorageRecord<StorageNode>;
// One piece of a room that can be bought.
class StorageNode : public StorageRecord<StorageNode> {
  STORED(int64_t, Id, "id");
  STORED(int, Status, "status", kSaveNow);
  STORED(std::string, SelectId, "selectId", kSaveNow);
  STORED(bool, OneTimeChoice, "oneTimeChoice", kSaveNow);
};

class StorageRoom;
extern template class StorageRecord<StorageRoom>;
// How far one room has been renovated.
class StorageRoom : public StorageRecord<StorageRoom> {
  STORED(int, Id, "id");
  STORED_MAP(int64_t, StorageNode, RoomNodes, "roomNodes", kSaveNow);
  STORED(bool, IsFinish, "isFinish", kSaveNow);
  STORED(bool, IsClean, "isClean", kSaveNow);
  STORED(bool, IsPlayAnim, "isPlayAnim", kSaveNow);
};

}  // namespace velmora

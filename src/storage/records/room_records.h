#pragma once

#include "storage/storage_record.h"

namespace velmora {

// One piece of a room that can be bought.
class StorageNode : public StorageRecord<StorageNode> {
  STORED(int64_t, Id, "id");
  STORED(int, Status, "status", kSaveNow);
  STORED(std::string, SelectId, "selectId", kSaveNow);
  STORED(bool, OneTimeChoice, "oneTimeChoice", kSaveNow);
};

// How far one room has been renovated.
class StorageRoom : public StorageRecord<StorageRoom> {
  STORED(int, Id, "id");
  STORED_MAP(int64_t, StorageNode, RoomNodes, "roomNodes", kSaveNow);
  STORED(bool, IsFinish, "isFinish", kSaveNow);
  STORED(bool, IsClean, "isClean", kSaveNow);
  STORED(bool, IsPlayAnim, "isPlayAnim", kSaveNow);
};

}  // namespace velmora

#pragma once

#include "storage/storage_manager.h"
#include "storage/storage_sub_system.h"
#include "support/engine_test.h"

namespace velmora {

// An empty scene, with the profile of a new player.
class StorageTest : public EngineTest {
 protected:
  StorageTest() { LaunchSubSystem<StorageSubSystem>(); }
};

}  // namespace velmora

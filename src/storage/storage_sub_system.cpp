/*
 * Builds one record of each root type and moves them all into the manager, which owns them from
 * then on. GetStorage and FindStorage look a root up by its type, so a new root type has to be
 * added to this list.
 */
#include "storage/storage_sub_system.h"

#include "storage/records/storage_ab_test.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"

namespace velmora {

void StorageSubSystem::Init() {
  std::vector<std::unique_ptr<StorageBase>> roots;
  roots.push_back(std::make_unique<StorageCommon>());
  roots.push_back(std::make_unique<StorageHome>());
  roots.push_back(std::make_unique<StorageSMHome>());
  roots.push_back(std::make_unique<StorageM3Game>());
  roots.push_back(std::make_unique<StorageABTest>());
  roots.push_back(std::make_unique<StorageScrewMatch>());
  StorageManager::Instance().Init(std::move(roots));
}

}  // namespace velmora

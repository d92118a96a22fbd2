/*
 * Wipes the preferences and the profile, then gives the fresh profile the old player id.
 */
#include "debug/debug_model.h"

#include "engine/data/preferences.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {

void DebugModel::ResetStorage(const std::string& /*key*/) {
  StorageManager& profile = StorageManager::Instance();
  // Read before the wipe, as the last step writes it back.
  const uint64_t playerId = StorageManager::GetStorage<StorageCommon>()->PlayerId();
  Preferences::DeleteAll();
  profile.Clear();
  profile.CreateProfile();
  profile.UploadProfile();
  StorageManager::GetStorage<StorageCommon>()->SetPlayerId(playerId);
}

}  // namespace velmora

#pragma once

#include <memory>

#include "proto/profile.pb.h"
#include "storage/storage_manager.h"

namespace velmora {

// The server's copy of the profile as another device left it: the profile as it stands now, one version ahead of this
// device's, for `StorageManager::ResolveProfileConfict` to take.
inline std::shared_ptr<proto::Profile> ServersCopyOfTheProfile() {
  StorageManager& profile = StorageManager::Instance();
  auto copy = std::make_shared<proto::Profile>();
  copy->set_json(profile.ToJson());
  copy->set_version(profile.LocalVersion() + 1);
  return copy;
}

}  // namespace velmora

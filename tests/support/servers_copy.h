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

// The same with one value of the profile's set to `there` on the copy alone: `set` writes it, and writes `here` back.
template <class Set, class Value>
std::shared_ptr<proto::Profile> ServersCopyOfTheProfile(const Set& set, const Value& there, const Value& here) {
  set(there);
  auto copy = ServersCopyOfTheProfile();
  set(here);
  return copy;
}

}  // namespace velmora

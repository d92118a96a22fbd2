/*
 * Shared, type-independent part of the profile's containers: turns their sync settings into change
 * flags, logs warnings and checks ranges.
 */
#include "storage/core/storage_containers.h"

#include <stdexcept>

#include "framework/core/debug_util.h"

namespace velmora {

void StorageContainer::OnStorageChanged() const {
  MarkProfileChanged((_syncForce ? kSaveNow : 0) | (_syncForceRemote ? kUploadNow : 0));
}

void StorageContainer::WarnOfDeletion() {
  DebugUtil::LogWarning(
      "You are deleting some of the contents of the storage, please double check if you really want to do this");
}

void StorageContainer::WarnOfReordering() {
  DebugUtil::LogWarning(
      "You are changing some structures of the storage, please double check if you really want to do this");
}

void StorageContainer::CheckRange(int index, int count, int size) {
  // Subtracting avoids the overflow that index + count could cause. In a list of 5, index 5 with
  // count 0 passes, as appending needs; index 4 with count 2 throws.
  if (index >= 0 && count >= 0 && count <= size - index) return;
  throw std::out_of_range(fmt::format("{} items from {} on do not lie within a saved list of {}", count, index, size));
}

}  // namespace velmora

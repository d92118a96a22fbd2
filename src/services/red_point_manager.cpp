/*
 * Looks up the flags stored under the type's number and reports a badge when at least one is set;
 * a type without an entry has none.
 */
#include "services/red_point_manager.h"

#include <algorithm>

#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {

bool RedPointManager::IsRedPoint(RedPointType type) const {
  const auto flags = StorageManager::GetStorage<StorageHome>()->RedPoint().ValueOr(static_cast<int>(type));
  return flags && std::ranges::any_of(flags->RedPointData(), [](const auto& flag) { return flag.second; });
}

}  // namespace velmora

/*
 * Gathers the player's facts and tests a list of typed conditions against a rule table. The caller
 * supplies the level and the table, so one loop serves different rule sets.
 */
#include "liveops/core/activities/open_types.h"

#include <algorithm>

#include "engine/timing/clock.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {

OpenTypeFacts OpenTypeFacts::Current(int level) {
  const auto& common = *StorageManager::GetStorage<StorageCommon>();
  // Milliseconds: 90,500 since the installation become 90 whole seconds, and a negative difference
  // becomes 0 before the cast to unsigned, which would otherwise make it huge.
  const auto installed = static_cast<int64_t>(common.InstalledAt());
  // The installation is dated by the server, and the device's clock may be behind it.
  const auto seconds = static_cast<uint64_t>(std::max<int64_t>(Clock::UnixMilliseconds() - installed, 0) / 1000);
  return {level, seconds, common.RevenueUSDCents() != 0};
}

bool CheckOpenTypes(const OpenTypeTable& table, const std::vector<int>& openType, const std::vector<int>& openTypeParam,
                    const OpenTypeFacts& facts, std::string* reasons) {
  bool allPass = true;
  for (size_t i = 0; i < openType.size(); ++i) {
    const auto rule = std::find_if(table.rules.begin(), table.rules.end(),
                                   [&](const OpenTypeRule& candidate) { return candidate.type == openType[i]; });
    // A type that the table does not list is no condition.
    if (rule == table.rules.end()) continue;
    const bool hasParameter = i < openTypeParam.size();
    bool passes;
    if (hasParameter || !rule->needsParameter) {
      passes = rule->passes(hasParameter ? openTypeParam[i] : 0, facts);
    } else {
      if (!table.missingParameterFails) continue;
      passes = false;
    }
    if (passes) continue;
    // The loop goes on after a failure so that `reasons`, which is appended to and may be null,
    // gets every failed condition.
    allPass = false;
    if (reasons) *reasons += rule->reason;
  }
  return allPass;
}

}  // namespace velmora

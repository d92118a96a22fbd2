/*
 * Works out when the device started by a given clock, and later how far that clock stood behind
 * the server's.
 */
#include "economy/items/device_start.h"

#include "engine/timing/clock.h"
#include "network/api_manager.h"

namespace velmora {

DeviceStart DeviceStartBy(uint64_t now) {
  const Uptime uptime = Clock::SinceBoot();
  return {uptime.boot, static_cast<int64_t>(now) - uptime.milliseconds};
}

int64_t BehindTheServer(const DeviceStart& start, uint64_t now) {
  const Uptime uptime = Clock::SinceBoot();
  // A start noted at 1,000 that now works out at 4,000 gives 3,000.
  if (!start.boot.empty() && start.boot == uptime.boot)
    return static_cast<int64_t>(now) - uptime.milliseconds - start.at;
  return APIManager::Instance().GetServerTimeOffset();
}

}  // namespace velmora

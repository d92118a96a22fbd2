#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/ordered_map.h"
#include "framework/core/singleton.h"

namespace velmora {

namespace proto {
class SGetSegmentationConfig;
}

// Asks the server for configuration modules, and notes in the profile which group the player is in for each.
class UserGroupConfigManager : public Singleton<UserGroupConfigManager> {
 public:
  // The reply is null on failure. The callback runs before the profile gets the new groups.
  using OnResult = Action<bool, const proto::SGetSegmentationConfig*>;

  // The server chooses the groups, and the player's campaign type is noted too.
  void Request(const std::vector<std::string>& configNames, OnResult callback, bool onlyGroupConfig = false);
  // For the given group of each module. With none, nothing is sent and the callback is not called.
  void Request(const OrderedMap<std::string, uint32_t>& configs, OnResult callback, bool onlyGroupConfig = false);
};

}  // namespace velmora

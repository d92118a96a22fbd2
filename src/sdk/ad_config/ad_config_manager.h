#pragma once

#include "liveops/core/config_hub/config_module.h"
#include "sdk/ad_config/ad_rows.h"

namespace velmora {

// The config module for ads and offers. Its group is also the player's ad user group. Most of the game reads it
// through AdConfigHandle.
struct AdConfigManager : ConfigModule<AdConfigManager> {
  AdConfigManager();
};

}  // namespace velmora

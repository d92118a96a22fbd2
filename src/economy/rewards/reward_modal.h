#pragma once

#include <string_view>

#include "economy/wallet/res_data.h"
#include "framework/core/manager.h"

namespace velmora {

// Reads what the chests of the tile levels hold. An unknown chest holds nothing.
class RewardModal : public Manager<RewardModal> {
 public:
  // "101,50#201,2". Throws std::invalid_argument for a malformed entry.
  static ResList ParseReward(std::string_view strReward);
  static ResList GetLevelChestReward(int chestID);
  // Its tiles, then its themes, then its keys.
  static ResList GetStageChestReward(int chestID);
};

}  // namespace velmora

#pragma once

#include <cstdint>

#include "economy/items/item_config.h"
#include "framework/core/manager.h"

namespace velmora {

// Gives a profile its first items, and while the player is logged in refills those that come back with time.
class ItemAutoClaimModel : public Manager<ItemAutoClaimModel> {
 public:
  void InitCfg();
  // Once for each profile.
  void ClaimInitItem();
  // Milliseconds to the next refill, at most 0 when it is due; -1 when none is being waited for.
  int64_t GetNextClaimCD(int id) const;
  // Whether a refill of the item is being waited for, which GetNextClaimCD's -1 cannot tell from a refill overdue.
  bool IsWaiting(int id) const;

 private:
  void OnEnable() override { ClaimWhatIsDue(); }
  void Update() override;
  void ClaimWhatIsDue();
  void Refill(const ItemConfig& config, uint64_t now, bool nowKnown);

  Rows<ItemConfig> _refilled;
  float _lastPassTime = 0;
};

}  // namespace velmora

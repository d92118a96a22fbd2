/*
 * Turns the player's revenue in cents into a tier by a table of lower bounds.
 */
#include "services/payment_cap.h"

#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora::CommonUtils {

int GetPaymentCap() {
  constexpr struct {
    uint64_t fromCents;
    int cap;
  } kTiers[] = {{4999, 20}, {499, 10}, {199, 5}};

  const auto* common = StorageManager::FindStorage<StorageCommon>();
  // The highest bound comes first: 500 cents misses 4999, meets 499 and gives 10.
  for (const auto& [fromCents, cap] : kTiers) {
    if (common && common->RevenueUSDCents() >= fromCents) return cap;
  }
  return 0;
}

}  // namespace velmora::CommonUtils

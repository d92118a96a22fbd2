#pragma once

#include <string>

#include "proto/bi.enums.h"

namespace velmora {
struct StoreProduct;
struct UnfulfilledPayment;
}  // namespace velmora

// What the profile, the analytics and the outside services are told of a purchase.
namespace velmora::IapReports {

struct Detail {
  std::string productId = {};
  std::string paymentId = {};
  std::string transactionId = {};
  std::string data = {};
};

void Step(IapStep step, const Detail& detail);
// A payment without a readable price counts, with no cents.
void BookRevenue(const UnfulfilledPayment& payment);
void TrackPurchase(const UnfulfilledPayment& payment, const StoreProduct& product);

}  // namespace velmora::IapReports

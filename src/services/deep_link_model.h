#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/ordered_map.h"
#include "engine/data/fields.h"
#include "framework/core/singleton.h"
#include "network/kept_claims.h"

namespace velmora {

namespace proto {
class SClaimCoupon;
}
enum class ErrorCode;
struct DeepLinkEvent;

struct CouponData {
  // The coupon's id, as its link gave it; empty in those kept before it was.
  std::string id;
  std::string title;
  std::string desc;
  // Amounts by resource id.
  OrderedMap<int, int> Items;

  FIELDS(CouponData, id, title, desc, Items);
};

// Takes a coupon from a deep link to the player. The link's query stays in the preferences until the server has
// answered, the claim until its answer is kept, and the claimed coupon until it has been given, so that closing the
// game at any point, or an answer lost on the way, loses nothing.
class DeepLinkModel : public Singleton<DeepLinkModel> {
 public:
  static constexpr char kQueryKey[] = "DeepLinkRawQueryString";
  static constexpr char kRefusalKey[] = "DeepLinkCouponRefusal";

  // For every deep link.
  void OnWorking(const DeepLinkEvent& event);
  // Does nothing without a login. Sends again a claim whose answer was lost, then claims the waiting coupon.
  void TryClaimCoupon();
  // Grants the oldest claimed coupon through the reward window. False when there is none.
  bool GiveCoupon(Action<> onClosed = nullptr);
  // Claimed but not yet given, the oldest first.
  std::vector<CouponData> CouponList() const;
  // The text key of what the player is to be told of the last coupon that the server refused for good, once; empty
  // when there is none. It is kept until asked for, also across a restart.
  std::string TakeRefusal();

 private:
  void Claim(const KeptClaim& claim);
  void OnClaimed(const KeptClaim& claim, const proto::SClaimCoupon& reply);
  void OnRefused(const KeptClaim& claim, ErrorCode code);
  void Forget(const std::string& id);

  std::string _couponId;
  // The coupons that the server is being asked for.
  std::set<std::string, std::less<>> _claiming;
};

}  // namespace velmora

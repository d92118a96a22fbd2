#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/ordered_map.h"
#include "engine/data/fields.h"
#include "framework/core/singleton.h"

namespace velmora {

namespace proto {
class SClaimCoupon;
}
enum class ErrorCode;
struct DeepLinkEvent;

struct CouponData {
  std::string title;
  std::string desc;
  // Amounts by resource id.
  OrderedMap<int, int> Items;

  FIELDS(CouponData, title, desc, Items);
};

// Takes a coupon from a deep link to the player. The link's query stays in the preferences until the server has
// answered, and the claimed coupon until it has been given, so that closing the game at any point loses nothing.
class DeepLinkModel : public Singleton<DeepLinkModel> {
 public:
  static constexpr char kQueryKey[] = "DeepLinkRawQueryString";
  static constexpr char kRefusalKey[] = "DeepLinkCouponRefusal";

  // For every deep link.
  void OnWorking(const DeepLinkEvent& event);
  // Does nothing without a waiting coupon or a login.
  void TryClaimCoupon();
  // Grants the oldest claimed coupon through the reward window. False when there is none.
  bool GiveCoupon(Action<> onClosed = nullptr);
  // Claimed but not yet given, the oldest first.
  std::vector<CouponData> CouponList() const;
  // The text key of what the player is to be told of the last coupon that the server refused for good, once; empty
  // when there is none. It is kept until asked for, also across a restart.
  std::string TakeRefusal();

 private:
  void OnClaimed(const std::string& id, const proto::SClaimCoupon& reply);
  void OnRefused(const std::string& id, ErrorCode code);
  void Forget(const std::string& id);

  std::string _couponId;
  // The id that the server is being asked for.
  std::string _claiming;
};

}  // namespace velmora

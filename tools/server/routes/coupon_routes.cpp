#include "proto/coupon.pb.h"
#include "server/routes/routes.h"

namespace velmora::server {
namespace {

// coupons.json holds each Coupon under its id. One with no "expire" never does. A claim sent again is answered as it
// was, also once the coupon has expired or gone.
ErrorCode Claim(Call& call, const proto::CClaimCoupon& request, proto::SClaimCoupon& reply) {
  if (AnswerAgain(call, "coupon", request.coupon_id(), reply)) return ErrorCode::Success;
  const Json json = call.answers.File("coupons")[request.coupon_id()];
  if (json.IsNull()) return ErrorCode::CouponNotExistsError;

  proto::Coupon coupon;
  ReadMessage(json, coupon);
  coupon.set_coupon_id(request.coupon_id());
  if (coupon.expire() != 0 && coupon.expire() <= static_cast<uint64_t>(call.now)) return ErrorCode::CouponExpireError;

  const auto firstClaim = call.database.First("INSERT OR IGNORE INTO claimed_coupons VALUES (?, ?) RETURNING 1",
                                              {call.playerId, request.coupon_id()});
  if (!firstClaim) return ErrorCode::CouponAlreadyClaimedError;
  *reply.mutable_coupon() = coupon;
  KeepAnswer(call, "coupon", request.coupon_id(), reply);
  return ErrorCode::Success;
}

}  // namespace

void AddCouponRoutes(Router& router, Database& database) {
  database.Run("CREATE TABLE IF NOT EXISTS claimed_coupons (player, coupon, PRIMARY KEY (player, coupon))");
  router.Add(Claim);
}

}  // namespace velmora::server

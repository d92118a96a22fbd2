#include "services/deep_link_model.h"

#include <algorithm>
#include <utility>

#include "engine/core/numbers.h"
#include "engine/data/preferences.h"
#include "framework/core/debug_util.h"
#include "framework/events/sdk_events.h"
#include "framework/services/ports.h"
#include "framework/utils/utils.h"
#include "network/api_manager.h"
#include "network/kept_claims.h"
#include "proto/coupon.pb.h"
#include "ui/dialogs/cannot_save.h"

namespace velmora {
namespace {

constexpr char kCouponIdName[] = "couponId";
constexpr char kClaimedKey[] = "ClaimedCoupons";
constexpr char kClaimKind[] = "coupon";

std::string StoredCouponId() {
  return CommonUtils::ParseQueryString(Preferences::GetString(DeepLinkModel::kQueryKey)).Get(kCouponIdName);
}

void StoreClaimed(const std::vector<CouponData>& coupons) {
  if (coupons.empty()) return Preferences::DeleteKey(kClaimedKey);
  CommonUtils::SaveToLocal(kClaimedKey, ToJsonText(coupons));
}

CouponData ReadCoupon(std::string id, const proto::Coupon& coupon) {
  CouponData data{std::move(id), coupon.title(), coupon.message(), {}};
  for (const proto::Coupon::Reward& reward : coupon.rewards()) {
    const std::optional<int> resourceId = Numbers::TryParseInt(reward.reward_type());
    if (resourceId && std::in_range<int>(reward.reward_value())) {
      data.Items[*resourceId] = static_cast<int>(reward.reward_value());
    } else {
      DebugUtil::LogError("Skipping the malformed coupon reward {0}: {1}", reward.reward_type(), reward.reward_value());
    }
  }
  return data;
}

}  // namespace

void DeepLinkModel::OnWorking(const DeepLinkEvent& event) {
  const std::string id = event.route == "coupon" ? event.rawData.Get(kCouponIdName) : "";
  if (id.empty()) {
    if (StoredCouponId().empty()) Preferences::DeleteKey(kQueryKey);
    return;
  }
  _couponId = id;
  Preferences::SetString(kQueryKey, fmt::format("route=coupon&{}={}", kCouponIdName, id));
  TryClaimCoupon();
}

void DeepLinkModel::TryClaimCoupon() {
  if (_couponId.empty()) _couponId = StoredCouponId();
  if (!APIManager::Instance().HasLogin()) return;
  // A claim whose answer was lost first: the link that it came from may have been replaced by another since.
  for (const KeptClaim& claim : KeptClaims::ToSend(kClaimKind)) Claim(claim);
  if (_couponId.empty()) return;
  // The link of a coupon claimed and not yet given, followed again: the server would answer that it has been claimed,
  // and the player be told so before it is given.
  const std::vector<CouponData> claimed = CouponList();
  if (std::ranges::find(claimed, _couponId, &CouponData::id) != claimed.end()) return Forget(_couponId);
  const std::optional<KeptClaim> claim = KeptClaims::Keep(kClaimKind, _couponId);
  if (claim) return Claim(*claim);
  // The link stays, to be claimed once the game can keep what it brings; the player hears why nothing came.
  if (Preferences::SavesAreFailing()) UIPopupCannotSaveController::Tell();
}

void DeepLinkModel::Claim(const KeptClaim& claim) {
  if (!_claiming.insert(claim.target).second) return;
  proto::CClaimCoupon request;
  request.set_coupon_id(claim.target);
  APIManager::Instance().SendClaim<proto::SClaimCoupon>(
      request, claim.id, [this, claim](const proto::SClaimCoupon& reply) { OnClaimed(claim, reply); },
      [this, claim](ErrorCode code, const std::string&, const proto::SClaimCoupon*) { OnRefused(claim, code); });
}

// The coupon is given on the way home; until then it is kept with those claimed before it.
bool DeepLinkModel::GiveCoupon(Action<> onClosed) {
  std::vector<CouponData> coupons = CouponList();
  if (coupons.empty() || !couponRewards->Grant(coupons.front(), std::move(onClosed))) return false;
  coupons.erase(coupons.begin());
  StoreClaimed(coupons);
  // The wallet with the coupon's items and the list without it, in one write.
  KeptClaims::SaveWithProfile();
  return true;
}

std::vector<CouponData> DeepLinkModel::CouponList() const {
  const std::optional<Json> stored = Json::TryParse(CommonUtils::ReadFromLocal(kClaimedKey));
  return stored ? FromJson<std::vector<CouponData>>(*stored) : std::vector<CouponData>();
}

void DeepLinkModel::OnClaimed(const KeptClaim& claim, const proto::SClaimCoupon& reply) {
  _claiming.erase(claim.target);
  // An answer that holds no coupon, as one spoilt on the way, tells nothing of this claim: it is kept and sent again,
  // for the server to answer as it did.
  if (!reply.has_coupon()) return;
  CouponData coupon = ReadCoupon(claim.target, reply.coupon());
  if (!coupon.Items.empty()) {
    StoreClaimed(CommonUtils::ArrayAdd(CouponList(), std::move(coupon)));
    Forget(claim.target);
  }
  KeptClaims::Settle(claim);
}

void DeepLinkModel::OnRefused(const KeptClaim& claim, ErrorCode code) {
  _claiming.erase(claim.target);
  const bool final = code == ErrorCode::CouponNotExistsError || code == ErrorCode::CouponAlreadyClaimedError ||
                     code == ErrorCode::CouponExpireError;
  if (final) {
    Forget(claim.target);
    KeptClaims::Settle(claim);
  }
  // A link that gives nothing is answered, or the player is left waiting for a gift.
  if (final || code == ErrorCode::CouponNoMoreError) {
    Preferences::SetString(kRefusalKey,
                           code == ErrorCode::CouponAlreadyClaimedError ? "UI_coupon_used" : "UI_coupon_invalid");
  }
}

std::string DeepLinkModel::TakeRefusal() {
  std::string key = Preferences::GetString(kRefusalKey);
  Preferences::DeleteKey(kRefusalKey);
  return key;
}

// Another link may have come while the server was being asked.
void DeepLinkModel::Forget(const std::string& id) {
  if (_couponId == id) _couponId.clear();
  if (StoredCouponId() == id) Preferences::DeleteKey(kQueryKey);
}

}  // namespace velmora

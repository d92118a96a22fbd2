#include "economy/register.h"

#include "economy/energy/energy_model.h"
#include "economy/fx/ui_currency_exchange.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/rewards/red_point_center.h"
#include "economy/rewards/reward_item.h"
#include "framework/services/deep_link_model.h"
#include "framework/services/ports.h"
#include "network/analytics/ports.h"

namespace velmora {
namespace {

struct EnergyForAnalytics : BiEnergyPort {
  bool IsEnergyUnlimited() const override { return EnergyModel::Instance().IsEnergyUnlimited(); }
};

struct CouponRewards : CouponRewardsPort {
  bool Grant(const CouponData& coupon, Action<> onClosed) override {
    const ResList rewards = ResData::FromColumns(coupon.Items.Keys(), coupon.Items.Values());
    const auto window =
        CommonGetRewardController::ShowAndUpdateUserData(rewards, ItemChangeReason::MailSystem, std::move(onClosed));
    if (window && !coupon.title.empty()) window->SetTitle(coupon.title);
    return window != nullptr;
  }
};

}  // namespace

void RegisterEconomy() {
  RegisterComponents<CommonGetRewardController, RewardItem, UIBoxRewardItem, RedPointController, UICurrencyExchange>();
  biEnergy.Emplace<EnergyForAnalytics>();
  couponRewards.Emplace<CouponRewards>();
}

}  // namespace velmora

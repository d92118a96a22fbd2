/*
 * Registers the economy's reward windows and components, and fills three ports with small adapters
 * over the economy's own singletons. Code that knows only a port can thus show the item bar, ask
 * whether energy is unlimited or grant a coupon. The adapters keep no state, so each call goes
 * straight to the shared model or window. RegisterEconomy has to run before anything relies on
 * those ports.
 */
#include "economy/register.h"

#include "economy/energy/energy_model.h"
#include "economy/fx/res_bar.h"
#include "economy/rewards/chest_windows.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/rewards/red_point_center.h"
#include "economy/rewards/reward_item.h"
#include "economy/rewards/reward_preview_controller.h"
#include "framework/services/ports.h"
#include "network/analytics/ports.h"
#include "services/deep_link_model.h"
#include "ui/triplematch/ui_window_for_rc_only.h"

namespace velmora {
namespace {

struct EnergyForAnalytics : BiEnergyPort {
  bool IsEnergyUnlimited() const override { return EnergyModel::Instance().IsEnergyUnlimited(); }
};

struct ItemBarRequests : ItemBarPort {
  void Show(UIWindowForRcOnly& window, const ItemBarRequest& request) override {
    ResBarFunc::Instance().Show(&window, request);
  }
  void Hide(UIWindowForRcOnly& window) override { ResBarFunc::Instance().Hide(&window); }
  // Unlike Hide, this follows up with a Refresh of the bar in the same call.
  void HideNow(UIWindowForRcOnly& window) override {
    ResBarFunc::Instance().Hide(&window);
    ResBarFunc::Instance().Refresh();
  }
  bool Shows() const override { return ResBarFunc::Instance().Shows(); }
};

struct CouponRewards : CouponRewardsPort {
  // True means that the reward window opened, which is also the moment the wallet is credited;
  // `onClosed` waits for the claim.
  bool Grant(const CouponData& coupon, Action<> onClosed) override {
    const ResList rewards = ResData::FromColumns(coupon.Items.Keys(), coupon.Items.Values());
    const auto window =
        CommonGetRewardController::ShowAndUpdateUserData(rewards, ItemChangeReason::MailSystem, std::move(onClosed));
    // An empty coupon title leaves the window's own title standing.
    if (window && !coupon.title.empty()) window->SetTitle(coupon.title);
    return window != nullptr;
  }
};

}  // namespace

void RegisterEconomy() {
  RegisterComponents<CommonGetRewardController, CommonGetRewardBoxController, UIGameGetRewardController>();
  RegisterComponents<RewardPreviewController>();
  RegisterComponents<RewardItem, UIBoxRewardItem, RedPointController>();
  itemBar.Emplace<ItemBarRequests>();
  biEnergy.Emplace<EnergyForAnalytics>();
  couponRewards.Emplace<CouponRewards>();
}

}  // namespace velmora

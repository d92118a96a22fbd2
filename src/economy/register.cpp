#include "economy/register.h"

#include "economy/fx/ui_currency_exchange.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/rewards/red_point_center.h"
#include "economy/rewards/reward_item.h"

namespace velmora {

void RegisterEconomy() {
  RegisterComponents<CommonGetRewardController, RewardItem, UIBoxRewardItem, RedPointController, UICurrencyExchange>();
}

}  // namespace velmora

/*
 * Makes six wallet and energy changes with the systems launched by hand, then reads the queued
 * events back as signed amount and resulting count.
 */
#include "analytics/analytics_test.h"
#include "configs/global_config_manager.h"
#include "economy/energy/energy_model.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "game/tile/progress/level_group_system.h"
#include "proto/velmora_bi.pb.h"

namespace velmora {
namespace {

using Reporting = AnalyticsTest;

TEST_F(Reporting, EachChangeGoesOutOnceWithItsAmountAndWhatIsLeft) {
  GlobalConfigManager::Instance().InitTableConfigs();
  ItemModel::Instance().InitCfg();
  LaunchSubSystem<UserData>();
  LaunchSubSystem<LevelGroupSystem>();
  UserData& wallet = UserData::Instance();
  const ItemChangeReasonArgs reason{ItemChangeReason::LevelWin};

  wallet.AddRes(ResourceId::Coin, 300, {});
  wallet.CosumeRes(ResourceId::Coin, 500, reason);
  wallet.AddRes(ResourceId::Energy, 3, reason);
  EnergyModel::Instance().CostEnergy(1, reason);
  wallet.AddRes(ResourceId::TMTicket, 99, reason);
  wallet.AddRes(ResourceId::TMTicket, 1, reason);

  std::vector<std::string> changes;
  for (const auto& event : Queued<proto::BiEventVelmora>())
    changes.push_back(fmt::format("{:+} = {}", event.item_change().amount(), event.item_change().current()));
  // Amounts are what really changed: spending 500 of 300 coins reports -300, and 99 tickets report
  // +5 at the cap of 5. The first coins, given without a reason, and the last ticket, which no
  // longer fits, leave no event.
  EXPECT_EQ(changes, (std::vector<std::string>{"-300 = 0", "+3 = 3", "-1 = 2", "+5 = 5"}));
}

}  // namespace
}  // namespace velmora

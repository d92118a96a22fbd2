/*
 * Checks the built-in sheets of the balloon and seabed ladder modules against what a climb needs.
 * Both go through the same loop: InitConfig without server data puts the fallback in place, the
 * mapping is checked, then each activity row is matched with the reward rows that its groups name.
 * The modules are shared instances, so InitConfig has to come before the reads, or they would see
 * whatever was loaded earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "liveops/streak/streak_config.h"
#include "support/live_test.h"

namespace velmora {
namespace {

using StreakContentTest = LiveTest;

// Every ladder that a group may get pays every box it shows, with art for each.
TEST_F(StreakContentTest, TheShippedLaddersServeTheirGroupsWholeUntilTheServerSpeaks) {
  for (ConfigManagerBase* module : std::initializer_list<ConfigManagerBase*>{&StreakBallonConfigManager::Instance(),
                                                                             &StreakSeabedConfigManager::Instance()}) {
    SCOPED_TRACE(module->Guid());
    module->InitConfig(std::nullopt, {});
    EXPECT_FALSE(module->IsRemote());
    const auto mappings = module->GetConfig<StreakLadder::Mapping>();
    ASSERT_EQ(mappings.size(), 1u) << "the default group's only";
    EXPECT_EQ(mappings[0]->UserGroup, 100);
    EXPECT_TRUE(module->HasGroup(200));
    EXPECT_FALSE(module->HasGroup(300));

    const auto configs = module->GetConfig<StreakLadder::ActivityConfig>();
    const auto rewards = module->GetConfig<StreakLadder::RewardsBallon>();
    ASSERT_FALSE(configs.empty());
    for (const auto& config : configs) {
      EXPECT_EQ(config->ChestArtId.size(), config->ChestId.size()) << config->Id;
      EXPECT_EQ(config->ChestId.back(), config->LaayerData) << "the top layer pays the last box";
      EXPECT_TRUE(std::ranges::is_sorted(config->ChestId)) << config->Id;
      EXPECT_FALSE(config->OpenTypePreview.empty()) << config->Id;
      for (int group : config->RewardsId) {
        // A row counts as paying when it lists rewards and has one amount for each. A config with
        // three boxes thus needs at least three such rows in each of its groups.
        const auto paid = std::ranges::count_if(rewards, [&](const auto& row) {
          return row->RewardGroupId == group && !row->RewardIds.empty() && row->RewardIds.size() == row->Nums.size();
        });
        EXPECT_GE(paid, static_cast<long>(config->ChestId.size())) << config->Id << " group " << group;
      }
    }
  }
}

}  // namespace
}  // namespace velmora

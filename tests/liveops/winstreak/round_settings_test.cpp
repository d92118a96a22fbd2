/*
 * Checks that the built-in sheets of three contests, win streak, golf duel and airship race, turn
 * into the settings their rules run on. Each module takes the same path: InitConfig without server
 * data, a look at the mapping, then rows collected and handed to the module's SettingsOf. The
 * expected numbers are those of the built-in sheets, so a change to that data has to be matched
 * here.
 */
#include <gtest/gtest.h>

#include "liveops/airshiprace/airship_config.h"
#include "liveops/golfvs/golf_config.h"
#include "liveops/winstreak/win_streak_config.h"
#include "support/live_test.h"

namespace velmora {
namespace {

class RoundSettingsTest : public LiveTest {};

// Without the server's data each module keeps its fallback's group-100 mapping row and every other sheet whole.
TEST_F(RoundSettingsTest, TheFallbacksKeepTheDefaultGroupAndGiveTheRulesTheirSettings) {
  auto& winStreak = WinStreakConfigManager::Instance();
  winStreak.InitConfig(std::nullopt, {});
  EXPECT_FALSE(winStreak.IsRemote());
  const auto mappings = winStreak.GetConfig<WinStreak::Mapping>();
  ASSERT_EQ(mappings.size(), 1u);
  EXPECT_EQ(mappings.front()->UserGroup, 100);
  EXPECT_EQ(winStreak.GetConfig<WinStreak::Base>().size(), 2u);
  std::vector<WinStreak::OutRate> outRates;
  // GetConfig gives pointers to rows while SettingsOf takes a vector of the rows themselves, so
  // each one is copied out. The golf and airship parts do the same.
  for (const auto& row : winStreak.GetConfig<WinStreak::OutRate>()) outRates.push_back(*row);
  const WinStreakSettings settings =
      WinStreak::SettingsOf(*winStreak.GetConfig<WinStreak::Base>().front(), outRates, 1800);
  EXPECT_EQ(settings.rewardCount, 10'000);
  // Index 2 is the last of the control counts, so this also shows that the list arrives with at
  // least three entries.
  EXPECT_EQ(settings.hardControlCount[2], 12);
  EXPECT_EQ(settings.outRates.size(), 3u);
  EXPECT_GE(winStreak.GetConfig<WinStreak::RobotAvatar>().size(), 26u);

  auto& golf = GolfVSConfigManager::Instance();
  golf.InitConfig(std::nullopt, {});
  ASSERT_EQ(golf.GetConfig<GolfVs::Mapping>().size(), 1u);
  std::vector<GolfVs::PlayerName> names;
  for (const auto& row : golf.GetConfig<GolfVs::PlayerName>()) names.push_back(*row);
  std::vector<GolfVs::RewardsGolfVS> rewards;
  for (const auto& row : golf.GetConfig<GolfVs::RewardsGolfVS>()) rewards.push_back(*row);
  const DuelSettings duel = GolfVs::SettingsOf(*golf.GetConfig<GolfVs::ActivityConfig>().front(), names, rewards);
  EXPECT_EQ(duel.vsTime, 3600);
  EXPECT_EQ(duel.rewards.size(), 2u);
  EXPECT_EQ(duel.names.size(), 20u);

  auto& airship = AirshipRaceConfigManager::Instance();
  airship.InitConfig(std::nullopt, {});
  ASSERT_EQ(airship.GetConfig<AirshipRace::Mapping>().size(), 1u);
  std::vector<AirshipRace::PlayerName> riders;
  for (const auto& row : airship.GetConfig<AirshipRace::PlayerName>()) riders.push_back(*row);
  std::vector<AirshipRace::RobotRace> robots;
  for (const auto& row : airship.GetConfig<AirshipRace::RobotRace>()) robots.push_back(*row);
  // Held in a local because SettingsOf takes a raw pointer here, not a reference as in the other
  // two modules, and the row has to stay alive during the call.
  const auto first = airship.GetConfig<AirshipRace::ActivityConfig>().front();
  const AirshipRaceSettings race = AirshipRace::SettingsOf(first.get(), riders, robots, {});
  EXPECT_EQ(race.playChance, 3);
  EXPECT_EQ(race.rankTime, 300);
  EXPECT_EQ(race.robots.size(), 4u);
}

}  // namespace
}  // namespace velmora

#include <gtest/gtest.h>

#include "drive/driver.h"
#include "drive/streaks.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/streak/streak_activity.h"
#include "network/api_manager.h"
#include "storage/storage_manager.h"
#include "support/storage_test.h"

namespace velmora {
namespace {

constexpr int64_t kDay = 86'400'000;

// The list comes every few minutes, and each runs every activity's step. One outside its window once chose its row
// again by way of none, which counted as a change: every list saved and uploaded the profile for nothing.
TEST(ActivityLists, AListWithNothingNewChangesNothingInTheProfile) {
  Driver game;
  game.EnterLobby();
  OpenStreakLadder(game, kBalloonLadder);
  OpenStreakLadder(game, kSeabedLadder);
  OpenBaskets(game);
  OpenLevelRush(game);
  // Long after every window.
  APIManager::Instance().SaveServerTime(APIManager::Instance().GetServerTime() + 400 * kDay);
  ActivityManager& registry = ActivityManager::Instance();
  registry.UpdateActivityState();
  EXPECT_TRUE(ChangesNothingInTheProfile([&] { registry.UpdateActivityState(); }));
}

}  // namespace
}  // namespace velmora

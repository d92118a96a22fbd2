#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "drive/driver.h"
#include "modes/screw/core/configs/ab_test_manager_screw.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/framework/game_global.h"
#include "network/player/ab_test_manager.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora::ScrewScripts {
namespace {

TEST(ScrewHub, StartsWithTheAppTicksEveryFrameAndStopsItsTimersAtTheEnd) {
  // Before the app's start-up there is no timer, and a tick does nothing. A test before this one in the same process
  // may have started the app, so that is seen in a new process of its own.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool none = GameGlobal::Timer() == nullptr;
        GameGlobal::Update();
        std::_Exit(none ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
  Framework::TimerTaskPtr task;
  int ticks = 0;
  {
    Driver game;
    game.EnterLobby();
    ASSERT_NE(GameGlobal::Timer(), nullptr);
    ASSERT_NE(GameGlobal::ConfigMgr(), nullptr);
    ASSERT_NE(GameGlobal::PopupMgr(), nullptr);
    task = GameGlobal::Timer()->Register(0, true, Framework::TimerTask::kEndless, false, {}, [&](float) { ++ticks; });
    game.Step(10);
    EXPECT_EQ(ticks, 10);
    // The local server's first player is in group A of both tests, and is told so.
    EXPECT_FALSE(ABTest::ABTestManager::Instance().GetConfig("ScrewWhirlo_TestAB_Level").empty());
    EXPECT_EQ(ABTestManager_Screw::LevelGroup(), 0);
    EXPECT_EQ(ABTestManager_Screw::LevelGroupRewardVideo(), 0);
  }
  EXPECT_TRUE(task->IsComplete()) << "disposed when the app let go of its subsystems";
  EXPECT_EQ(GameGlobal::Timer()->RunningCount(), 0u);
}

TEST(ScrewHub, ANewScrewProfileGetsItsLivesCoinsAndKeysAndARestartKeepsWhatWasSpent) {
  UseOwnDataFolder();
  const auto playAndQuit = [] {
    {
      Driver game;
      game.EnterLobby();
      EnergyModel& lives = EnergyModel::Instance();
      EXPECT_EQ(lives.EnergyNumber(), 5);
      EXPECT_EQ(StorageManager::GetStorage<StorageSMHome>()->Key(), 3);
      EXPECT_TRUE(lives.CostEnergy(2, {ItemChangeReason::SmitemChangeReasonPlayLevelStart}));
      game.Step(2);
    }
    std::_Exit(testing::Test::HasFailure());
  };
  ASSERT_EXIT(playAndQuit(), testing::ExitedWithCode(0), "");
  Driver game;
  game.EnterLobby();
  EXPECT_EQ(EnergyModel::Instance().EnergyNumber(), 3);
}

}  // namespace
}  // namespace velmora::ScrewScripts

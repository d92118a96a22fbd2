#include <gtest/gtest.h>

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "drive/asmr_play.h"
#include "economy/wallet/user_data.h"
#include "modes/asmr/model/asmr_model.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

using namespace ASMR;

class AsmrPlay : public EngineTest {
 protected:
  AsmrPlay() { game.EnterLobby(); }

  Driver game;
};

TEST_F(AsmrPlay, TheFirstLevelIsPlayedByTapsToItsRewardAndTheWayHome) {
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  const AsmrReplay replay = PlayAsmrLevel(game, 1);
  ASSERT_TRUE(replay.finished) << replay.failure;
  std::vector<std::string> kinds = replay.gestures;
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::string>{"tap", "drag", "rub", "video"}));
  const LevelInfoPtr record = Model::Instance().FindLevelStorage(1);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->IsFinished());
  EXPECT_EQ(record->MaxComplete(), 100);

  game.Tap("UIGameSuccess/BtQuit");
  game.WaitUntil("the lobby", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::BackHome; });
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins + 50);
  EXPECT_EQ(record->GetRewardId().Count(), 1);
  EXPECT_EQ(record->PassTime(), 1);
  EXPECT_FALSE(Model::Instance().RunningLevel());
}

}  // namespace
}  // namespace velmora

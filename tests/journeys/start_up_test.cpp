#include <gtest/gtest.h>
#include <unistd.h>

#include "app/scenes/scene_fsm.h"
#include "app/systems/sdk_manager_pack.h"
#include "assets/version/version_manager.h"
#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "platform/device.h"
#include "proto/remote_config.pb.h"
#include "server/local_server.h"
#include "support/engine_test.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr int kSpentCoins = 120;

StatusType Scene() { return SceneFsm::Instance().GetCurrSceneType(); }
int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
int StartingCoins() { return GlobalConfigManager::Instance().GetNumValue("InitCoin"); }

void Reach(Driver& game, StatusType scene) {
  game.WaitUntil(EnumName(scene), [scene] { return Scene() == scene; }, 60);
}

// An earlier run of the game on this data folder, in a process of its own.
void PlayBefore(const DriveOptions& options = {}) {
  const auto play = [&] {
    Driver game(options);
    game.EnterLobby();
    UserData::Instance().CosumeRes(ResourceId::Coin, kSpentCoins, {});
  };
  ASSERT_EXIT((play(), _exit(EngineErrors::Count())), testing::ExitedWithCode(0), "");
}

struct Network {
  const char* name;
  DriveOptions options;

  friend void PrintTo(const Network& network, std::ostream* out) { *out << network.name; }
};

class StartUpWith : public EngineTest, public testing::WithParamInterface<Network> {};

TEST_P(StartUpWith, ACleanStartReachesTheLobbyWithTheStartingGoods) {
  std::string log;
  const Log::Listener listener([&](LogLevel, std::string_view line) { log += line; });
  Driver game(GetParam().options);
  game.EnterLobby();

  EXPECT_GT(Coins(), 0);
  EXPECT_EQ(Coins(), StartingCoins());
  EXPECT_TRUE(EnergyModel::Instance().IsEnergyFull());
  for (const auto& boost : GlobalConfigManager::Instance().GetTableBoosts())
    EXPECT_EQ(UserData::Instance().GetRes(ResourceId{boost->id}), boost->initAmount) << boost->id;
  EXPECT_FALSE(game.Sees("UILogin") || game.Sees("UILoading"));
  EXPECT_TRUE(UIRoot::Instance().EnableEventSystem());

  ASSERT_EQ(SDKManagerPack::Instance().AdvertisingId, game.Phone().info.advertisingId);
  EXPECT_EQ(log.find(game.Phone().info.advertisingId), log.npos);
}

TEST_P(StartUpWith, ARestartGrantsNothingAgain) {
  PlayBefore(GetParam().options);
  Driver game(GetParam().options);
  game.EnterLobby();
  EXPECT_EQ(Coins(), StartingCoins() - kSpentCoins);
}

INSTANTIATE_TEST_SUITE_P(, StartUpWith,
                         testing::Values(Network{"TheServer", {}}, Network{"NoServer", {.server = false}},
                                         Network{"NoNetwork", {.offline = true}}),
                         [](const auto& info) { return info.param.name; });

using StartUp = EngineTest;

TEST_F(StartUp, AReturnToTheLoginWindowLoadsAgainAndGivesInputBack) {
  Driver game;
  game.EnterLobby();
  SceneFsm::Instance().BackHome({false});
  Reach(game, StatusType::BackHome);
  ASSERT_FALSE(UIRoot::Instance().EnableEventSystem());

  SceneFsm::Instance().BackToLogin();
  game.WaitFor("UILogin");
  EXPECT_TRUE(UIRoot::Instance().EnableEventSystem());
  Reach(game, StatusType::Home);
  EXPECT_TRUE(SceneFsm::Instance().ClientInited);
  EXPECT_EQ(Coins(), StartingCoins());
}

}  // namespace
}  // namespace velmora

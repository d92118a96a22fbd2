#include <gtest/gtest.h>

#include "drive/driver.h"
#include "economy/energy/energy_model.h"
#include "economy/energy/ui_buy_energy_controller.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/wallet/user_data.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

// With the server, and without.
class EconomyJourney : public testing::TestWithParam<bool> {
 protected:
  EconomyJourney() { game.EnterLobby(); }

  Driver game{{.server = GetParam()}};
};

TEST_P(EconomyJourney, WithNoLivesTheWindowCountsDownAndSellsARefill) {
  EnergyModel& lives = EnergyModel::Instance();
  ASSERT_TRUE(lives.CostEnergy(lives.EnergyNumber(), {}));
  int closed = 0;
  UIBuyEnergyController::Open([&] { ++closed; });
  game.Wait(15);
  EXPECT_EQ(game.TextOf("UIBuyEnergy/CloseText"), "0");
  EXPECT_TRUE(game.TextOf("UIBuyEnergy/TextTime").starts_with("29:4")) << game.TextOf("UIBuyEnergy/TextTime");

  game.Skip(1800);
  game.Wait(1.5);
  EXPECT_EQ(game.TextOf("UIBuyEnergy/CloseText"), "1");

  const int left = Coins() - std::stoi(game.TextOf("UIBuyEnergy/BuyCountText"));
  game.Tap("UIBuyEnergy/BuyButton");
  game.Tap("CommonGetReward/Button");
  game.WaitUntil("the caller is answered", [&] { return closed > 0; });
  EXPECT_EQ(lives.EnergyNumber(), lives.MaxEnergy());
  EXPECT_EQ(Coins(), left);
  EXPECT_EQ(closed, 1);
}

TEST_P(EconomyJourney, AClaimedRewardFliesHomeAndIsCreditedOnce) {
  const int before = Coins();
  int answers = 0;
  CommonGetRewardController::ShowAndUpdateUserData(ResData::ParseList("101,250;302,3600"), ItemChangeReason::MailSystem,
                                                   [&] { ++answers; });
  game.Tap("CommonGetReward/Button");
  EXPECT_EQ(answers, 0) << "before the flight has ended";

  game.WaitUntil("the flight ends", [&] { return answers > 0; });
  game.Wait(1);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(Coins(), before + 250);
  EXPECT_GT(EnergyModel::Instance().EnergyUnlimitedLeftShowTime(), 3'500'000);
  EXPECT_TRUE(UIRoot::Instance().EnableEventSystem());
  EXPECT_FALSE(game.Sees("CommonGetReward"));
}

INSTANTIATE_TEST_SUITE_P(Server, EconomyJourney, testing::Bool());

}  // namespace
}  // namespace velmora

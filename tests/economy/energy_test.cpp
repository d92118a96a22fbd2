#include "economy/economy_test.h"
#include "economy/energy/ui_buy_energy_controller.h"
#include "economy/rewards/common_rewards.h"
#include "framework/utils/common_time.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr int kStep = 1800;
using LivesTest = EconomyTest;

TEST_F(LivesTest, ComeBackInStepsAndKeepThePartOfAStepThatHasRun) {
  Energy().SetEnergy(5);
  Skip(1000);
  ASSERT_TRUE(Energy().CostEnergy(3, {}));
  EXPECT_FALSE(Energy().CostEnergy(3, {}));
  EXPECT_NEAR(Energy().MilisecondsBeforeEnergyFull(), 3 * kStep * 1000, 100);

  Skip(2.5 * kStep);
  EXPECT_EQ(Energy().EnergyNumber(), 4);
  EXPECT_NEAR(Energy().LeftAutoAddEnergyTime(), kStep * 500, 100);
  Skip(20 * kStep);
  EXPECT_EQ(Energy().EnergyNumber(), 5);
}

TEST_F(LivesTest, GoAboveTheCapOnlyAsFarAsAllowed) {
  Energy().AddEnergy(1000, {});
  const int most = Energy().MaxEnergy() + Energy().MaxUserExtraEnergy();
  EXPECT_FALSE(Energy().SetEnergy(-1));
  Skip(3 * kStep);
  EXPECT_EQ(Energy().EnergyNumber(), most);
}

TEST_F(LivesTest, AreNotSpentWhileUnlimitedHoweverLongThatIs) {
  constexpr int kMonth = 30 * 24 * 3600;
  Energy().SetEnergy(1);
  Wallet().AddRes(ResourceId::Infinity_Energy, kMonth, {});
  CommonUtils::AddReward(ResourceId::Infinity_Energy, kMonth, {});
  EXPECT_NEAR(Energy().EnergyUnlimitedLeftTime(), 2000.0 * kMonth, 1000);
  EXPECT_TRUE(Energy().CostEnergy(3, {}));
  EXPECT_EQ(Energy().EnergyNumber(), 1);
  Skip(2 * kMonth);
  EXPECT_FALSE(Energy().IsEnergyUnlimited());
}

// The checks skip frames in which nothing that they read has changed, yet each change is seen in the first frame after
// it: a life's return, a record written from outside, the end of unlimited time and a clock set back into it.
TEST_F(LivesTest, SeeEachChangeInTheFirstFrameAfterIt) {
  const auto stepTo = [](double secondsAhead) {
    Clock::Manual()->Advance(secondsAhead - kFrameSeconds / 2);
    Step();
  };
  Energy().SetEnergy(5);
  Energy().SetEnergy(4);
  Step(2);
  stepTo(static_cast<double>(Energy().LeftAutoAddEnergyTime()) / 1000 - kFrameSeconds);
  EXPECT_EQ(Energy().EnergyNumber(), 4);
  Step();
  EXPECT_EQ(Energy().EnergyNumber(), 5);

  StorageHome& home = *StorageManager::GetStorage<StorageHome>();
  home.SetEnergy(2);
  home.SetLastAddEnergyTime(CommonUtils::GetTimeStamp() - 2 * kStep * 1000);
  Step();
  EXPECT_EQ(Energy().EnergyNumber(), 4);

  Energy().AddEnergyUnlimitedTime(60 * 1000, {}, true);
  Step();
  ASSERT_TRUE(Energy().IsEnergyUnlimitedState());
  stepTo(static_cast<double>(Energy().EnergyUnlimitedLeftTime()) / 1000 - kFrameSeconds);
  EXPECT_TRUE(Energy().IsEnergyUnlimitedState());
  Step();
  EXPECT_FALSE(Energy().IsEnergyUnlimitedState());
  Clock::Manual()->SetUtcNow(Clock::UtcNow().AddSeconds(-10));
  Step();
  EXPECT_TRUE(Energy().IsEnergyUnlimitedState());
}

TEST_F(LivesTest, TheDaysDiscountIsUsedUpOnlyByAPurchase) {
  const auto tapBuy = [](Action<> meanwhile) {
    const auto window = UIBuyEnergyController::Open();
    Settle();
    Tap(window->OwnNode().FindDescendant("BuyButton"));
    meanwhile();
    EXPECT_TRUE(StepUntil([&] { return !window; }));
  };
  Wallet().AddRes(ResourceId::Coin, 1000, {});
  const int discounted = Energy().BuyEnergyCoin();

  tapBuy([] { Energy().SetEnergyFull(); });
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(Energy().BuyEnergyCoin(), discounted);

  Energy().SetEnergy(4);
  tapBuy({});
  EXPECT_EQ(Coins(), 1000 - discounted);
  EXPECT_EQ(Energy().EnergyNumber(), 5);
  EXPECT_EQ(Energy().BuyEnergyCoin(), 10 * discounted);

  Skip(24 * 3600);
  EXPECT_EQ(Energy().BuyEnergyCoin(), discounted);
  StorageManager::GetStorage<StorageCommon>()->SetRevenueUSDCents(99);
  EXPECT_EQ(Energy().BuyEnergyCoin(), 10 * discounted);
}

}  // namespace
}  // namespace velmora

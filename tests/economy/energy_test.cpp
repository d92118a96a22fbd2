#include <fmt/format.h>

#include "economy/economy_test.h"
#include "economy/rewards/common_rewards.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "network/api_manager.h"
#include "proto/profile.pb.h"
#include "shop/window/ui_buy_energy_controller.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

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
// it: a life's return, a record written from outside, the end of unlimited time and a clock set back, which does not
// bring it back.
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
  home.SetLastAddEnergyTime(TimeUtils::DeviceMilliseconds() - 2 * kStep * 1000);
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
  EXPECT_FALSE(Energy().IsEnergyUnlimited());
  Energy().AddEnergyUnlimitedTime(60 * 1000, {}, true);
  Step();
  EXPECT_TRUE(Energy().IsEnergyUnlimitedState());
}

// However far the device's clock goes back, the next life comes no later than it would have, and unlimited lives
// last as long as they had left, also once the clock is put right again; going forward further counts as time passed.
TEST_F(LivesTest, WaitNoLongerWhenTheClockGoesBack) {
  constexpr int64_t kLeft = 2 * 3600 * 1000;
  Energy().SetEnergy(3);
  Energy().SetEnergyUnlimitedTimeDirectly(kLeft);
  Step();
  Clock::Manual()->SetUtcNow(Clock::UtcNow() - TimeSpan::FromDays(1));
  Step(2);
  EXPECT_NEAR(Energy().EnergyUnlimitedLeftTime(), kLeft, 1000);
  Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromDays(1));
  Step(2);
  EXPECT_NEAR(Energy().EnergyUnlimitedLeftTime(), kLeft, 2000) << "put right";
  EXPECT_EQ(Energy().EnergyNumber(), 5);
  Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromHours(3));
  Step(2);
  EXPECT_FALSE(Energy().IsEnergyUnlimited()) << "ahead of the true time";

  const struct {
    std::string_view back;
    TimeSpan by;
  } cases[] = {{"an hour", TimeSpan::FromHours(1)}, {"a day", TimeSpan::FromDays(1)}, {"to 1970", {}}};
  for (const auto& [back, by] : cases) {
    Energy().SetEnergyFull();
    Energy().SetEnergy(3);
    Skip(600);
    const int64_t wait = Energy().LeftAutoAddEnergyTime();
    const DateTime to = by.Ticks() == 0 ? DateTime::UnixEpoch().AddSeconds(3600) : Clock::UtcNow() - by;
    Clock::Manual()->SetUtcNow(to);
    Step(2);
    EXPECT_NEAR(Energy().LeftAutoAddEnergyTime(), wait, 100) << back;
    Skip(static_cast<double>(wait) / 1000 + 1);
    EXPECT_EQ(Energy().EnergyNumber(), 4) << back;
  }
}

// The clock went back while the game was closed: the wait that began "later" begins now.
TEST_F(LivesTest, WaitNoMoreThanAStepForAPhaseInTheFuture) {
  Energy().SetEnergy(2);
  StorageManager::GetStorage<StorageHome>()->SetLastAddEnergyTime(TimeUtils::DeviceMilliseconds() + 86'400'000);
  Step();
  EXPECT_EQ(Energy().LeftAutoAddEnergyTime(), int64_t{kStep} * 1000);
}

// Closed with two hours of unlimited lives, then the clock set back a day or to 1970: they last the two hours at most,
// whether a life was on its way or the lives were full, when only the last check tells how far the clock went back.
TEST_F(LivesTest, UnlimitedLivesLastNoLongerForAClockSetBackWhileClosed) {
  constexpr int64_t kLeft = 2 * 3600 * 1000;
  for (const bool full : {false, true}) {
    for (const int64_t back : {int64_t{86'400'000}, TimeUtils::DeviceMilliseconds() - 3'600'000}) {
      Energy().SetEnergyFull();
      if (!full) Energy().SetEnergy(2);
      StorageHome& home = *StorageManager::GetStorage<StorageHome>();
      const int64_t now = TimeUtils::DeviceMilliseconds();
      if (full) {
        home.SetLastAddEnergyTime(now - 3 * 86'400'000);
        home.SetLastEnergyCheckTime(now + back);
      } else {
        home.SetLastAddEnergyTime(now + back);
      }
      home.SetUnlimitEnergyEndUTCTimeInSeconds((now + back + kLeft) / 1000);
      Step();
      const std::string what = fmt::format("{} lives, {} ms back", full ? "full" : "2", back);
      EXPECT_LE(Energy().EnergyUnlimitedLeftTime(), kLeft) << what;
      EXPECT_GT(Energy().EnergyUnlimitedLeftTime(), kLeft - 2000) << what;
      if (!full) EXPECT_EQ(Energy().LeftAutoAddEnergyTime(), int64_t{kStep} * 1000) << what;
      Energy().SetEnergyUnlimitedTimeDirectly(0);
    }
  }
  // A later unlimited time in the same run counts from a check of now, not of the future the clock came back from.
  Energy().AddEnergyUnlimitedTime(kLeft, {}, true);
  Step(2);
  EXPECT_GT(Energy().EnergyUnlimitedLeftTime(), kLeft - 2000);
}

// A clock set back while unlimited lives run, then put right while the game was closed, leaves the time they had left:
// the jump up to the latest moment seen is no time passed, what the clock goes beyond it is.
TEST_F(LivesTest, KeepTheUnlimitedTimeLeftWhenTheClockIsPutRightWhileClosed) {
  constexpr int64_t kLeft = 3600 * 1000;
  const struct {
    std::string_view mode;
    Lives& (*lives)();
    // The game closed and started again: a new model, which runs from the next frame.
    void (*restart)();
  } modes[] = {
      {"tile", []() -> Lives& { return Energy(); },
       [] {
         DestroyNow(EnergyModel::Instance().GetNode());
         EnergyModel::Instance();
       }},
  };
  for (const auto& [mode, lives, restart] : modes) {
    for (const bool backWhileClosed : {false, true}) {
      for (const int64_t aheadMinutes : {0, 20, 90}) {
        const std::string what =
            fmt::format("{}, back {}, {} min ahead", mode, backWhileClosed ? "closed" : "running", aheadMinutes);
        lives().SetEnergyUnlimitedTimeDirectly(kLeft);
        Step(2);
        if (backWhileClosed) restart();
        Clock::Manual()->SetUtcNow(Clock::UtcNow() - TimeSpan::FromDays(1));
        Step(2);
        EXPECT_NEAR(lives().EnergyUnlimitedLeftTime(), kLeft, 2000) << what;
        restart();
        Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromDays(1) + TimeSpan::FromMinutes(aheadMinutes));
        Step(2);
        EXPECT_NEAR(lives().EnergyUnlimitedLeftTime(), std::max<int64_t>(kLeft - aheadMinutes * 60'000, 0), 2000)
            << what;
        Skip(static_cast<double>(kLeft) / 1000 + 2);
        EXPECT_FALSE(lives().IsEnergyUnlimited()) << what;
      }
    }
    // Unlimited time that ran out on a clock set back leaves nothing to later unlimited time: half an hour closed is
    // half an hour.
    lives().SetEnergyUnlimitedTimeDirectly(kLeft);
    Step(2);
    Clock::Manual()->SetUtcNow(Clock::UtcNow() - TimeSpan::FromDays(1));
    Step(2);
    Skip(static_cast<double>(kLeft) / 1000 + 2);
    ASSERT_FALSE(lives().IsEnergyUnlimited()) << mode;
    lives().SetEnergyUnlimitedTimeDirectly(kLeft);
    Step(2);
    restart();
    Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromMinutes(30));
    Step(2);
    EXPECT_NEAR(lives().EnergyUnlimitedLeftTime(), kLeft - 30 * 60'000, 2000) << mode;
    lives().SetEnergyUnlimitedTimeDirectly(0);
    Step(2);
  }
}

// Unlimited lives that ran out over a day away, the game left in the background, stay ended when the clock is then set
// back to before their end, whether the game runs on or is started again on it.
TEST_F(LivesTest, UnlimitedLivesThatRanOutStayEndedForAClockSetBackToBeforeTheirEnd) {
  for (const bool closed : {false, true}) {
    Energy().SetEnergyUnlimitedTimeDirectly(30 * 60'000);
    Step(2);
    Skip(86400);
    ASSERT_FALSE(Energy().IsEnergyUnlimited());
    if (closed) {
      DestroyNow(EnergyModel::Instance().GetNode());
      EnergyModel::Instance();
    }
    Clock::Manual()->SetUtcNow(Clock::UtcNow() - TimeSpan::FromDays(1));
    Step(2);
    EXPECT_FALSE(Energy().IsEnergyUnlimited())
        << (closed ? "started again" : "running") << ", " << Energy().EnergyUnlimitedLeftTime() << " ms";
    Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromDays(1));
    Step(2);
  }
}

// The server's copy, made while the clock was set back, taken while the game runs on a clock that is right: the
// unlimited time that it had left stays, as it does at a start on that copy, and runs out as it would have.
TEST_F(LivesTest, KeepTheUnlimitedTimeOfTheServersCopyMadeOnAClockSetBack) {
  constexpr int64_t kLeft = 3600 * 1000;
  StorageManager& storage = StorageManager::Instance();
  Energy().SetEnergyUnlimitedTimeDirectly(kLeft);
  Step(2);
  Clock::Manual()->SetUtcNow(Clock::UtcNow() - TimeSpan::FromDays(1));
  Step(2);
  auto copy = std::make_shared<proto::Profile>();
  copy->set_json(storage.ToJson());
  copy->set_force(true);
  Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromDays(1));
  StepSeconds(60);
  storage.OnServerProfileConfict(copy);
  Step(2);
  EXPECT_NEAR(Energy().EnergyUnlimitedLeftTime(), kLeft - 60'000, 2000);
  Skip(static_cast<double>(kLeft) / 1000);
  EXPECT_FALSE(Energy().IsEnergyUnlimited());
}

// Unlimited lives given while the device's clock is a day behind the server's keep the time they have left when the
// clock is put right, while the game runs or while it is closed; on a clock that agrees with the server's, a day
// forward is a day passed.
TEST_F(LivesTest, KeepUnlimitedTimeGivenOnAClockBehindTheServersWhenItIsPutRight) {
  constexpr int64_t kLeft = 3600 * 1000;
  for (const bool behind : {true, false}) {
    for (const bool whileClosed : {false, true}) {
      const std::string what = fmt::format("{}, forward while {}", behind ? "a day behind" : "on the server's time",
                                           whileClosed ? "closed" : "running");
      const int64_t serverNow = Clock::UnixMilliseconds();
      if (behind) Clock::Manual()->SetUtcNow(Clock::UtcNow() - TimeSpan::FromDays(1));
      APIManager::Instance().SaveServerTime(serverNow);
      Step(2);
      Energy().AddEnergyUnlimitedTime(kLeft, {}, true);
      Step(2);
      if (whileClosed) {
        DestroyNow(EnergyModel::Instance().GetNode());
        EnergyModel::Instance();
      }
      Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromDays(1));
      // After a start, the server's answer tells the clock put right from the game closed for a day.
      if (whileClosed) APIManager::Instance().SaveServerTime(Clock::UnixMilliseconds());
      Step(2);
      if (behind) {
        EXPECT_NEAR(Energy().EnergyUnlimitedLeftTime(), kLeft, 2000) << what;
        Skip(static_cast<double>(kLeft) / 1000 + 2);
      }
      EXPECT_FALSE(Energy().IsEnergyUnlimited()) << what;
    }
  }
}

// Unlimited lives given on a clock a day behind the server's, and the game closed: on a clock that stays behind, the
// time closed is time passed; put right while closed, the clock leaves the time that was left once the server's
// answer after the start says so.
TEST_F(LivesTest, UnlimitedTimeGivenOnAClockBehindTheServersRunsWhileTheGameIsClosed) {
  constexpr int64_t kLeft = 3600 * 1000;
  constexpr int64_t kDay = 24 * 3600 * 1000;
  const struct {
    int closedMinutes;
    bool putRight;
    int64_t left;
  } cases[] = {{30, false, kLeft - 30 * 60'000}, {180, false, 0}, {30, true, kLeft - 30 * 60'000}};
  for (const auto& [closedMinutes, putRight, left] : cases) {
    const std::string what = fmt::format("closed {} min, {}", closedMinutes, putRight ? "put right" : "behind");
    Clock::Manual()->SetUtcNow(Clock::UtcNow() - TimeSpan::FromDays(1));
    APIManager::Instance().SaveServerTime(Clock::UnixMilliseconds() + kDay);
    Step(2);
    Energy().AddEnergyUnlimitedTime(kLeft, {}, true);
    Step(2);
    DestroyNow(EnergyModel::Instance().GetNode());
    Skip(closedMinutes * 60.0);
    if (putRight) Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromDays(1));
    EnergyModel::Instance();
    Step(2);
    if (putRight) EXPECT_FALSE(Energy().IsEnergyUnlimited()) << what << ", before the server's answer";
    APIManager::Instance().SaveServerTime(Clock::UnixMilliseconds() + (putRight ? 0 : kDay));
    StepSeconds(2);
    EXPECT_NEAR(Energy().EnergyUnlimitedLeftTime(), left, 3000) << what;
    // A later start on the same clock gives nothing more.
    DestroyNow(EnergyModel::Instance().GetNode());
    EnergyModel::Instance();
    StepSeconds(2);
    EXPECT_NEAR(Energy().EnergyUnlimitedLeftTime(), left, 5000) << what << ", started again";
    Energy().SetEnergyUnlimitedTimeDirectly(0);
    if (!putRight) Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromDays(1));
    APIManager::Instance().SaveServerTime(Clock::UnixMilliseconds());
    Step(2);
  }
}

// Unlimited lives that run on while nothing else happens are no change of the profile: it is not saved or sent to the
// server again for every second of them, in either mode.
TEST_F(LivesTest, RunningUnlimitedTimeIsNoChangeOfTheProfile) {
  const StorageManager& storage = StorageManager::Instance();
  for (Lives* lives : std::initializer_list<Lives*>{&Energy(), &ScrewScripts::EnergyModel::Instance()}) {
    lives->AddEnergyUnlimitedTime(3600 * 1000, {}, true);
    StepSeconds(2);
    const uint64_t version = storage.LocalVersion();
    StepSeconds(90);
    ASSERT_TRUE(lives->IsEnergyUnlimited());
    EXPECT_EQ(storage.LocalVersion(), version);
  }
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

// A refill bought on a clock run ahead is dated ahead: once the clock is put right that date holds back no day, where a
// clock set back by a day still finds the day's cheap refill bought.
TEST_F(LivesTest, ARefillBoughtOnAClockRunAheadHoldsBackNoDayOnceTheClockIsPutRight) {
  const auto buy = [] {
    Settle();
    Energy().SetEnergy(1);
    const int coins = Coins();
    const auto window = UIBuyEnergyController::Open();
    Settle();
    Tap(window->OwnNode().FindDescendant("BuyButton"));
    EXPECT_TRUE(StepUntil([&] { return !window; }));
    EXPECT_LT(Coins(), coins) << "a refill bought";
    UIManager::Instance().CloseAllWindows();
    Settle();
  };
  const auto move = [](double days) { Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromDays(days)); };
  Wallet().AddRes(ResourceId::Coin, 10000, {});
  const int discounted = Energy().BuyEnergyCoin();

  move(30);
  buy();
  EXPECT_EQ(Energy().BuyEnergyCoin(), 10 * discounted);
  move(-30);
  EXPECT_EQ(Energy().BuyEnergyCoin(), discounted) << "the day's cheap refill, held back by the clock run ahead";
  buy();
  EXPECT_EQ(Energy().BuyEnergyCoin(), 10 * discounted) << "a second cheap refill on the same day";
  move(-1);
  EXPECT_EQ(Energy().BuyEnergyCoin(), 10 * discounted) << "a day behind, the day's refill is bought already";
  move(2);
  EXPECT_EQ(Energy().BuyEnergyCoin(), discounted);
}

}  // namespace
}  // namespace velmora

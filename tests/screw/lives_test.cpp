#include "analytics/analytics_test.h"
#include "app/modes.h"
#include "configs/global_config_manager.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/utils/client_utils.h"
#include "proto/profile.pb.h"
#include "proto/velmora_bi.pb.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "support/interface_test.h"

namespace velmora::ScrewScripts {
namespace {

constexpr int64_t kMinute = 60;

// The shipped screw settings: 5 lives and 5 more from rewards, one back every 30 minutes.
class ScrewLives : public AnalyticsTest {
 protected:
  ScrewLives() {
    GlobalConfigManager::Instance().InitTableConfigs();
    LaunchSubSystem<UserData>();
  }
  // A test may answer for the gold pass: the game's own answer comes back after it.
  ~ScrewLives() override { EnergyModel::isUseBattlePassMax = gamesCap; }
  const Callback<bool()> gamesCap = EnergyModel::isUseBattlePassMax;

  static EnergyModel& Lives() { return EnergyModel::Instance(); }

  static void Skip(int64_t seconds) {
    Clock::Manual()->Advance(static_cast<double>(seconds));
    Step(2);
  }

  // The changes of the screw lives that went out: "+3 505".
  static std::vector<std::string> Changes() {
    std::vector<std::string> changes;
    for (const auto& event : Queued<proto::BiEventVelmora>()) {
      if (!event.has_item_change() || event.item_change().item() != proto::BiEventVelmora::ITEM_SCREW_ENERGY) continue;
      changes.push_back(
          fmt::format("{:+} {}", event.item_change().amount(), static_cast<int>(event.item_change().reason())));
    }
    return changes;
  }
};

TEST_F(ScrewLives, ComeBackOnTheirOwnClockAndAreReportedAsTheModesOwn) {
  // The tile lives run on the tile tables, as in the game, and full they have nothing to come back.
  ::velmora::GlobalConfigManager::Instance().InitTableConfigs();
  ::velmora::EnergyModel::Instance().SetEnergyFull();
  const int tileLives = ::velmora::EnergyModel::Instance().EnergyNumber();
  ASSERT_GT(tileLives, 2);
  for (const auto& [minutes, lives, leftMinutes] : {std::tuple{100, 5, 30}, {70, 4, 20}}) {
    Lives().SetEnergy(5);
    Lives().SetEnergy(2);
    const size_t before = Changes().size();
    Skip(minutes * kMinute);
    EXPECT_EQ(Lives().EnergyNumber(), lives) << minutes;
    EXPECT_NEAR(Lives().LeftAutoAddEnergyTime(), leftMinutes * kMinute * 1000, 2000) << minutes;
    const std::vector<std::string> changes = Changes();
    ASSERT_EQ(changes.size(), before + 1) << minutes;
    EXPECT_EQ(changes.back(), fmt::format("+{} 505", lives - 2));
  }
  EXPECT_EQ(::velmora::EnergyModel::Instance().EnergyNumber(), tileLives) << "the tile game's lives are apart";
}

TEST_F(ScrewLives, StayWithinTheirCapsWhichTheGoldPassRaises) {
  EXPECT_TRUE(Lives().SetEnergy(12));
  EXPECT_EQ(Lives().EnergyNumber(), 10);
  EXPECT_FALSE(Lives().SetEnergy(-1));
  EXPECT_FALSE(Lives().AddEnergy(0, {}));
  EXPECT_EQ(Lives().MaxEnergy(), 5);
  EnergyModel::isUseBattlePassMax = [] { return true; };
  EXPECT_EQ(Lives().MaxEnergy(), 8);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMEnergy), 10);
}

TEST_F(ScrewLives, AnUnlimitedRewardOfMonthsIsNotLost) {
  constexpr int64_t kSixtyDays = 60LL * 24 * 3600 * 1000;
  Lives().SetEnergy(1);
  Lives().AddEnergyUnlimitedTime(kSixtyDays, {ItemChangeReason::SmitemChangeReasonMailSystem});
  EXPECT_GT(Lives().EnergyUnlimitedLeftTime(), int64_t{INT32_MAX});
  EXPECT_TRUE(Lives().IsEnergyUnlimited());
  EXPECT_TRUE(Lives().CostEnergy(1, {}));
  EXPECT_EQ(Lives().EnergyNumber(), 1);
}

// Unlimited lives keep the time they had left through a clock set back, while the game runs or while it was closed,
// and through the clock put right again while it runs.
TEST_F(ScrewLives, KeepTheUnlimitedTimeLeftWhenASetBackClockIsPutRight) {
  constexpr int64_t kLeft = 3600 * 1000;
  for (const bool whileClosed : {false, true}) {
    Lives().SetEnergyUnlimitedTimeDirectly(kLeft);
    Step(2);
    if (whileClosed) {
      // The last check's moment, a day after the clock that the game starts on.
      StorageSMHome& home = *StorageManager::GetStorage<StorageSMHome>();
      home.SetUnlimitEnergyEndUTCTimeInSeconds(home.UnlimitEnergyEndUTCTimeInSeconds() + 86'400);
      home.SetLastEnergyCheckTime(home.LastEnergyCheckTime() + 86'400'000);
    } else {
      Clock::Manual()->SetUtcNow(Clock::UtcNow().AddDays(-1));
    }
    Step(2);
    EXPECT_NEAR(Lives().EnergyUnlimitedLeftTime(), kLeft, 2000) << whileClosed;
    Clock::Manual()->SetUtcNow(Clock::UtcNow().AddDays(1));
    Step(2);
    EXPECT_NEAR(Lives().EnergyUnlimitedLeftTime(), kLeft, 2000) << "put right " << whileClosed;
    Skip(kLeft / 1000 + 2);
    EXPECT_FALSE(Lives().IsEnergyUnlimited()) << whileClosed;
  }
}

// The clock set back while they run and put right while the game was closed: the jump up to the latest moment seen is
// no time passed, what the clock goes beyond it is.
TEST_F(ScrewLives, KeepTheUnlimitedTimeLeftWhenTheClockIsPutRightWhileClosed) {
  constexpr int64_t kLeft = 3600 * 1000;
  for (const int64_t aheadMinutes : {0, 20, 90}) {
    Lives().SetEnergyUnlimitedTimeDirectly(kLeft);
    Step(2);
    Clock::Manual()->SetUtcNow(Clock::UtcNow().AddDays(-1));
    Step(2);
    EXPECT_NEAR(Lives().EnergyUnlimitedLeftTime(), kLeft, 2000) << aheadMinutes;
    DestroyNow(Lives().GetNode());
    Clock::Manual()->SetUtcNow(Clock::UtcNow().AddDays(1).AddSeconds(aheadMinutes * kMinute));
    Lives();
    Step(2);
    EXPECT_NEAR(Lives().EnergyUnlimitedLeftTime(), std::max<int64_t>(kLeft - aheadMinutes * kMinute * 1000, 0), 2000)
        << aheadMinutes;
    Skip(kLeft / 1000 + 2);
    EXPECT_FALSE(Lives().IsEnergyUnlimited()) << aheadMinutes;
  }
}

// The server's copy, made while the clock was set back, taken while the game runs on a clock that is right: the time
// that it had left stays.
TEST_F(ScrewLives, KeepTheUnlimitedTimeOfTheServersCopyMadeOnAClockSetBack) {
  constexpr int64_t kLeft = 3600 * 1000;
  StorageManager& storage = StorageManager::Instance();
  Lives().SetEnergyUnlimitedTimeDirectly(kLeft);
  Step(2);
  Clock::Manual()->SetUtcNow(Clock::UtcNow().AddDays(-1));
  Step(2);
  auto copy = std::make_shared<proto::Profile>();
  copy->set_json(storage.ToJson());
  copy->set_force(true);
  Clock::Manual()->SetUtcNow(Clock::UtcNow().AddDays(1));
  Skip(kMinute);
  storage.OnServerProfileConfict(copy);
  Step(2);
  EXPECT_NEAR(Lives().EnergyUnlimitedLeftTime(), kLeft - kMinute * 1000, 2000);
  Skip(kLeft / 1000);
  EXPECT_FALSE(Lives().IsEnergyUnlimited());
}

TEST_F(ScrewLives, ThePlayButtonSpendsOneUnlessUnlimitedAndAShortfallSpendsNothing) {
  Lives().SetEnergy(2);
  EXPECT_TRUE(ModeOf(GameMode::Screw).SpendLifeForLevel(3));
  EXPECT_EQ(Lives().EnergyNumber(), 1);
  EXPECT_EQ(Changes().back(), "-1 511");

  Lives().SetEnergyUnlimitedTimeDirectly(10 * kMinute * 1000);
  EXPECT_TRUE(ModeOf(GameMode::Screw).SpendLifeForLevel(3));
  EXPECT_EQ(Lives().EnergyNumber(), 1);

  Lives().SetEnergyUnlimitedTimeDirectly(0);
  Lives().SetEnergy(0);
  EXPECT_FALSE(ModeOf(GameMode::Screw).SpendLifeForLevel(3));
  EXPECT_TRUE(TookEngineError("UIBuyEnergy")) << "the lives' window was asked for";
  EXPECT_EQ(Lives().EnergyNumber(), 0);
}

TEST_F(ScrewLives, ACheckOnlySpendsNothingAndAResourceWithoutWindowFailsQuietly) {
  UserData& wallet = UserData::Instance();
  wallet.AddRes(ResourceId::Hammer, 1, {});
  std::vector<std::string> calls;
  const auto success = [&](bool spent) { calls.push_back(spent ? "spent" : "checked"); };
  const auto fail = [&] { calls.push_back("short"); };
  ClientUtils::ConsumeResource(ResourceId::Hammer, 1, success, fail, false);
  ClientUtils::ConsumeResource(ResourceId::Hammer, 1, success, fail);
  ClientUtils::ConsumeResource(ResourceId::SMWeekChallengeItem, 1, success, fail);
  EXPECT_EQ(calls, (std::vector<std::string>{"checked", "spent", "short"}));
  EXPECT_EQ(wallet.GetRes(ResourceId::Hammer), 0);
}

TEST(ScrewClientUtils, RoundsHalvesAwayFromZeroAndNamesEnumMembersExactly) {
  EXPECT_FLOAT_EQ(ClientUtils::Round(2.25f, 1), 2.3f);
  EXPECT_FLOAT_EQ(ClientUtils::Round(-2.25f, 1), -2.3f);
  EXPECT_FLOAT_EQ(ClientUtils::Round(0, 3), 0);
  EXPECT_FLOAT_EQ(ClientUtils::Round(1.2345f, 2), 1.23f);
  EXPECT_EQ(ClientUtils::GetEnumValue<RigidbodyType2D>("Kinematic"), 1);
  EXPECT_EQ(ClientUtils::GetEnumValue<RigidbodyType2D>("kinematic"), -1);
}

using ScrewTexts = InterfaceTest;

TEST_F(ScrewTexts, ACountdownShowsMinutesHoursOrDays) {
  EXPECT_EQ(ClientUtils::FormatTime(59), "00:59");
  EXPECT_EQ(ClientUtils::FormatTime(3600), "1:00:00");
  EXPECT_EQ(ClientUtils::FormatTime(90061), "1d 1h");
}

}  // namespace
}  // namespace velmora::ScrewScripts

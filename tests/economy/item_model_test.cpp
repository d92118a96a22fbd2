#include "economy/economy_test.h"
#include "economy/fx/ui_item_energy.h"
#include "economy/items/ui_currency_exchange.h"
#include "engine/canvas/text.h"
#include "framework/services/account_ports.h"
#include "modes/triplematch/screens/level/buy_windows.h"
#include "network/api_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/kept_slots.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

constexpr int kCoin = 101, kEnergy = 301, kLightning = 50014, kTimedLightning = 50027, kTicketRaise = 50901,
              kTimedFrame = 7004;
using ItemModelTest = EconomyTest;

TEST_F(ItemModelTest, AddsUpToACapThatCanBeRaised) {
  EXPECT_FALSE(Items().PayAndGet(kTicket, -2));
  EXPECT_FALSE(Items().PayAndGet(12345, 1));
  EXPECT_TRUE(Items().PayAndGet(kTicket, 9));
  EXPECT_FALSE(Items().PayAndGet(kTicket, 1));
  EXPECT_EQ(Items().GetNum(kTicket), 5);

  Items().PayAndGet(kTicketRaise, 2);
  Items().SetTMTicketMax("pass", 3);
  Items().SetTMTicketMax("faulty", -9);
  const uint64_t inAMinute = Clock::UnixMilliseconds() + 60'000;
  EXPECT_EQ(Items().AddUniqueItem(kTicketRaise, 1, inAMinute), 1'000'001);
  EXPECT_EQ(Items().GetItemMax(kTicket), 11);
  Skip(60);
  StepSeconds(1.5);
  EXPECT_EQ(Items().GetItemMax(kTicket), 10);
}

TEST_F(ItemModelTest, SpendsNothingWhileACountdownRuns) {
  Items().PayAndGet({kLightning, kTimedLightning, kTimedLightning, kTimedFrame}, {1, 1, 1, 3});
  EXPECT_EQ(Items().GetCountdown(kLightning), 1'800'000u);
  EXPECT_TRUE(Items().Cost(kLightning, 1));
  EXPECT_EQ(Items().GetNum(kLightning), 1);
  EXPECT_EQ(Items().GetCountdown(kTimedFrame), 168 * 3'600'000u);

  Skip(1800);
  EXPECT_TRUE(Items().Cost(kLightning, 1));
  EXPECT_EQ(Items().GetNum(kLightning), 0);
}

TEST_F(ItemModelTest, ChargesOnlyForWhatItCanAdd) {
  Items().PayAndGet(kCash, 110);
  EXPECT_FALSE(Items().BuyWithExchange(kTicket, 6));
  EXPECT_TRUE(Items().BuyWithExchange(kTicket, 5));
  Items().PayAndGet(kCash, 90);
  EXPECT_FALSE(Items().BuyWithExchange(kTicket, 1));
  EXPECT_EQ(Items().GetNum(kCash), 100);

  Items().Cost(kTicket, 2);
  EXPECT_TRUE(Items().BuyWithExchange(kTicket, 5));
  EXPECT_EQ(Items().GetNum(kTicket), 5);
  EXPECT_EQ(Items().GetNum(kCash), 60);
}

TEST_F(ItemModelTest, MakesUpMissingCoinsThroughItsWindow) {
  int paid = 0;
  Items().PayAndGet(kCoin, 5);
  EXPECT_FALSE(Items().Cost(kCoin, 30, {}, true, [&] { ++paid; }));
  const auto window = UIManagerForRcOnly::Instance().GetOpenedWindow<UICurrencyExchange>();
  Settle();
  Tap(window->Child("Root/ExchangeBtn"));
  Settle();
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(Items().GetNum(kCoin), 0);
  EXPECT_FALSE(window);
}

TEST_F(ItemModelTest, SellsTheMissingEnergy) {
  Items().PayAndGet({kCoin, kEnergy}, {100, 2});
  const auto window = UIItemEnergy::Open();
  Settle();
  Tap(window->Child("Root/Content/ButtonGroup/BtnBuy"));
  EXPECT_TRUE(StepUntil([&] { return !window; }));
  EXPECT_EQ(Items().GetNum(kEnergy), 5);
  EXPECT_EQ(Items().GetNum(kCoin), 40);
}

// A gold pass raises the tickets' most and fills them to it; once it ends the tickets stay, and the 3D mode's window of
// full tickets reads their count alone, not 8/5, and says that the tickets are full, not the lives.
TEST_F(ItemModelTest, TheFullTicketsWindowNeverReadsACountAboveItsMost) {
  const auto fullText = [](int count) { return Localized("UI_tm_tickets_full", std::to_string(count)); };
  Items().SetTMTicketMax("pass", 3);
  Items().PayAndGet(kTicket, 8);
  Items().SetTMTicketMax("pass", 0);
  ASSERT_EQ(Items().GetNum(kTicket), 8);
  IFRcOutLivesController::Open();
  Settle();
  const auto tickets = UIManagerForRcOnly::Instance().GetOpenedWindow<IFRcOutLivesController>();
  ASSERT_TRUE(tickets);
  EXPECT_EQ(tickets->Child<Text>("Root/MiddleGruop/NomberText")->GetText(), fullText(8));
  // At its most, it still reads the count over the most.
  Items().Cost(kTicket, 3);
  Settle();
  EXPECT_EQ(tickets->Child<Text>("Root/MiddleGruop/NomberText")->GetText(), "Your tickets are full: 5/5");
}

struct LoggedIn : NetworkAccountPort {
  LoginStatus Status() const override { return status; }
  LoginStatus status = LoginStatus::LOGIN;
};

// The refills of items, for a player whose account says it is logged in until a case says otherwise.
class ItemRefillTest : public ItemModelTest {
 protected:
  ItemRefillTest() { refills.InitCfg(); }
  ~ItemRefillTest() override { account.status = LoginStatus::LOGOUT; }

  const KeptPort<NetworkAccountPort> keptAccount{networkAccount};
  LoggedIn& account = networkAccount.Emplace<LoggedIn>();
  ItemAutoClaimModel& refills = ItemAutoClaimModel::Instance();
};

TEST_F(ItemRefillTest, RefillsWholeIntervalsWhileLoggedIn) {
  Items().PayAndGet(kTicket, 2);
  Skip(2);

  account.status = LoginStatus::LOGOUT;
  Skip(3998);
  EXPECT_EQ(Items().GetNum(kTicket), 2);
  account.status = LoginStatus::LOGIN;
  Skip(2);
  EXPECT_EQ(Items().GetNum(kTicket), 4);
  EXPECT_NEAR(refills.GetNextClaimCD(kTicket), 1'400'000, 200);

  Skip(100'000);
  Skip(2);
  EXPECT_EQ(Items().GetNum(kTicket), 5);
  EXPECT_EQ(refills.GetNextClaimCD(kTicket), -1);
}

// A week offline ages the token and the login fails: a profile that the server knows still refills, one that has never
// logged in waits for the server's copy.
TEST_F(ItemRefillTest, RefillsOfflineOnlyAProfileTheServerKnows) {
  const struct {
    LoginStatus status;
    uint64_t playerId;
    int refilled;
  } cases[] = {
      {LoginStatus::LOGOUT, 0, 0},
      {LoginStatus::LOGOUT, 42, 1},
      {LoginStatus::TOKEN_EXPIRED, 42, 1},
      {LoginStatus::LOGIN_LOCKING, 42, 1},
  };
  for (const auto& [status, playerId, refilled] : cases) {
    account.status = LoginStatus::LOGIN;
    StorageManager::GetStorage<StorageCommon>()->SetPlayerId(playerId);
    // Full, no refill is waited for; two short, the wait begins.
    Items().PayAndGet(kTicket, Items().GetItemMax(kTicket) - Items().GetNum(kTicket));
    Skip(2);
    Items().Cost(kTicket, Items().GetNum(kTicket) - 2);
    Skip(2);
    account.status = status;
    Skip(1800);
    EXPECT_EQ(Items().GetNum(kTicket), 2 + refilled) << EnumName(status) << " " << playerId;
  }
}

// Before the server has told its time, its clock is the device's: set back, it makes no one wait longer.
TEST_F(ItemRefillTest, RefillsWithinAnIntervalWhenTheClockGoesBack) {
  constexpr int kInterval = 1800;
  Items().PayAndGet(kTicket, 2);
  Skip(2);
  for (const double daysBack : {1.0 / 24, 1.0, 365.0}) {
    Clock::Manual()->SetUtcNow(Clock::UtcNow().AddDays(-daysBack));
    Skip(2);
    EXPECT_LE(refills.GetNextClaimCD(kTicket), kInterval * 1000) << daysBack;
  }
  Skip(kInterval);
  EXPECT_EQ(Items().GetNum(kTicket), 3);
}

// The server's time may stand behind the true time for a while: the device's clock set back while the game was closed
// until the server first answers, or the last answer's time while the clock is behind it until the next one. A wait
// that lies ahead of it then keeps its place once the server's time is known again, and refills nothing early.
TEST_F(ItemRefillTest, RefillsNothingEarlyWhenTheServersTimeCatchesUp) {
  constexpr int64_t kInterval = 1'800'000, kDay = 86'400'000, kTrueWait = 600'000;
  auto& api = APIManager::Instance();
  Items().PayAndGet(kTicket, 2);
  Skip(2);
  const auto wait = StorageManager::GetStorage<StorageM3Game>()->ActivityData().AutoClaimItems()[kTicket];

  // Opened a day back: the wait was saved on the true time, a day ahead of the device's.
  const int64_t opened = Clock::UnixMilliseconds();
  wait->SetTimestamp(opened + kDay - (kInterval - kTrueWait));
  wait->SetBegunOnTheDevicesClock(false);
  Skip(2);
  EXPECT_LE(refills.GetNextClaimCD(kTicket), kInterval);
  api.SaveServerTime(Clock::UnixMilliseconds() + kDay);
  Skip(2);
  EXPECT_EQ(Items().GetNum(kTicket), 2);
  EXPECT_NEAR(refills.GetNextClaimCD(kTicket), kTrueWait - 4'000, 1'000);

  // Set back a day under the game, an hour and a half after the last answer.
  Skip(kTrueWait / 1000);
  EXPECT_EQ(Items().GetNum(kTicket), 3);
  api.SaveServerTime(Clock::UnixMilliseconds() + kDay);
  Skip(5400);
  const int64_t trueNow = api.GetServerTime();
  EXPECT_EQ(Items().GetNum(kTicket), 5);
  Items().Cost(kTicket, 3);
  Skip(2);
  Clock::Manual()->SetUtcNow(Clock::UtcNow().AddDays(-1));
  Skip(2);
  api.SaveServerTime(trueNow + 6'000);
  Skip(2);
  EXPECT_EQ(Items().GetNum(kTicket), 2);
  EXPECT_GT(refills.GetNextClaimCD(kTicket), kInterval - 60'000);
}

// A wait begun before the server's first answer is on the device's clock, here a day behind the server's: once the
// answer tells the time, it still counts from when it began, and refills nothing at once.
TEST_F(ItemRefillTest, AWaitBegunBeforeAnyAnswerOnAClockBehindGivesNothingEarlyOnceTheTimeIsTold) {
  constexpr int64_t kInterval = 1'800'000, kDay = 86'400'000;
  Items().PayAndGet(kTicket, 2);
  Skip(2);
  ASSERT_TRUE(refills.IsWaiting(kTicket));
  APIManager::Instance().SaveServerTime(Clock::UnixMilliseconds() + kDay);
  Skip(2);
  EXPECT_EQ(Items().GetNum(kTicket), 2);
  EXPECT_GT(refills.GetNextClaimCD(kTicket), kInterval - 10'000);
}

struct ClockPutRight {
  const char* how;
  int64_t behind;
  bool restarted;
};
void PrintTo(const ClockPutRight& clock, std::ostream* out) { *out << clock.how; }

class ItemRefillAfterAClockPutRight : public ItemRefillTest, public testing::WithParamInterface<ClockPutRight> {};

// A wait begun before any answer, on a clock a day behind or as the server's, then the device's clock put right and the
// game closed for 40 minutes before the answer: the wait counts from when it began, one ticket given and the next in
// 20 minutes. Within the same start of the device, the time since the device was switched on tells how far behind the
// clock was; after another, the clock is taken to stand as it stood.
TEST_P(ItemRefillAfterAClockPutRight, AWaitBegunBeforeAnyAnswerCountsFromWhenItBegan) {
  constexpr int64_t kInterval = 1'800'000, kClosed = 2'400'000;
  const auto& [how, behind, restarted] = GetParam();
  Clock::Manual()->SetUptime("first", 600);
  Items().PayAndGet(kTicket, 2);
  Skip(2);
  ASSERT_TRUE(refills.IsWaiting(kTicket));
  Clock::Manual()->Advance(static_cast<double>(kClosed) / 1000);
  Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromSeconds(static_cast<double>(behind) / 1000));
  if (restarted) Clock::Manual()->SetUptime("second", 60);
  APIManager::Instance().SaveServerTime(Clock::UnixMilliseconds());
  Skip(2);
  EXPECT_EQ(Items().GetNum(kTicket), 3);
  EXPECT_NEAR(refills.GetNextClaimCD(kTicket), 2 * kInterval - kClosed, 10'000);
}

INSTANTIATE_TEST_SUITE_P(Clocks, ItemRefillAfterAClockPutRight,
                         testing::Values(ClockPutRight{"ADayBehind", 86'400'000, false},
                                         ClockPutRight{"AsTheServers", 0, false},
                                         ClockPutRight{"AsTheServersTheDeviceStartedAgain", 0, true}),
                         [](const testing::TestParamInfo<ClockPutRight>& info) { return std::string(info.param.how); });

// Until the server has told its time its clock is the device's, which may have been set back while the game was
// closed: a countdown then counts from the moment last seen, and on as time passes. The server's time, once told,
// counts as it is.
TEST_F(ItemModelTest, CountsDownFromTheMomentLastSeenUntilTheServerTellsTheTime) {
  constexpr uint64_t kDay = 86'400'000, kLeft = 1'800'000;
  StorageActivity& stored = StorageManager::GetStorage<StorageM3Game>()->ActivityData();
  const uint64_t seen = Clock::UnixMilliseconds() + kDay;
  stored.SetItemsCheckedTime(seen);
  const auto lightning = stored.Items().GetOrAdd(kLightning);
  lightning->SetId(kLightning);
  lightning->SetTimestamp(seen + kLeft);
  StepSeconds(1.5);
  EXPECT_NEAR(static_cast<double>(Items().GetCountdown(kLightning)), kLeft, 2'000);
  Skip(600);
  StepSeconds(1.5);
  EXPECT_NEAR(static_cast<double>(Items().GetCountdown(kLightning)), kLeft - 600'000, 4'000);
  EXPECT_GE(stored.ItemsCheckedTime(), seen + 598'000);

  APIManager::Instance().SaveServerTime(Clock::UnixMilliseconds());
  EXPECT_NEAR(static_cast<double>(Items().GetCountdown(kLightning)), kDay + kLeft - 600'000, 4'000);
}

// Unlimited lightning and a week's frame given before any answer on a clock a day behind, then the clock put right and
// the server's time told: within the same start of the device, both keep the time they had left.
TEST_F(ItemModelTest, TimesGivenBeforeAnyAnswerOnAClockBehindKeepTheirLengthOnceItIsPutRight) {
  constexpr double kDaySeconds = 86'400, kPassed = 600;
  Clock::Manual()->SetUptime("first", 600);
  Items().PayAndGet({kTimedLightning, kTimedLightning, kTimedFrame}, {1, 1, 1});
  const uint64_t lightning = Items().GetCountdown(kLightning), frame = Items().GetCountdown(kTimedFrame);
  ASSERT_EQ(lightning, 1'800'000u);
  Skip(kPassed);
  Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromSeconds(kDaySeconds));
  APIManager::Instance().SaveServerTime(Clock::UnixMilliseconds());
  StepSeconds(1.5);
  EXPECT_NEAR(static_cast<double>(Items().GetCountdown(kLightning)), lightning - kPassed * 1000, 4'000);
  EXPECT_NEAR(static_cast<double>(Items().GetCountdown(kTimedFrame)), frame - kPassed * 1000, 4'000);
}

// A moment seen on a clock set forward offline is given up once the server tells an earlier time, though no countdown
// runs: the next start before the server's reply counts from the true time, not from that future.
TEST_F(ItemModelTest, GivesUpAMomentSeenAheadOfTheTimeTheServerTells) {
  StorageActivity& stored = StorageManager::GetStorage<StorageM3Game>()->ActivityData();
  stored.SetItemsCheckedTime(Clock::UnixMilliseconds() + 86'400'000);
  StepSeconds(1.5);
  ASSERT_GT(stored.ItemsCheckedTime(), Clock::UnixMilliseconds() + 86'000'000)
      << "held until the server tells the time";
  APIManager::Instance().SaveServerTime(Clock::UnixMilliseconds());
  StepSeconds(1.5);
  EXPECT_LE(stored.ItemsCheckedTime(), Clock::UnixMilliseconds());
  EXPECT_GT(stored.ItemsCheckedTime(), Clock::UnixMilliseconds() - 3'000);
}

// A countdown that runs on while nothing else happens is no change of the profile, before the server has told the time
// and after: it is not saved or sent to the server again for every second of it.
TEST_F(ItemModelTest, ARunningCountdownIsNoChangeOfTheProfile) {
  const StorageManager& storage = StorageManager::Instance();
  Items().AddDuration(kLightning, 3600, true);
  for (const bool told : {false, true}) {
    if (told) APIManager::Instance().SaveServerTime(Clock::UnixMilliseconds());
    StepSeconds(2);
    const uint64_t version = storage.LocalVersion();
    StepSeconds(90);
    ASSERT_TRUE(Items().IsUnlimitedItem(kLightning));
    EXPECT_EQ(storage.LocalVersion(), version) << (told ? "told" : "not told");
  }
}

TEST_F(ItemModelTest, GivesAnOldProfileOnlyTheModesItemsAndOnlyOnce) {
  StorageManager::GetStorage<StorageM3Game>()->ActivityData().SetIsInit(true);
  ItemAutoClaimModel::Instance().ClaimInitItem();
  ItemAutoClaimModel::Instance().ClaimInitItem();
  EXPECT_EQ(Items().GetNum(kCash), Items().GetConfigById(kCash)->InitialNum);
  EXPECT_EQ(Items().GetNum(kEnergy), 0);
}

}  // namespace
}  // namespace velmora

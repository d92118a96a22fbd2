#include <gtest/gtest.h>

#include <csignal>

#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "drive/shopping.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/core/utf8.h"
#include "engine/data/format.h"
#include "engine/text/rich_text.h"
#include "framework/events/event_enum.h"
#include "game/tile/progress/level_group_system.h"
#include "journeys/killed_run.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "platform/store/desktop_store.h"
#include "proto/payment.pb.h"
#include "server/local_server.h"
#include "shop/core/shop_model.h"
#include "shop/core/shop_rows.h"
#include "shop/iap/iap_manager.h"
#include "shop/iap/payment_book.h"
#include "shop/offers/piggy_bank_model.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kPay = "SimulatedPurchase/ButtonPay";

int CoinsGained() {
  return UserData::Instance().GetRes(ResourceId::Coin) - GlobalConfigManager::Instance().GetNumValue("InitCoin");
}
DesktopStore& Store() { return storeService.StandIn(); }
IAPManager& Purchases() { return *IAPManager::Current(); }
const CoinPurchase kCoins{kFirstCoinsProduct, EventEnum::OnIAPItemPaid, &CoinsGained};
bool IsSettled() { return IsSettled(kCoins); }

// The first coins of the shop's first page, by taps from the lobby.
void TapToBuyCoins(Driver& game) {
  OpenShop(game);
  TapBuyFirstCoins(game);
}

void Claim(Driver& game) {
  const auto rewards = [] { return UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward); };
  game.WaitUntil("the rewards", [&] { return rewards() != nullptr; });
  game.Tap(rewards()->Child("Button"));
  game.WaitUntil("the claim", [&] { return !rewards(); });
}

using Shopping = EngineTest;

TEST_F(Shopping, APlayerCancelsThenBuysCoinsAndABundle) {
  Driver game;
  game.EnterLobby();
  OpenShop(game);
  const Ref<Node> coins = game.Find("=1,100")->Parent();

  game.Tap(coins->Child("ButtonBuy"));
  game.Tap("SimulatedPurchase/ButtonCancel");
  game.Wait(1);
  EXPECT_EQ(CoinsGained(), 0);
  EXPECT_FALSE(ShopModel::Instance().IsPaying());

  game.Tap(coins->Child("ButtonBuy"));
  game.Tap(kPay);
  Claim(game);
  EXPECT_EQ(CoinsGained(), kFirstCoins);
  EXPECT_EQ(CentsBooked(), kFirstCoinsCents);
  EXPECT_TRUE(IsSettled());

  // The shop steps aside while the rewards fly to the lobby's bars, and comes back built anew.
  const int shuffles = UserData::Instance().GetRes(ResourceId::Shuffle);
  game.Tap(game.WaitFor("=Welcome Bundle")->Parent()->Child("ButtonBuy"));
  game.Tap(kPay);
  Claim(game);
  EXPECT_EQ(CoinsGained(), kFirstCoins + 1500);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Shuffle), shuffles + 2);
  EXPECT_TRUE(EnergyModel::Instance().IsEnergyUnlimited());

  // Bought once, the limited bundle is no longer offered.
  game.WaitFor("ButtonShowMore");
  EXPECT_FALSE(game.Sees("=Welcome Bundle"));
  game.Tap("UIShopMain/ButtonClose");
  game.WaitForGone("UIShopMain");
}

// A sale that the store cannot write down, as when the disk fills while its sheet is open, is refused in words that
// name the disk, and nothing is given.
TEST_F(Shopping, ASaleTheStoreCannotWriteDownIsRefusedForTheDisk) {
  Driver game;
  game.EnterLobby();
  TapToBuyCoins(game);
  game.WaitFor(kPay);
  std::filesystem::create_directories(Files::DataFolder() / "simulated-store.json" / "in-the-way");
  game.Tap(kPay);
  game.WaitFor("UIPopupNotice/MiddleGroup/TextHint", 2);
  EXPECT_EQ(game.TextOf("UIPopupNotice/MiddleGroup/TextHint"), Localized("UI_storagefull_notice_text"));
  EXPECT_EQ(CoinsGained(), 0);
  EXPECT_FALSE(ShopModel::Instance().IsPaying());
}

TEST_F(Shopping, APlayerRemovesTheAdsAndRestoresThemToANewProfile) {
  Driver game;
  game.EnterLobby();
  OpenShop(game);
  TapBuyNoAds(game);
  game.Tap(kPay);
  game.WaitUntil("the ads to go", [] { return ShopRows::Record().GotNoAds(); });
  // The shop stays, without the offer.
  game.Wait(0.5);
  EXPECT_TRUE(game.Sees("UIShopMain"));
  EXPECT_FALSE(game.Sees("=No Ads"));

  ShopRows::Record().SetGotNoAds(false);
  ShopModel::Instance().RestorePurchase();
  game.WaitFor("=Your purchases have been restored.");
  EXPECT_TRUE(ShopRows::Record().GotNoAds());
  EXPECT_EQ(StorageManager::GetStorage<StorageCommon>()->RevenueCount(), 1u);
}

TEST_F(Shopping, WinsFlyIntoThePiggyBankAndAPlayerBuysIt) {
  constexpr int kWins = 16;
  Driver game;
  game.EnterLobby();
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(20);
  ShopRows::Record().PurchasedShopItemList().Add(kFirstCoinsRow);
  PiggyBankModel& bank = PiggyBankModel::Instance();
  bank.UpdatePiggyBank();
  for (int win = 0; win < kWins; ++win) bank.AwardPigBank();
  const int saved = kWins * bank.PigBankConfig()->LevelGem;

  const RoutineHandle flight = StartGlobalRoutine(bank.FlyPigBankCollect());
  game.WaitUntil("the coins to land", [&] { return !flight; });
  game.Tap(game.WaitFor("=" + FormatValue(saved, "N0"))->Parent());
  game.Tap("UIPopupPigBank/BuyButton");
  game.Tap(kPay);
  Claim(game);
  EXPECT_EQ(CoinsGained(), saved);
  EXPECT_FALSE(bank.IsPiggyBankOpen());
}

// The store took the payment as the game stopped, before the game had heard of it, and the process goes on: the next
// start of the game in it delivers the goods once and settles the payment.
TEST_F(Shopping, APaymentLeftAtTheStoreArrivesOnceAtTheNextStartInTheSameProcess) {
  {
    Driver game;
    game.EnterLobby();
    Store().Pay(kFirstCoinsProduct);
  }
  Driver game;
  game.EnterLobby();
  game.WaitUntil(
      "the payment to be settled", [] { return CoinsGained() > 0 && IsSettled(); },
      IAPManager::checkPendingPurchaseInterval + 2);
  WaitForPaymentScan(game);
  EXPECT_EQ(CoinsGained(), kFirstCoins);
  EXPECT_EQ(CentsBooked(), kFirstCoinsCents);
  EXPECT_EQ(Store().SalesMade(), 1);
}

void ExpectAfterRestart(int purchases) {
  Driver game;
  game.EnterLobby();
  game.Wait(2);
  EXPECT_EQ(CoinsGained(), purchases * kFirstCoins);
  WaitForPaymentScan(game);
  EXPECT_EQ(CoinsGained(), purchases * kFirstCoins);
  EXPECT_EQ(CentsBooked(), purchases * kFirstCoinsCents);
  if (purchases > 0) EXPECT_TRUE(IsSettled());
}

// The store's note that a sale was confirmed does not reach its disk, while the game's saves do: the next start hears
// of the sale again after its payment was closed, and gives nothing for it a second time.
TEST_F(Shopping, ASaleReportedAgainAfterItsPaymentWasClosedArrivesOnce) {
  const auto ledger = Files::DataFolder() / "simulated-store.json";
  std::string paid;
  {
    Driver game;
    game.EnterLobby();
    TapToBuyCoins(game);
    game.Tap(kPay);
    paid = Files::Read(ledger);
    ASSERT_TRUE(Store().IsUnconfirmed(kFirstCoinsProduct));
    std::filesystem::remove(ledger);
    std::filesystem::create_directories(ledger / "in-the-way");
    Claim(game);
    game.WaitUntil("the payment to be closed", [] { return !Purchases().GetPaymentId(kFirstCoinsProduct); });
    ASSERT_EQ(CoinsGained(), kFirstCoins);
  }
  std::filesystem::remove_all(ledger);
  Files::Write(ledger, paid);
  ExpectAfterRestart(1);
  EXPECT_FALSE(Store().IsUnconfirmed(kFirstCoinsProduct));
}

class KilledPurchase : public EngineTest, public testing::WithParamInterface<PurchaseMoment> {};

TEST_P(KilledPurchase, ArrivesOnceIfItWasPaid) {
  PlayAndKill([](Driver& game) {
    TapToBuyCoins(game);
    GetParam().reach(game, kCoins);
  });
  ExpectAfterRestart(GetParam().isPaid ? 1 : 0);
}

// The same coins bought again after the restart, while the server hears of no delivery: the interrupted payment and the
// new one are open at once for one product, until the server is back. Each charge arrives and is booked once, each
// payment is finished, and a later start finds nothing more to give.
TEST_P(KilledPurchase, AndTheSameBoughtAgainWhileTheServerIsDownArriveOnceEach) {
  PlayAndKill([](Driver& game) {
    TapToBuyCoins(game);
    GetParam().reach(game, kCoins);
  });
  const int charged = (GetParam().isPaid ? 1 : 0) + 1;
  {
    Driver game;
    game.Server().Expect("CFulfillPayment", {.httpStatus = 503, .times = 1000});
    game.EnterLobby();
    WaitForPaymentScan(game);
    Store().answer = DesktopStore::Answer::Pay;
    ShopModel::Instance().Purchase(kFirstCoinsRow);
    Claim(game);
    EXPECT_EQ(CoinsGained(), charged * kFirstCoins);
    EXPECT_EQ(Store().SalesMade(), charged);
    EXPECT_FALSE(IsSettled());

    game.Server().ClearScripts();
    WaitForPaymentScan(game);
    EXPECT_EQ(CoinsGained(), charged * kFirstCoins);
    EXPECT_EQ(CentsBooked(), charged * kFirstCoinsCents);
    EXPECT_EQ(StorageManager::GetStorage<StorageCommon>()->RevenueCount(), static_cast<uint64_t>(charged));
    EXPECT_TRUE(IsSettled());
  }
  ExpectAfterRestart(charged);
}
INSTANTIATE_TEST_SUITE_P(When, KilledPurchase, testing::ValuesIn(kPurchaseMoments), testing::PrintToStringParamName());

struct Cut {
  const char* request;
  int purchases;

  friend void PrintTo(const Cut& cut, std::ostream* out) { *out << cut.request; }
};

class CutServer : public EngineTest, public testing::WithParamInterface<Cut> {};

TEST_P(CutServer, CostsNoPaidGoodsAndRepeatsNone) {
  PlayAndKill([](Driver& game) {
    game.Server().Expect(GetParam().request, {.cut = true, .times = 100});
    Store().answer = DesktopStore::Answer::Pay;
    TapToBuyCoins(game);
    game.WaitUntil("the end", [] { return !ShopModel::Instance().IsPaying() && !Purchases().IsPurchaseInProgress(); });
  });
  ExpectAfterRestart(GetParam().purchases);
}
INSTANTIATE_TEST_SUITE_P(At, CutServer, testing::Values(Cut{"CPreparePayment", 0}, Cut{"CFulfillPayment", 1}),
                         testing::PrintToStringParamName());

TEST_F(Shopping, APaymentThatNobodyAskedForWaitsForTheServerAndArrives) {
  PlayAndKill([](Driver& game) {
    game.Server().Expect("CPreparePayment", {.cut = true, .times = 100});
    Store().Pay(kFirstCoinsProduct);
    game.Wait(2);
  });
  ExpectAfterRestart(1);
}

TEST_F(Shopping, APaymentThatCameDuringAnotherPurchaseOutlastsAKill) {
  PlayAndKill([](Driver& game) {
    ShopModel::Instance().Purchase(kFirstCoinsRow);
    game.Tap("SimulatedPurchase/ButtonCancel");
    game.WaitForGone("SimulatedPurchase");
    ShopModel::Instance().Purchase(kFirstCoinsRow + 1);
    game.WaitFor(kPay);
    Store().Pay(kFirstCoinsProduct);
    game.WaitUntil("the store to let go of it", [] { return !Store().IsUnconfirmed(kFirstCoinsProduct); });
  });
  ExpectAfterRestart(1);
}

TEST_F(Shopping, GoodsPaidWhileTheServerIsDownArriveOnceThroughARestartAndItsReturn) {
  const LocalServer::Script kDown = {.httpStatus = 503, .times = 1000};
  PlayAndKill([&](Driver& game) {
    game.Server().Expect("CFulfillPayment", kDown);
    Store().answer = DesktopStore::Answer::Pay;
    TapToBuyCoins(game);
    Claim(game);
  });

  Driver game;
  game.Server().Expect("CFulfillPayment", kDown);
  game.EnterLobby();
  WaitForPaymentScan(game);
  EXPECT_EQ(CoinsGained(), kFirstCoins);
  EXPECT_FALSE(IsSettled());
  game.Server().ClearScripts();
  WaitForPaymentScan(game);
  EXPECT_EQ(CoinsGained(), kFirstCoins);
  EXPECT_EQ(CentsBooked(), kFirstCoinsCents);
  EXPECT_TRUE(IsSettled());
}

TEST_F(Shopping, AFailedFulfilmentIsSentAgainEvenIfTheProductWasBoughtAgain) {
  Driver game;
  game.EnterLobby();
  Store().answer = DesktopStore::Answer::Pay;
  game.Server().Expect("CFulfillPayment", {.httpStatus = 500});
  for (int purchase = 0; purchase < 2; ++purchase) {
    ShopModel::Instance().Purchase(kFirstCoinsRow);
    Claim(game);
  }
  WaitForPaymentScan(game);
  EXPECT_EQ(game.Server().Received("CFulfillPayment").size(), 3u);
  EXPECT_EQ(CoinsGained(), 2 * kFirstCoins);
  EXPECT_TRUE(IsSettled());
}

TEST_F(Shopping, NoFailureBlocksTheNextPurchase) {
  Driver game;
  game.EnterLobby();
  ShopModel& shop = ShopModel::Instance();
  const auto buy = [&] {
    shop.Purchase(kFirstCoinsRow);
    game.Wait(1);
    EXPECT_FALSE(shop.IsPaying() || Purchases().IsPurchaseInProgress());
  };

  Store().answer = DesktopStore::Answer::Fail;
  buy();
  Store().answer = DesktopStore::Answer::Pay;
  game.Server().Expect("CPreparePayment", {.reply = std::make_shared<proto::SPreparePayment>()});
  buy();
  shop.Purchase(kFirstCoinsRow + 1);
  shop.OnPurchased(true, "no.such.product", nullptr, PurchaseFailureReason::Unknown);
  EXPECT_FALSE(shop.IsPaying());
  game.Wait(1);
  const int before = CoinsGained();
  EXPECT_EQ(before, GlobalConfigManager::Instance().GetTableShopByID(kFirstCoinsRow + 1)->amount);

  // Withdrawn from sale between the payment and its delivery.
  shop.Purchase(kFirstCoinsRow);
  game.WaitUntil("the payment", [] { return Store().IsUnconfirmed(kFirstCoinsProduct); });
  Store().SetAvailable(kFirstCoinsProduct, false);
  game.Wait(1);
  EXPECT_FALSE(Purchases().IsPurchaseInProgress());
  EXPECT_EQ(CoinsGained(), before + kFirstCoins);
}

// The game lost its record of a paid payment: the next start closes the payment that the server opened for it, and
// opens no other.
TEST_F(Shopping, AChargeWhoseRecordIsLostClosesThePaymentTheServerHoldsOpen) {
  PlayAndKill([](Driver& game) {
    TapToBuyCoins(game);
    PurchaseMoments::PayAndWaitFor(game, [] { return Store().IsUnconfirmed(kFirstCoinsProduct); });
  });
  Preferences::DeleteKey(PaymentBook::kOpenKey);
  Preferences::Close();

  Driver game;
  game.EnterLobby();
  game.WaitUntil(
      "the payment to be settled", [] { return CoinsGained() > 0 && IsSettled(); },
      IAPManager::checkPendingPurchaseInterval + 2);
  EXPECT_EQ(CoinsGained(), kFirstCoins);
  EXPECT_TRUE(game.Server().Received("CPreparePayment").empty());
  EXPECT_EQ(game.Server().Received("CFulfillPayment").size(), 1u);
}

// What the window says while the disk is faulty.
std::string CannotSaveReason(Faults::Disk fault) {
  return Localized(fault == Faults::Disk::Full ? "UI_cannot_save_NoSpace" : "UI_cannot_save_ReadOnly");
}

class FaultyDisk : public EngineTest, public testing::WithParamInterface<Faults::Disk> {
 protected:
  // The saved game's store is opened through the faults from the start.
  FaultyDisk() { Faults::SetDisk(Faults::Disk::Sound); }
};

// While the game cannot be saved nothing is charged, and the player is told why and where; once room is made, the
// window says so and the shop sells again.
TEST_P(FaultyDisk, ChargesNothingAndSaysWhyUntilSavesWorkAgain) {
  Driver game;
  game.EnterLobby();
  Faults::SetDisk(GetParam());
  ShopModel::Instance().Purchase(kFirstCoinsRow);
  game.WaitFor("UIPopupCannotSave/Reason");
  EXPECT_EQ(game.TextOf("UIPopupCannotSave/Reason"), CannotSaveReason(GetParam()));
  // As it shows, without the tags that keep each of its names whole on a line.
  EXPECT_EQ(Utf8::Encode(RichText::Parse(game.TextOf("UIPopupCannotSave/Folder")).characters),
            Files::DataFolder().string());
  game.Tap("UIPopupCannotSave/ButtonOk");
  game.WaitForGone("UIPopupCannotSave");

  OpenShop(game);
  game.Tap(game.WaitFor("=Welcome Bundle")->Parent()->Child("ButtonBuy"));
  game.WaitFor("UIPopupCannotSave/Reason");
  game.Wait(1);
  EXPECT_FALSE(game.Sees("SimulatedPurchase"));
  EXPECT_EQ(Store().SalesMade(), 0);
  EXPECT_FALSE(ShopModel::Instance().IsPaying());
  game.Tap("UIPopupCannotSave/ButtonOk");
  game.WaitForGone("UIPopupCannotSave");

  Faults::SetDisk(Faults::Disk::Sound);
  game.WaitFor("UIPopupCannotSave/Reason", 10);
  EXPECT_EQ(game.TextOf("UIPopupCannotSave/Reason"), Localized("UI_saved_again_desc"));
  game.Tap("UIPopupCannotSave/ButtonOk");
  game.WaitForGone("UIPopupCannotSave");
  ShopModel::Instance().Purchase(kFirstCoinsRow);
  game.Tap(kPay);
  Claim(game);
  EXPECT_EQ(CoinsGained(), kFirstCoins);
}

// A store that cannot be written from the start: the window waits for no change of scene to be seen at the home.
TEST_P(FaultyDisk, SaysSoAtTheHomeWhenSavesFailFromTheStart) {
  {
    Driver game;
    game.EnterLobby();
  }
  Preferences::Close();
  Faults::SetDisk(GetParam());
  Driver game;
  game.EnterLobby();
  game.Wait(2);
  ASSERT_TRUE(game.Sees("UIPopupCannotSave/Reason"));
  EXPECT_EQ(game.TextOf("UIPopupCannotSave/Reason"), CannotSaveReason(GetParam()));
  game.Tap("UIPopupCannotSave/ButtonOk");
  game.WaitForGone("UIPopupCannotSave");
  game.Wait(2);
  EXPECT_FALSE(game.Sees("UIPopupCannotSave"));
}

// The disk fails between the charge and the delivery: the goods shown are not on the disk, so the payment stays open
// at the store and the server. Whether the game is killed before a save succeeds or after, the next start has the
// goods once and the payment closed.
void PayAsSavesFailAndKill(Faults::Disk fault, bool mendedFirst) {
  PlayAndKill([&](Driver& game) {
    TapToBuyCoins(game);
    game.WaitFor(kPay);
    Faults::SetDisk(fault);
    game.Tap(kPay);
    game.WaitUntil("the coins shown", [] { return CoinsGained() > 0; });
    game.WaitFor("UIPopupCannotSave/Reason");
    game.Wait(2);
    if (!mendedFirst) return;
    Faults::SetDisk(Faults::Disk::Sound);
    game.WaitUntil(
        "the payment to be settled", [] { return IsSettled(); }, IAPManager::checkPendingPurchaseInterval + 10);
  });
}

TEST_P(FaultyDisk, GoodsPaidAsSavesFailArriveOnceAfterAKill) {
  PayAsSavesFailAndKill(GetParam(), /*mendedFirst=*/false);
  ExpectAfterRestart(1);
}

TEST_P(FaultyDisk, GoodsPaidAsSavesFailAreSettledOnceSavesWorkAgain) {
  PayAsSavesFailAndKill(GetParam(), /*mendedFirst=*/true);
  ExpectAfterRestart(1);
}

// A reward that the game keeps alone is kept with the mark that it was taken: claimed while saves fail, the player is
// told, and after the game has closed without a save the day's reward is there to take again, once.
TEST_P(FaultyDisk, ADailyRewardClaimedWhileSavesFailIsOfferedAgainAfterTheGameCloses) {
  constexpr int kLateLevel = 25;
  const auto sign = []() -> DailySignModel& { return DailySignModel::Instance(); };
  int coins = 0;
  {
    Driver game;
    game.EnterLobby();
    LevelGroupSystem::Instance().DebugJumpLevel(kLateLevel);
    ASSERT_TRUE(sign().IsOpen() && sign().CheckIsHaveCanClaim());
    StorageManager::Instance().SaveToLocal();
    ASSERT_TRUE(Preferences::Save());
    coins = CoinsGained();
    Faults::SetDisk(GetParam());
    ASSERT_TRUE(sign().TryClaimBonus({}));
    game.WaitFor("UIPopupCannotSave/Reason");
    EXPECT_EQ(game.TextOf("UIPopupCannotSave/Reason"), CannotSaveReason(GetParam()));
    EXPECT_FALSE(sign().CheckIsHaveCanClaim());
  }
  // Closed while the disk still fails, and all that was held in memory gone with it.
  Preferences::Close();
  Faults::SetDisk(Faults::Disk::Sound);
  {
    Driver game;
    game.EnterLobby();
    EXPECT_EQ(CoinsGained(), coins);
    ASSERT_TRUE(sign().CheckIsHaveCanClaim());
    ASSERT_TRUE(sign().TryClaimBonus({}));
    game.Tap(game.WaitFor("CommonGetReward/Button"));
    game.Wait(1);
    coins = CoinsGained();
  }
  Driver game;
  game.EnterLobby();
  EXPECT_FALSE(sign().CheckIsHaveCanClaim());
  EXPECT_EQ(CoinsGained(), coins);
}

INSTANTIATE_TEST_SUITE_P(Disk, FaultyDisk, testing::Values(Faults::Disk::Full, Faults::Disk::ReadOnly),
                         [](const auto& info) { return info.param == Faults::Disk::Full ? "Full" : "ReadOnly"; });

}  // namespace
// With the network up and the server unreachable, from the start or from the moment of the purchase, a price button
// says that the server did not answer as soon as that is known, and a server that answers what cannot be read says
// so: neither is called a lost connection.
struct Outage {
  const char* name;
  bool server;
  LocalServer::Script answer;
  const char* text;

  friend void PrintTo(const Outage& outage, std::ostream* out) { *out << outage.name; }
};

class Unreachable : public EngineTest, public testing::WithParamInterface<Outage> {};

TEST_P(Unreachable, ABuyButtonSaysSoAtOnce) {
  const Outage& outage = GetParam();
  Driver game({.server = outage.server});
  game.EnterLobby();
  if (outage.server) game.Server().Expect("CPreparePayment", outage.answer);
  OpenShop(game);
  TapBuyFirstCoins(game);
  game.WaitFor("UIPopupNotice/MiddleGroup/TextHint", 1);
  EXPECT_EQ(game.TextOf("UIPopupNotice/MiddleGroup/TextHint"), Localized(outage.text));
  EXPECT_FALSE(ShopModel::Instance().IsPaying());
}

INSTANTIATE_TEST_SUITE_P(
    Server, Unreachable,
    testing::Values(
        Outage{"FromTheStart", false, {}, "UI_answer_not_received"},
        Outage{"FromThePurchase", true, {.cut = true, .times = 100}, "UI_answer_not_received"},
        Outage{"AnsweringJunk", true, {.headers = {{"x-gzip", {"1"}}}, .times = 100}, "UI_answer_not_understood"},
        // As the server answers what its full disk could not keep.
        Outage{"RefusingIt", true, {.error = ErrorCode::UnknownError, .times = 100}, "UI_purchase_refused"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace velmora

/*
 * Takes DesktopStore through starts, sales, refusals and confirmations, and compares what its
 * listener heard. Start() makes a new store and a new listener on the same data folder, so a
 * second Start() plays a restart in which the ledger file carries the sales over. Answers to
 * Initialize and InitiatePurchase come on later frames, so a test steps before it looks.
 */
#include <gmock/gmock.h>

#include "engine/core/files.h"
#include "platform/store/desktop_store.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

using testing::ElementsAre;
using Kind = EProductType;

// Writes down what the store tells it.
struct Listener : StoreListener {
  void OnInitialized() override { heard.push_back("started"); }
  void OnInitializeFailed(StoreStartFailure reason, const std::string&) override {
    heard.push_back(fmt::format("not started: {}", EnumName(reason)));
  }
  Processing ProcessPurchase(ProductPtr product) override {
    heard.push_back("paid " + product->id);
    return processing;
  }
  void OnPurchaseFailed(ProductPtr product, PurchaseFailureReason reason) override {
    heard.push_back(fmt::format("refused {}: {}", product->id, EnumName(reason)));
  }

  std::vector<std::string> heard;
  // Pending leaves a payment unconfirmed until ConfirmPendingPurchase; Complete settles it within
  // the callback.
  Processing processing = Processing::Pending;
};

class SimulatedStore : public EngineTest {
 protected:
  SimulatedStore() {
    // A ledger left in the folder would be read at the next start and its sales reported into this
    // test.
    std::filesystem::remove(Files::DataFolder() / "simulated-store.json");
    // A static hook, set before a store initializes. An empty answer makes a product unavailable,
    // as "withdrawn" is; the price 1.99 shows as "$1.99".
    DesktopStore::catalogue = [](const std::string& id) -> std::optional<DesktopStore::Listing> {
      if (id == "withdrawn") return std::nullopt;
      return DesktopStore::Listing{id, "", 1.99};
    };
  }
  // The hook is static and would outlive the fixture.
  ~SimulatedStore() override { DesktopStore::catalogue = nullptr; }

  // A store as the game finds it at a start.
  std::unique_ptr<DesktopStore> Start() {
    auto store = std::make_unique<DesktopStore>();
    // Replaced at each start, so that `heard` holds only what was said since then.
    listener = std::make_shared<Listener>();
    store->answer = DesktopStore::Answer::Pay;
    store->Initialize({{"coins", Kind::CONSUMABLE}, {"noads", Kind::NONCONSUMABLE}, {"withdrawn", Kind::CONSUMABLE}},
                      listener);
    return store;
  }

  std::shared_ptr<Listener> listener;
};

TEST_F(SimulatedStore, AnswersOnALaterFrameAndHoldsAnUnconfirmedPaymentUntilItIsConfirmed) {
  auto store = Start();
  EXPECT_TRUE(listener->heard.empty());
  Step(2);
  EXPECT_THAT(listener->heard, ElementsAre("started"));
  EXPECT_EQ(store->FindProduct("coins")->localizedPriceString, "$1.99");
  EXPECT_FALSE(store->FindProduct("withdrawn")->availableToPurchase);

  store->InitiatePurchase("coins");
  // Still only "started": the purchase does not call back from within the call.
  EXPECT_EQ(listener->heard.size(), 1u);
  Step(3);
  EXPECT_THAT(listener->heard, ElementsAre("started", "paid coins"));
  EXPECT_TRUE(store->IsUnconfirmed("coins"));

  // Reported again at each start, until the game confirms it; a consumable is then gone.
  store = Start();
  Step(3);
  EXPECT_THAT(listener->heard, ElementsAre("started", "paid coins"));
  EXPECT_TRUE(store->FindProduct("coins")->HasReceipt());
  store->ConfirmPendingPurchase("coins");
  store = Start();
  Step(3);
  EXPECT_THAT(listener->heard, ElementsAre("started"));
  EXPECT_FALSE(store->FindProduct("coins")->HasReceipt());
}

// A store sells nothing that it cannot write down: a sale lost from its ledger would be paid for and never reported
// again at the next start.
TEST_F(SimulatedStore, RefusesASaleThatItsLedgerCannotKeep) {
  auto store = Start();
  Step(2);
  const auto ledger = Files::DataFolder() / "simulated-store.json";
  // A directory with something in it stands at the ledger's path, so no file can be written there
  // or renamed over it.
  std::filesystem::create_directories(ledger / "in-the-way");
  store->InitiatePurchase("coins");
  Step(3);
  EXPECT_THAT(listener->heard, ElementsAre("started", "refused coins: NoStorage"));
  EXPECT_FALSE(store->IsUnconfirmed("coins"));
  EXPECT_FALSE(store->FindProduct("coins")->HasReceipt());
  EXPECT_EQ(store->SalesMade(), 0);

  // The same store sells again once the path is free, so the refusal left nothing behind in it.
  std::filesystem::remove_all(ledger);
  store->InitiatePurchase("coins");
  Step(3);
  EXPECT_EQ(listener->heard.back(), "paid coins");
  EXPECT_EQ(store->SalesMade(), 1);
  store = Start();
  Step(3);
  EXPECT_THAT(listener->heard, ElementsAre("started", "paid coins"));
  // Still 1 after the restart: the count comes back from the ledger, and reporting a payment again
  // is not a new sale.
  EXPECT_EQ(store->SalesMade(), 1);

  // A product already held, refused again for the disk, is still held as it was.
  store->ConfirmPendingPurchase("coins");
  store->InitiatePurchase("noads");
  Step(3);
  const std::string owned = store->FindProduct("noads")->transactionId;
  // The ledger is a file by now and must go before a directory can take its name.
  std::filesystem::remove(ledger);
  std::filesystem::create_directories(ledger / "in-the-way");
  // Pay answers within the call, so no step follows.
  store->Pay("noads");
  EXPECT_EQ(listener->heard.back(), "refused noads: NoStorage");
  EXPECT_TRUE(store->IsUnconfirmed("noads"));
  EXPECT_EQ(store->FindProduct("noads")->transactionId, owned);
  // Coins and the first "noads" make 2; the refused payment is not counted.
  EXPECT_EQ(store->SalesMade(), 2);
}

// A store started again in the same process on another data folder knows only that folder's sales.
TEST_F(SimulatedStore, StartedOnAnotherDataFolderHoldsNothingOfTheLast) {
  auto store = Start();
  Step(2);
  store->InitiatePurchase("coins");
  Step(3);
  ASSERT_TRUE(store->IsUnconfirmed("coins"));

  Files::SetDataFolder(Files::DataFolder() / "another");
  // The same store object and listener go on, so the list grows by "started" alone, with no second
  // "paid coins".
  store->Initialize({{"coins", Kind::CONSUMABLE}}, listener);
  Step(3);
  EXPECT_THAT(listener->heard, ElementsAre("started", "paid coins", "started"));
  EXPECT_FALSE(store->IsUnconfirmed("coins"));
  EXPECT_FALSE(store->FindProduct("coins")->HasReceipt());
  EXPECT_EQ(store->SalesMade(), 0);
}

TEST_F(SimulatedStore, KeepsWhatIsOwnedAndRefusesAsItIsTold) {
  auto store = Start();
  // Set after Start(), which makes a new listener, and before the purchase that it answers.
  listener->processing = StoreListener::Processing::Complete;
  Step(2);
  store->InitiatePurchase("noads");
  Step(3);
  EXPECT_FALSE(store->IsUnconfirmed("noads"));

  store = Start();
  Step(2);
  EXPECT_TRUE(store->FindProduct("noads")->HasReceipt());
  store->InitiatePurchase("noads");
  store->InitiatePurchase("withdrawn");
  // Set before the frames that answer. The first two requests still get their own reasons, since
  // being owned or unavailable counts before the answer the store is told to give.
  store->answer = DesktopStore::Answer::Fail;
  store->failure = PurchaseFailureReason::PaymentDeclined;
  store->InitiatePurchase("coins");
  Step(3);
  EXPECT_THAT(listener->heard, ElementsAre("started", "refused noads: DuplicateTransaction",
                                           "refused withdrawn: ProductUnavailable", "refused coins: PaymentDeclined"));
  EXPECT_EQ(store->GetLastError().code, "PaymentDeclined");

  store->startFailure = StoreStartFailure::AppNotKnown;
  store->Initialize({{"coins", Kind::CONSUMABLE}}, listener);
  Step(2);
  EXPECT_EQ(listener->heard.back(), "not started: AppNotKnown");
}

}  // namespace
}  // namespace velmora

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>

#include "drive/driver.h"
#include "drive/node_search.h"
#include "drive/shopping.h"
#include "economy/items/item_model.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/data/preferences.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/itemstore/item_store_model.h"
#include "modes/triplematch/meta/itemstore/ui_store.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "network/api_manager.h"
#include "platform/store/desktop_store.h"
#include "server/local_server.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

constexpr auto kPay = "SimulatedPurchase/ButtonPay";
constexpr int kDiamonds = 102;
constexpr int kDailyCash = 10, kDiscountedRow = 11, kDailyChest = 12;  // store rows
constexpr int kDailyCashShop = 2750;
constexpr auto kDailyCashProduct = "velmora.tm.daily.cash";
constexpr auto kCashBefore = "TestCashBeforeThePurchase";

int Cash() { return ItemModel::Instance().GetNum(RcModel::kTMCash); }

// Into the mode's lobby, then to the store as a shortfall of diamonds leads there: the exchange's shop button.
Ref<Store::UIStore> OpenTheStore(Driver& game) {
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  // A start after leaving from the mode's lobby opens there.
  if (!RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby)) game.Tap(LobbyPaths::kTripleMatchTab, 15);
  game.WaitFor("UIMain/Root/LevelButton", 10);
  game.WaitUntil("the lobby's steps",
                 [] { return !RcLobTaskSystem::HasInstance() || !RcLobTaskSystem::Instance().IsRunning(); });
  game.WaitUntil("the sales", [] { return Store::Model::Instance().GetSaleConfigByShopId(2753) != nullptr; });
  EXPECT_FALSE(ItemModel::Instance().Cost(kDiamonds, 5));
  game.Tap("UICurrencyExchange/Root/ExchangeBtn");
  game.WaitUntil("the store", [] { return Store::UIStore::Get() && Store::UIStore::Get()->IsRevealed(); });
  return Store::UIStore::Get();
}

Ref<Store::UIStoreItem> Cell(const Ref<Store::UIStore>& store, int row) {
  for (const auto& cell : store->Cells())
    if (cell && cell->GetConfig()->Id == row) return cell;
  return nullptr;
}

// Drags the strip towards the cell, as a player does, until the cell's button lies whole in the strip's view. A drag
// flicks the strip on: where the button is is looked at only once the strip has come to rest.
void TapInCell(Driver& game, const Ref<Store::UIStoreItem>& cell, std::string_view button) {
  const Ref<Node> target = cell->OwnNode().Find("Root/Button/" + std::string(button));
  ASSERT_TRUE(target);
  const Ref<Node> view = game.Find("UIStore/SafeArea/Scroll View/Viewport");
  ASSERT_TRUE(view);
  const Ref<ScrollView> strip = view->Parent()->Get<ScrollView>();
  ASSERT_TRUE(strip);
  const auto atRest = [&] { return !strip->IsDragging() && strip->Velocity() == Vec2(0); };
  game.WaitUntil("the strip at rest", atRest);
  const auto whole = [&] {
    const Rect shown = NodeSearch::ScreenArea(*view), area = NodeSearch::ScreenArea(*target);
    return area.x >= shown.x && area.XMax() <= shown.XMax();
  };
  for (int drag = 0; drag < 8 && !whole(); ++drag) {
    const Vec2 middle = game.PixelOf(view), at = game.PixelOf(target);
    const float reach = NodeSearch::ScreenArea(*view).width * 0.4f;
    const float by = std::clamp(middle.x - at.x, -reach, reach);
    game.Drag({middle.x - by / 2, middle.y}, {middle.x + by / 2, middle.y}, 1);
    game.WaitUntil("the strip at rest", atRest);
  }
  game.Tap(target);
}

void Buy(Driver& game, const Ref<Store::UIStoreItem>& cell) {
  const int cash = Cash();
  TapInCell(game, cell, "Buy");
  game.Tap(kPay);
  game.WaitUntil("the goods", [&] { return Cash() > cash; });
  game.Wait(1);
}

bool Shown(const Ref<Store::UIStoreItem>& cell, std::string_view button) {
  const Ref<Node> node = cell->OwnNode().Find("Root/Button/" + std::string(button));
  return node && node->ActiveInHierarchy();
}

using TMatchItemStoreJourney = EngineTest;

TEST_F(TMatchItemStoreJourney, ADailyOfferSellsOutAndTheSecondChestBoughtEarnsAFreeOne) {
  Driver game;
  game.EnterLobby();
  const Ref<Store::UIStore> store = OpenTheStore(game);
  ASSERT_TRUE(store);

  // One a day: bought once, the cell is sold out.
  const auto daily = Cell(store, kDailyCash);
  int cash = Cash();
  Buy(game, daily);
  EXPECT_EQ(Cash(), cash + 300);
  EXPECT_FALSE(Shown(daily, "Buy"));
  EXPECT_TRUE(Shown(daily, "SoldOut"));

  // Buy two, get one: the second purchase offers the card, and claiming it gives one more chest.
  const auto chest = Cell(store, kDailyChest);
  cash = Cash();
  Buy(game, chest);
  EXPECT_FALSE(Shown(chest, "Get"));
  Buy(game, chest);
  EXPECT_EQ(Cash(), cash + 2 * 1500);
  ASSERT_TRUE(Shown(chest, "Get"));
  TapInCell(game, chest, "Get");
  game.WaitUntil("the free chest", [&] { return Cash() == cash + 3 * 1500; });
  EXPECT_FALSE(Shown(chest, "Get"));
  EXPECT_TRUE(Shown(chest, "Buy"));  // three a day

  game.Tap("UIStore/SafeArea/TopGroup/CloseButton");
  game.WaitUntil("the store to close", [] { return !Store::UIStore::Get(); });
}

// A start while the server's answers break off, as on a train: the store's sales asked for then are asked again once
// the game has logged in and the player comes to the mode's lobby, and the daily chest's second purchase earns its
// free one.
TEST_F(TMatchItemStoreJourney, SalesMissedAtAStartWhileTheServerIsAwayComeWithTheLobbyOnceLoggedIn) {
  Driver game;
  game.Server().Expect("", {.cut = true, .times = 1 << 20});
  game.EnterLobby();
  game.Wait(5);
  ASSERT_EQ(Store::Model::Instance().GetSaleConfigByShopId(2753), nullptr) << "the sales came through the breaks";
  game.Server().ClearScripts();
  game.WaitUntil("the login", [] { return APIManager::Instance().HasLogin(); }, 120);

  const Ref<Store::UIStore> store = OpenTheStore(game);
  ASSERT_TRUE(store);
  const auto chest = Cell(store, kDailyChest);
  Buy(game, chest);
  Buy(game, chest);
  EXPECT_TRUE(Shown(chest, "Get"));
}

// The week's sales as the server dates them, whatever the phone's clock says: with that clock a week behind or a week
// ahead the store shows the second discount beside its full price and the free card's count, as on the clock put right.
class TMatchItemStoreClock : public EngineTest, public testing::WithParamInterface<double> {};

TEST_P(TMatchItemStoreClock, ShowsTheWeeksSalesAsTheServerDatesThem) {
  Driver game;
  game.MoveDeviceClock(GetParam());
  game.EnterLobby();
  const Ref<Store::UIStore> store = OpenTheStore(game);
  ASSERT_TRUE(store);
  game.Wait(1);
  const auto shown = [](const Ref<Store::UIStoreItem>& cell, std::string_view path) {
    const Ref<Node> node = cell->OwnNode().Find("Root/" + std::string(path));
    return node && node->ActiveInHierarchy();
  };
  const auto discounted = Cell(store, kDiscountedRow), chest = Cell(store, kDailyChest);
  ASSERT_TRUE(discounted && chest);
  EXPECT_TRUE(shown(discounted, "Sale/Discount"));
  EXPECT_TRUE(shown(discounted, "Button/Buy/PriceGroup/Original"));
  EXPECT_TRUE(shown(chest, "Sale/Gift"));
}

INSTANTIATE_TEST_SUITE_P(AWeekOff, TMatchItemStoreClock, testing::Values(-8 * 86400.0, 8 * 86400.0),
                         [](const testing::TestParamInfo<double>& info) {
                           return info.param < 0 ? std::string("Behind") : std::string("Ahead");
                         });

// Where the run is killed: once the store has taken the money, or while the goods are being paid out.
struct Kill {
  const char* name;
  bool duringPayout;

  friend void PrintTo(const Kill& kill, std::ostream* out) { *out << kill.name; }
};

class TMatchItemStoreKill : public EngineTest, public testing::WithParamInterface<Kill> {};

TEST_P(TMatchItemStoreKill, APurchaseCutOffIsCreditedOnceAndCountedOnce) {
  const auto run = [] {
    Driver game;
    game.EnterLobby();
    const Ref<Store::UIStore> store = OpenTheStore(game);
    const auto daily = Cell(store, kDailyCash);
    Preferences::SetInt(kCashBefore, Cash());
    Preferences::Save();
    const auto die = [] {
      StorageManager::Instance().SaveToLocal();
      Preferences::Save();
      raise(SIGKILL);
    };
    if (GetParam().duringPayout) EventDispatcher::Instance().AddEventListener(EventEnum::OnIAPItemPaid, die);
    TapInCell(game, daily, "Buy");
    game.Tap(kPay);
    if (!GetParam().duringPayout) {
      game.WaitUntil("the payment", [] { return storeService.StandIn().IsUnconfirmed(kDailyCashProduct); });
      die();
    }
    game.Wait(10);
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");

  Driver game;
  game.EnterLobby();
  const Ref<Store::UIStore> store = OpenTheStore(game);
  WaitForPaymentScan(game);
  EXPECT_EQ(Cash() - Preferences::GetInt(kCashBefore), 300);
  EXPECT_EQ(Store::Model::Instance().GetTodayBuyCount(kDailyCashShop), 1);
  EXPECT_TRUE(Shown(Cell(store, kDailyCash), "SoldOut"));
}
INSTANTIATE_TEST_SUITE_P(When, TMatchItemStoreKill, testing::Values(Kill{"Paid", false}, Kill{"DuringThePayout", true}),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace velmora

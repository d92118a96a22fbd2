#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/modes.h"
#include "economy/economy_test.h"
#include "economy/items/store_config_manager.h"
#include "engine/canvas/button.h"
#include "engine/timing/clock.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "modes/triplematch/meta/itemstore/item_store_model.h"
#include "modes/triplematch/meta/itemstore/ui_store.h"
#include "network/server_time.h"
#include "shop/core/bundle_store_config.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "storage/storage_sub_system.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

using Store::Model;
using Store::SaleConfig;
using Store::StoreSaleGemType;

std::vector<int> Ids(const Store::StoreRows& rows) {
  std::vector<int> ids;
  for (const auto& row : rows) ids.push_back(row->Id);
  return ids;
}

RowPtr<StoreConfig::StoreItemType> Type(std::string id, int style, std::vector<int> homeOrder, int mainOrder = 0) {
  return std::make_shared<StoreConfig::StoreItemType>(
      StoreConfig::StoreItemType{std::move(id), style, 0, std::move(homeOrder), mainOrder});
}

RowPtr<StoreConfig::StoreItem> Offer(int id, std::string type, std::vector<int> area, int order = 0) {
  StoreConfig::StoreItem row;
  row.Id = id;
  row.ItemType = std::move(type);
  row.Area = std::move(area);
  row.Order = order;
  return std::make_shared<StoreConfig::StoreItem>(std::move(row));
}

class TMatchItemStore : public EconomyTest {
 protected:
  TMatchItemStore() {
    LaunchSubSystem<StorageSubSystem>();
    Model::Instance().Dispose();
    Model::Instance().SetSales({});
  }

  static Model& Store() { return Model::Instance(); }
  static StorageCommon& Common() { return *StorageManager::GetStorage<StorageCommon>(); }

  static SaleConfig Sale(int shopId, StoreSaleGemType type, std::string instance = "sale1") {
    SaleConfig sale;
    sale.ShopItemId = shopId;
    sale.ConfiguredType = type;
    sale.StoreSaleInsId = std::move(instance);
    sale.StoreSaleData1 = 3;
    sale.StoreSaleData2 = type == StoreSaleGemType::SecondDiscount ? 50 : 1;
    sale.StoreSaleData3 = type == StoreSaleGemType::SecondDiscount ? shopId + 1 : 0;
    sale.StartTime = 1;
    sale.EndTime = TimeUtils::ServerMilliseconds() + 3'600'000;
    return sale;
  }
};

TEST_F(TMatchItemStore, TheShippedPagesListEveryKindInItsOrder) {
  Store().Init();
  // Big kinds first, by MainOrder, each sorted by id; then the small ones.
  EXPECT_EQ(Ids(Store().GetItems(eStorePage::Main)), (std::vector{1, 2, 3, 4, 10, 11, 12, 20, 21, 30, 31, 40}));
  // Each home position takes the best type that still has a row left.
  EXPECT_EQ(Ids(Store().GetItems(eStorePage::Home)), (std::vector{1, 2, 10, 40, 30, 20}));
  EXPECT_THROW(Store().GetItems(static_cast<eStorePage>(3)), std::out_of_range);
  for (const char* kind : {"Bundle", "BundleLimit", "DailyGift", "Diamond", "Energy", "Gold", "RemoveAds"})
    EXPECT_TRUE(Store().GetProxy(kind)) << kind;
}

TEST_F(TMatchItemStore, HomePositionsTakeEachRowOnceAndAnUnknownKindLeavesOnlyItsOwnRowsOut) {
  // A leads position 0, B position 1; B's home row is missing in the second case.
  const Rows<StoreConfig::StoreItemType> types = {Type("Gold", 1, {5, 1}), Type("Energy", 1, {3, 9}),
                                                  Type("Sparkle", 1, {9, 9}, 99)};
  Store().Build(types, {Offer(1, "Gold", {1}), Offer(2, "Gold", {1}), Offer(3, "Energy", {1}),
                        Offer(4, "Sparkle", {1, 2}), Offer(5, "Gold", {2})});
  EXPECT_EQ(Ids(Store().GetItemsHome(eStoreItemStyle::Small)), (std::vector{1, 3}));
  EXPECT_EQ(Ids(Store().GetItems(eStorePage::Main)), (std::vector{5}));
  EXPECT_FALSE(Store().GetProxy("Sparkle"));

  Store().Build(types, {Offer(1, "Gold", {1}), Offer(2, "Gold", {1}), Offer(3, "Energy", {2})});
  EXPECT_EQ(Ids(Store().GetItemsHome(eStoreItemStyle::Small)), (std::vector{1, 2}));
  // A length-2 order never fills a third position.
  Store().Build({Type("Gold", 1, {5, 1})}, {Offer(1, "Gold", {1}), Offer(2, "Gold", {1}), Offer(3, "Gold", {1})});
  EXPECT_EQ(Ids(Store().GetItemsHome(eStoreItemStyle::Small)), (std::vector{1, 2}));
}

TEST_F(TMatchItemStore, SpendingKindsOrderHomeRowsByTheNearestSpendingAndMainRowsById) {
  const struct {
    uint64_t cents;
    uint32_t days;
    std::vector<int> home;
  } cases[] = {{1000, 4, {11, 12, 10, 13}},   // 2.5 a day: orders 2 and 3 are both 0 away
               {0, 0, {10, 11, 12, 13}},      // nothing spent: the smallest orders first
               {2000, 0, {13, 12, 11, 10}}};  // no active day: the whole 20 dollars
  const Rows<StoreConfig::StoreItem> rows = {Offer(10, "Gold", {1, 2}, 0), Offer(11, "Gold", {1, 2}, 2),
                                             Offer(12, "Gold", {1, 2}, 3), Offer(13, "Gold", {1, 2}, 5)};
  Store().Build({Type("Gold", 1, {1}, 1)}, rows);
  for (const auto& c : cases) {
    Common().SetRevenueUSDCents(c.cents);
    Common().ActiveData().SetTotalActiveDays(c.days);
    EXPECT_EQ(Ids(Store().GetItemsByItemType(eStorePage::Home, "Gold")), c.home) << c.cents;
    EXPECT_EQ(Ids(Store().GetItemsByItemType(eStorePage::Main, "Gold")), (std::vector{10, 11, 12, 13}));
  }
}

TEST_F(TMatchItemStore, DailyCountsAddUpWithinADayAndStartAgainOnTheNext) {
  EXPECT_EQ(Store().GetTodayBuyCount(2750), 0);
  Store().AddItemCount(2750);
  Store().AddItemCount(2750);
  EXPECT_EQ(Store().GetTodayBuyCount(2750), 2);
  EXPECT_EQ(Store().GetTodayBuyCount(2751), 0);
  const int64_t now = TimeUtils::DeviceMilliseconds();
  Skip(static_cast<double>(86'400'000 - now % 86'400'000) / 1000 + 60);
  EXPECT_EQ(Store().GetTodayBuyCount(2750), 0);
}

// A daily offer sold out comes back once for each later day that the device's clock reaches: moving the clock on and
// back again and again sells it no more.
TEST_F(TMatchItemStore, ADailyOfferSellsOutOnceForEachDayTheClockReaches) {
  constexpr double kDay = 86'400;
  const struct {
    double move;
    int bought;
  } steps[] = {
      {kDay, 0},      // a day on: the next day's
      {-kDay, 0},     // back: still the next day's, not yet bought
      {0, 1},         // bought there
      {kDay, 1},      // the next day again: no third day's
      {-kDay, 1},     // nor back
      {-3600, 1},     // nor an hour further back
      {7 * kDay, 0},  // a week on
  };
  Store().AddItemCount(2750);
  for (const auto& [move, bought] : steps) {
    if (move == 0) Store().AddItemCount(2750);
    Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromSeconds(move));
    EXPECT_EQ(Store().GetTodayBuyCount(2750), bought) << move / 3600 << " h";
  }
}

TEST_F(TMatchItemStore, ABuyGetFreeCardCountsPurchasesAndGrantsItsBundleOnceWhenClaimed) {
  Store().SetSales({Sale(2753, StoreSaleGemType::BuyGetFree)});
  std::vector<std::string> announced;
  const EventDispatcher::Listener listen = [&](const BaseEvent& event) { announced.push_back(event.type); };
  EventDispatcher::Instance().AddEventListener(Model::kPurchaseSuccess, listen);
  EventDispatcher::Instance().AddEventListener(Model::kClaimFreeSuccess, listen);

  // The shop's grant of a paid row counts it here.
  ModeOf(GameMode::TripleMatch).CountPurchase(2753);
  ModeOf(GameMode::TripleMatch).CountPurchase(2753);
  EXPECT_TRUE(Store().GiftHas(2753));
  EXPECT_FALSE(Store().GiftCanClaim(2753));
  EXPECT_FALSE(Store().ClaimFree(2753));
  ModeOf(GameMode::TripleMatch).CountPurchase(2753);
  EXPECT_EQ(Store().GetBuyCount(2753), 3);
  EXPECT_EQ(Store().GetTodayBuyCount(2753), 3);
  EXPECT_TRUE(Store().GiftCanClaim(2753));

  const int cash = Items().GetNum(kCash);
  EXPECT_TRUE(Store().ClaimFree(2753));
  EXPECT_FALSE(Store().ClaimFree(2753));
  EXPECT_TRUE(Store().IsClaim(2753));
  EXPECT_FALSE(Store().GiftHas(2753));
  EXPECT_EQ(Items().GetNum(kCash), cash + 1500);
  Step(2);
  EXPECT_EQ(announced, (std::vector<std::string>{Model::kPurchaseSuccess, Model::kPurchaseSuccess,
                                                 Model::kPurchaseSuccess, Model::kClaimFreeSuccess}));

  // A new instance of the sale starts from nothing.
  Store().SetSales({Sale(2753, StoreSaleGemType::BuyGetFree, "sale2")});
  EXPECT_EQ(Store().GetBuyCount(2753), 0);
  EXPECT_TRUE(Store().GiftHas(2753));
  EventDispatcher::Instance().RemoveEventListener(Model::kPurchaseSuccess, listen);
  EventDispatcher::Instance().RemoveEventListener(Model::kClaimFreeSuccess, listen);
}

TEST_F(TMatchItemStore, ASaleIsActiveOnlyStrictlyInsideItsWindowAndNotWhenEndedByHand) {
  const auto now = TimeUtils::ServerMilliseconds();
  SaleConfig sale = Sale(2751, StoreSaleGemType::SecondDiscount);
  const struct {
    uint64_t start, end;
    bool manual;
    StoreSaleGemType active, ignoringEnd;
  } cases[] = {{now - 1, now + 1, false, StoreSaleGemType::SecondDiscount, StoreSaleGemType::SecondDiscount},
               {now, now + 1, false, StoreSaleGemType::Normal, StoreSaleGemType::Normal},
               {now - 2, now, false, StoreSaleGemType::Normal, StoreSaleGemType::SecondDiscount},
               {now - 1, now + 1, true, StoreSaleGemType::Normal, StoreSaleGemType::Normal}};
  for (const auto& c : cases) {
    sale.StartTime = c.start, sale.EndTime = c.end, sale.ManualEnd = c.manual;
    EXPECT_EQ(sale.StoreSaleType(), c.active) << c.start - now << " " << c.manual;
    EXPECT_EQ(sale.GetStoreSaleType(true), c.ignoringEnd);
  }
  // A sale ended by hand still counts purchases, but offers no card.
  sale = Sale(2753, StoreSaleGemType::BuyGetFree);
  sale.ManualEnd = true;
  Store().SetSales({sale});
  Store().AddBuyCount(2753);
  EXPECT_EQ(Store().GetBuyCount(2753), 1);
  EXPECT_FALSE(Store().GiftHas(2753));
  EXPECT_EQ(Model::SaleTypeFromText("BuyGetFree"), StoreSaleGemType::BuyGetFree);
  EXPECT_EQ(Model::SaleTypeFromText("2"), StoreSaleGemType::SecondDiscount);
  EXPECT_EQ(Model::SaleTypeFromText("Spin"), StoreSaleGemType::Normal);
}

class TMatchItemStoreWindow : public TMatchItemStore {
 protected:
  TMatchItemStoreWindow() { BundleStoreConfigManager::Instance().InitConfig(std::nullopt, ""); }

  static Ref<Store::UIStoreItem> Cell(const Ref<Store::UIStore>& window, int rowId) {
    for (const auto& cell : window->Cells())
      if (cell && cell->GetConfig()->Id == rowId) return cell;
    return nullptr;
  }
  static bool Shown(const Ref<Store::UIStoreItem>& cell, std::string_view path) {
    const Ref<Node> node = cell->OwnNode().Find(std::string("Root/") + std::string(path));
    return node && node->ActiveInHierarchy();
  }
  static std::string TextOf(const Ref<Store::UIStoreItem>& cell, std::string_view path) {
    const auto text = cell->OwnNode().Find<LocalizeTextMeshProUGUI>(std::string("Root/") + std::string(path));
    return text ? text->GetText() : "";
  }
};

TEST_F(TMatchItemStoreWindow, CellsShowPricesSalesAndSellOutAtTheDailyLimit) {
  Store().SetSales({Sale(2751, StoreSaleGemType::SecondDiscount), Sale(2753, StoreSaleGemType::BuyGetFree)});
  const Ref<Store::UIStore> window = Store::UIStore::Open();
  ASSERT_TRUE(window);
  ASSERT_TRUE(StepUntil([&] { return window->IsRevealed(); }));
  EXPECT_EQ(window->Cells().size(), 12u);
  EXPECT_EQ(window->Panels().size(), 3u);

  // A row of the day, one a day: bought once, it is sold out until the next day.
  const auto daily = Cell(window, 10);
  EXPECT_EQ(TextOf(daily, "Button/Buy/PriceGroup/Now"), "$0.99");
  EXPECT_TRUE(Shown(daily, "Button/Buy"));
  ModeOf(GameMode::TripleMatch).CountPurchase(2750);
  Step(2);
  EXPECT_FALSE(Shown(daily, "Button/Buy"));
  EXPECT_TRUE(Shown(daily, "Button/SoldOut"));

  // The second discount sells the cheaper row beside the full price.
  const auto discounted = Cell(window, 11);
  EXPECT_EQ(TextOf(discounted, "Button/Buy/PriceGroup/Now"), "$1.49");
  EXPECT_EQ(TextOf(discounted, "Button/Buy/PriceGroup/Original"), "$2.99");
  EXPECT_TRUE(Shown(discounted, "Sale/Discount"));

  // Buy three, get one: the progress fills, then the card is claimed by its button.
  const auto chest = Cell(window, 12);
  EXPECT_TRUE(Shown(chest, "Sale/Gift"));
  EXPECT_EQ(TextOf(chest, "Sale/Gift/Text3"), "0/3");
  for (int i = 0; i < 3; ++i) ModeOf(GameMode::TripleMatch).CountPurchase(2753);
  Step(2);
  EXPECT_EQ(TextOf(chest, "Sale/Gift/Text3"), "3/3");
  ASSERT_TRUE(Shown(chest, "Button/SoldOut"));  // three a day
  ASSERT_TRUE(Shown(chest, "Button/Get"));
  const int cash = Items().GetNum(kCash);
  chest->OwnNode().Find<Button>("Root/Button/Get")->onClick();
  Step(2);
  EXPECT_EQ(Items().GetNum(kCash), cash + 1500);
  EXPECT_FALSE(Shown(chest, "Button/Get"));
  EXPECT_FALSE(Shown(chest, "Sale/Gift"));

  // A row priced in the mode's cash pays it and gives its bundle; without enough it takes nothing.
  const auto gold = Cell(window, 30);
  EXPECT_EQ(TextOf(gold, "Button/Buy/PriceGroup/Now"), "100");
  Items().Cost(kCash, Items().GetNum(kCash) - 100);
  const int coins = Items().GetNum(101);
  gold->OnClickBuy();
  EXPECT_EQ(Items().GetNum(kCash), 0);
  EXPECT_EQ(Items().GetNum(101), coins + 500);
  gold->OnClickBuy();
  EXPECT_EQ(Items().GetNum(101), coins + 500);
  Settle();

  window->OnClickClose();
  Settle();
  EXPECT_FALSE(Store::UIStore::Get());
}

// The server's sales may come after the store has made its cells, which live on in the pool: each refresh shows the
// sales in force then, for the open window's cells and the parked ones alike.
TEST_F(TMatchItemStoreWindow, CellsShowTheSalesInForceWhenTheServerReplacesThem) {
  Store().SetSales({Sale(2751, StoreSaleGemType::SecondDiscount)});
  Ref<Store::UIStore> window = Store::UIStore::Open();
  ASSERT_TRUE(window);
  ASSERT_TRUE(StepUntil([&] { return window->IsRevealed(); }));
  const auto discounted = Cell(window, 11);
  ASSERT_TRUE(discounted);
  EXPECT_EQ(TextOf(discounted, "Button/Buy/PriceGroup/Now"), "$1.49");

  const struct {
    std::vector<SaleConfig> sales;
    std::string_view price;
    bool badge;
  } cases[] = {{{}, "$2.99", false},
               {{Sale(2753, StoreSaleGemType::BuyGetFree), Sale(2751, StoreSaleGemType::SecondDiscount, "sale2")},
                "$1.49",
                true}};
  for (const auto& c : cases) {
    Store().SetSales(c.sales);
    ModeOf(GameMode::TripleMatch).CountPurchase(2750);
    Step(2);
    EXPECT_EQ(TextOf(discounted, "Button/Buy/PriceGroup/Now"), c.price) << c.sales.size();
    EXPECT_EQ(Shown(discounted, "Sale/Discount"), c.badge) << c.sales.size();
  }

  // Parked after the window has closed, the cell still answers the purchases of the mode.
  window->OnClickClose();
  Settle();
  Store().SetSales({});
  ModeOf(GameMode::TripleMatch).CountPurchase(2750);
  Step(2);
  ASSERT_TRUE(discounted);
  EXPECT_EQ(TextOf(discounted, "Button/Buy/PriceGroup/Now"), "$2.99");
}

// A row's discount badge reads its ratio as the row writes it over "OFF", in every language, and a second-discount
// sale's badge puts its plain number in the language's text, which writes the percent sign as the language does:
// "-50" alone said nothing of what came off.
TEST_F(TMatchItemStoreWindow, DiscountBadgesReadTheRowsRatioAndTheSalesNumber) {
  const struct {
    std::string_view ratio, locale, badge, sale;
  } cases[] = {{"30%", "en", "30%\nOFF", "-50%"},
               {"30%", "de", "30%\nOFF", "-50\u00a0%"},
               {"12.5%", "jp", "12.5%\nOFF", "50%オフ"},
               {"", "zh", "\nOFF", "减50%"}};
  StoreConfigManager& sheets = StoreConfigManager::Instance();
  for (const auto& [ratio, locale, badge, sale] : cases) {
    Rows<StoreConfig::StoreItem> rows = sheets.StoreItemList();
    for (RowPtr<StoreConfig::StoreItem>& row : rows) {
      if (row->Id != 1) continue;
      auto limited = std::make_shared<StoreConfig::StoreItem>(*row);
      limited->Ratio = std::string(ratio);
      row = std::move(limited);
    }
    Store().Dispose();
    Store().Build(sheets.StoreItemTypeList(), rows);
    Store().SetSales({Sale(2751, StoreSaleGemType::SecondDiscount)});
    LocalizationManager::Instance().SetCurrentLocale(locale);
    const Ref<Store::UIStore> window = Store::UIStore::Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(StepUntil([&] { return window->IsRevealed(); }));
    const auto limited = Cell(window, 1), discounted = Cell(window, 11);
    ASSERT_TRUE(limited && discounted);
    EXPECT_TRUE(Shown(limited, "Sale/Discount")) << ratio << " " << locale;
    EXPECT_EQ(TextOf(limited, "Sale/Discount/Text"), badge) << ratio << " " << locale;
    EXPECT_TRUE(Shown(discounted, "Sale/Discount")) << locale;
    EXPECT_EQ(TextOf(discounted, "Sale/Discount/Text"), sale) << locale;
    window->OnClickClose();
    Settle();
  }
  LocalizationManager::Instance().SetCurrentLocale("en");
}

}  // namespace
}  // namespace velmora

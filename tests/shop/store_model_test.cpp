/*
 * Checks StoreModel's prices and its user-data parser with no IAPManager present, so the expected
 * prices come from configuration rows, not from a platform store. One test reads the singleton
 * over loaded content, the other calls a static parser on literals.
 */
#include <gtest/gtest.h>

#include "economy/items/game_config_manager.h"
#include "shop/core/store_model.h"
#include "shop/iap/iap_manager.h"
#include "support/content_test.h"

namespace velmora {
namespace {

using TMatchStorePrices = ContentTest;

TEST_F(TMatchStorePrices, PricesComeFromTheModulesRowsWithoutAStoreAndAnUnknownIdSaysSo) {
  ASSERT_EQ(IAPManager::Current(), nullptr);
  StoreModel& store = StoreModel::Instance();
  EXPECT_EQ(store.GetPriceString(1), "$0.99");
  EXPECT_FLOAT_EQ(store.GetPrice(1), 0.99f);
  EXPECT_EQ(store.GetPriceString(77777), "error:77777");
  EXPECT_EQ(store.GetPrice(77777), 0);
  EXPECT_EQ(store.GetShopConfigById(2808)->Product_id, "velmora.triple.recharge9");
  EXPECT_EQ(store.DescribeStore(), "IsInitialized = false\nProducts = Null");
  // A whole price has no decimals.
  EXPECT_EQ(PriceText(nullptr, 5), "$5");
  // A fresh product has an empty localized text, so the number is formatted; once the text is set,
  // it wins over the number.
  auto product = std::make_shared<StoreProduct>();
  EXPECT_EQ(PriceText(product, 4.99f), "$4.99");
  product->localizedPriceString = "4,99 €";
  EXPECT_EQ(PriceText(product, 4.99f), "4,99 €");
}

TEST(TMatchStoreUserData, TagAndShopIdAreReadOnlyFromOneUnderscore) {
  const std::string none(StoreModel::kDefaultTag);
  const struct {
    const char* data;
    std::string tag;
    // Two underscores, as in "a_b_c", give up both parts: the default tag and 0.
    int id;
  } cases[] = {{"", none, 0},           {"12", none, 12},      {"abc", none, 0},
               {"shop_12", "shop", 12}, {"shop_x", "shop", 0}, {"a_b_c", none, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(StoreModel::ParseUserData(c.data), std::make_pair(c.tag, c.id)) << c.data;
  }
}

}  // namespace
}  // namespace velmora

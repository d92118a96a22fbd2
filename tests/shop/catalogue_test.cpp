#include "configs/configs_test.h"
#include "configs/global_config_manager.h"
#include "shop/core/shop_model.h"

namespace velmora {
namespace {

using testing::ElementsAreArray;

using Catalogue = ConfigsTest;

// The bundles lead the first page, the one that fits the player's spending first, and coins follow; with none on sale
// the coins are the page.
TEST_F(Catalogue, TheFirstPageStandsWithFewOrNoBundlesOnSale) {
  texts["configs/global/iaplevel"] = R"([{"id":1,"shopId":13,"paymentAmountMin":-1,"paymentAmountMax":2000000000,
    "avgPaymentMin":-1,"avgPaymentMax":2000000000,"lastPaymentTimeMin":-1,"lastPaymentTimeMax":2000000000}])";
  const std::string coins = R"({"id":1,"productType":1,"price":0.99},{"id":2,"productType":1,"price":1.99},
    {"id":3,"productType":1,"price":4.99})";
  const struct {
    const char* bundles;
    std::vector<int> page;
  } cases[] = {
      {R"({"id":13,"productType":3,"price":5.99})", {2, 3}},
      {R"({"id":13,"productType":3,"price":5.99,"onSale":true})", {13, 2, 3}},
      {R"({"id":8,"productType":3,"price":2.99,"onSale":true},{"id":13,"productType":3,"price":5.99})", {13, 2, 3}},
      // The fitting bundle was picked already: it moves to the front, and is not listed twice.
      {R"({"id":8,"productType":3,"price":2.99,"onSale":true},{"id":13,"productType":3,"price":5.99,"onSale":true})",
       {13, 8, 2, 3}},
  };
  for (const auto& [bundles, page] : cases) {
    texts["configs/global/shop"] = "[" + coins + "," + bundles + "]";
    GlobalConfigManager::Instance().InitTableConfigs();
    EXPECT_THAT(IdsOf(ShopModel::Instance().GetFirstPageShopList()), ElementsAreArray(page)) << bundles;
  }
}

}  // namespace
}  // namespace velmora

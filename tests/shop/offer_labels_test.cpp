#include <cmath>
#include <map>
#include <string>

#include "engine/assets/text_asset.h"
#include "engine/data/json.h"
#include "support/content_test.h"

namespace velmora {
namespace {

constexpr auto kTileShop = "Configs/Global/shop";
constexpr auto kScrewShop = "ScrewExport/Configs/Global/shop";

// A label's figure may stray from the true one by its rounding to a whole percent and by the price endings below.
constexpr double kLeeway = 1;

Json Table(std::string_view path) {
  const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(path);
  if (!asset) ADD_FAILURE() << "no table " << path;
  return asset ? Json::Parse(asset->text) : Json::EmptyArray();
}

// A price that ends in .99 counts as the whole dollar above it, as the shops' own labels are reckoned: the tile
// shop's 1,100 coins for $1.99 are 10% more than 500 for $0.99.
double Reckoned(double price) {
  const double cents = std::round(price * 100);
  return (std::fmod(cents, 100) == 99 ? cents + 1 : cents) / 100;
}

std::map<int, const Json*> RowsById(const Json& rows) {
  std::map<int, const Json*> byId;
  for (const Json& row : rows.Items()) byId[row["id"].AsInt()] = &row;
  return byId;
}

class OfferLabels : public ContentTest {};

// "All three at once: 12% off" is what the pack that buys the three costs beside the three bought one by one.
TEST_F(OfferLabels, AThreeGiftOffersSavingIsWhatItsThreePacksCostApart) {
  const struct {
    const char* offers;
    const char* shop;
  } cases[] = {
      {"Configs/UserGroup/activity_three_giftpack", kTileShop},
      {"Configs/UserGroup/activity_three_giftpackbee", kTileShop},
      {"Configs/UserGroup/sm_activity_three_giftpack", kScrewShop},
      {"Configs/RcJson/UserGroup/tmthreepack", kTileShop},
  };
  for (const auto& [offers, shop] : cases) {
    const Json table = Table(offers);
    const Json prices = Table(shop);
    const std::map<int, const Json*> shopRows = RowsById(prices);
    std::map<int, double> packPrice;
    for (const Json& pack : table["rewardsthree"].Items()) {
      const auto row = shopRows.find(pack["ShopId"].AsInt());
      ASSERT_NE(row, shopRows.end()) << offers << " sells " << pack["ShopId"].AsInt();
      packPrice[pack["Id"].AsInt()] = Reckoned((*row->second)["price"].AsDouble());
    }
    ASSERT_FALSE(table["activityconfig"].Items().empty()) << offers;
    for (const Json& offer : table["activityconfig"].Items()) {
      double apart = 0;
      for (const Json& pack : offer["RewardId"].Items()) apart += packPrice.at(pack.AsInt());
      const double saving = 100 * (1 - packPrice.at(offer["SuperRewardId"].AsInt()) / apart);
      EXPECT_NEAR(offer["Discount"].AsInt(), saving, kLeeway) << offers << " offer " << offer["Id"].AsInt();
    }
  }
}

// The pack that buys all three holds at least what the three hold together, item by item: a player who pays for the
// larger pack expects no less of anything than the smaller ones would have given.
TEST_F(OfferLabels, AThreeGiftOffersSuperPackHoldsAtLeastItsThreePacksTogether) {
  for (const char* offers :
       {"Configs/UserGroup/activity_three_giftpack", "Configs/UserGroup/activity_three_giftpackbee",
        "Configs/UserGroup/sm_activity_three_giftpack", "Configs/RcJson/UserGroup/tmthreepack"}) {
    const Json table = Table(offers);
    std::map<int, std::map<int, long>> contents;
    for (const Json& pack : table["rewardsthree"].Items()) {
      const auto& items = pack["RewardIds"].Items();
      const auto& nums = pack["Nums"].Items();
      ASSERT_EQ(items.size(), nums.size()) << offers << " pack " << pack["Id"].AsInt();
      for (size_t i = 0; i < items.size(); ++i) contents[pack["Id"].AsInt()][items[i].AsInt()] += nums[i].AsInt();
    }
    ASSERT_FALSE(table["activityconfig"].Items().empty()) << offers;
    for (const Json& offer : table["activityconfig"].Items()) {
      std::map<int, long> apart;
      for (const Json& pack : offer["RewardId"].Items())
        for (const auto& [item, count] : contents.at(pack.AsInt())) apart[item] += count;
      const std::map<int, long>& all = contents.at(offer["SuperRewardId"].AsInt());
      for (const auto& [item, count] : apart) {
        const auto held = all.find(item);
        EXPECT_GE(held == all.end() ? 0 : held->second, count)
            << offers << " offer " << offer["Id"].AsInt() << " item " << item;
      }
    }
  }
}

// "20% extra" on a pack of coins is how many more coins a dollar buys there than in the smallest pack.
TEST_F(OfferLabels, ACoinPacksExtraIsHowManyMoreCoinsADollarBuysThanInTheSmallest) {
  for (const char* shop : {kTileShop, kScrewShop}) {
    const Json rows = Table(shop);
    double smallest = 0, base = 0;
    int labelled = 0;
    for (const Json& row : rows.Items()) {
      const Json* type = row.Find("productType");
      const Json* amount = row.Find("amount");
      if (!type || type->AsInt() != 1 || !amount || !amount->IsNumber()) continue;
      const double price = Reckoned(row["price"].AsDouble());
      if (smallest == 0 || price < smallest) smallest = price, base = amount->AsDouble() / price;
    }
    ASSERT_GT(base, 0) << shop;
    for (const Json& row : rows.Items()) {
      const Json* type = row.Find("productType");
      const Json* discount = row.Find("discount");
      if (!type || type->AsInt() != 1 || !discount || !discount->IsNumber()) continue;
      const double extra = 100 * (row["amount"].AsDouble() / Reckoned(row["price"].AsDouble()) / base - 1);
      EXPECT_NEAR(100 * discount->AsDouble(), extra, kLeeway) << shop << " row " << row["id"].AsInt();
      ++labelled;
    }
    EXPECT_GT(labelled, 0) << shop;
  }
}

}  // namespace
}  // namespace velmora

/*
 * Runs the shop's offers against the game's own tables and storage, with a driven clock in place
 * of waiting. Most tests enter the lobby through the shared fixture, set the played levels or the
 * spending straight in storage, move time on, and ask the offer models what they would show.
 * Several of those questions also change state: an offer that answers yes has used up a showing.
 * The order and number of the calls are therefore part of what each test checks.
 */
#include <gtest/gtest.h>

#include <set>

#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/core/files.h"
#include "engine/data/format.h"
#include "engine/timing/clock.h"
#include "framework/utils/time_utils.h"
#include "liveops/firstpaypack/first_pay_pack_config.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "platform/store/desktop_store.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/ad_config_manager.h"
#include "shop/core/bundle_store_config.h"
#include "shop/core/ports.h"
#include "shop/core/shop_model.h"
#include "shop/core/shop_rows.h"
#include "shop/iap/iap_utils.h"
#include "shop/offers/piggy_bank_model.h"
#include "shop/offers/push_pack_manager.h"
#include "shop/offers/start_pack_model.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "support/kept_slots.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

using Ids = std::vector<int>;

// Keeps the rows' order, so a comparison with a page checks the places as well as the contents.
Ids IdsOf(const Rows<TableShop>& rows) {
  Ids ids;
  for (const auto& row : rows) ids.push_back(row->id);
  return ids;
}

class Offers : public EngineTest {
 protected:
  Offers() { game.EnterLobby(); }

  static StorageM3Game& Levels() { return *StorageManager::GetStorage<StorageM3Game>(); }
  // Adds to the count already stored and runs no level, so successive calls build on each other.
  static void Play(int levels) { Levels().SetPlayedLevelCount(Levels().PlayedLevelCount() + levels); }
  // Replaces the total instead of adding to it, and takes cents where the shop's rows have
  // dollars.
  static void Spend(int cents) { StorageManager::GetStorage<StorageCommon>()->SetRevenueUSDCents(cents); }

  Driver game;
};

TEST_F(Offers, EveryRowCanBeSoldAndEveryOfferHasItsRow) {
  const GlobalConfigManager& tables = GlobalConfigManager::Instance();
  const Json prices = Json::Parse(Files::Read(Files::ProgramFolder() / "../answers/prices.json"));
  std::set<std::string> products;
  for (const auto& row : tables.GetTableShop()) {
    SCOPED_TRACE(row->id);
    // The insertion fails on a product id already seen, so no two rows may share one store
    // product.
    EXPECT_TRUE(products.insert(row->product_id).second);
    EXPECT_EQ(prices[row->product_id], Json(FormatValue(row->price)));
    EXPECT_EQ(ShopModel::Instance().GetPrice(row->id), fmt::format("${:.2f}", row->price));
    // Only the removal of ads is bought for good, also where a row stands for the screw mode's.
    const auto screwRow = ScrewScripts::GlobalConfigManager::Instance().GetTableShopByPruchaseId(row->product_id);
    // A screw row says nothing of ads itself, so its kind is read from the screw shop's row for
    // the same product. That row may be null, hence the check before it is dereferenced.
    const bool removesAds = row->productType == ShopProductType::kRemoveAds ||
                            (row->productType == ShopProductType::kScrew && screwRow &&
                             ScrewScripts::ShopModel::IsType(*screwRow, ScrewScripts::StoreProductType::NoAds));
    // Comparing the two truths checks both directions: a removal of ads must be non-consumable,
    // and nothing else may be.
    EXPECT_EQ(row->purchaseType == ShopPurchaseType::kNonConsumable, removesAds);
    // The store lists a screw product by the name that the screw shop gives it.
    if (row->productType == ShopProductType::kScrew) {
      // A failed ASSERT leaves the whole test, which keeps the null row from being read below but
      // also leaves later rows unchecked.
      ASSERT_TRUE(screwRow);
      const auto listing = DesktopStore::catalogue(row->product_id);
      ASSERT_TRUE(listing);
      EXPECT_EQ(listing->title, Localized(screwRow->name));
    }
    if (row->productType == ShopProductType::kBundle) EXPECT_FALSE(ShopRows::BundleRewards(row->id).empty());
    // Goes from the row to its pack and back again, so a pack found under the wrong row fails.
    if (row->productType == ShopProductType::kStartPack)
      EXPECT_EQ(StartPackModel::Instance().PackSoldAs(row->id)->shopItemId, row->id);
  }
  // The store lists a first-purchase pack by the name that its window gives it, not the start pack's.
  for (const auto& pack : FirstPayPackConfigManager::Instance().GetConfig<FirstPayPack::Pack>()) {
    SCOPED_TRACE(pack->ShopItemId);
    const auto row = tables.GetTableShopByID(pack->ShopItemId);
    ASSERT_TRUE(row);
    const auto listing = DesktopStore::catalogue(row->product_id);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->title, Localized(pack->Name));
  }
  using namespace ShopIds;
  // Spans do not own their elements, so the two single ids need an array that outlives the loop
  // over them.
  const std::array named = {kSmallestCoins, kSmallestBundle};
  for (const auto ids : std::vector<std::span<const int>>{kEnergyPacks, kNewcomerPacks, kReviveBundles, kRemoveAds,
                                                          kRechargePacks, named}) {
    for (const int id : ids) EXPECT_TRUE(tables.GetTableShopByID(id)) << id;
  }
  for (const auto& lead : tables.GetTableIapLevels()) EXPECT_TRUE(tables.GetTableShopByID(lead->shopId)) << lead->id;

  // A start pack for each pack level, each sold by a row of its own kind.
  EXPECT_EQ(tables.GetTablePack().size(), 6u);
  for (const auto& pack : tables.GetTablePack()) {
    const auto row = tables.GetTableShopByID(pack->shopItemId);
    EXPECT_TRUE(row && row->productType == ShopProductType::kStartPack) << pack->id;
  }

  // The bank's rows follow the player's spending by their ids, and those opened with money are sold as banks.
  Ids banks;
  for (const auto& bank : AdConfigManager::Instance().GetConfig<Ad::PiggyBank>()) {
    // Collected before the filter by type, so the check of the ids covers the banks that are not
    // opened with money too.
    banks.push_back(bank->Id);
    if (bank->Type != static_cast<int>(M3PigBankType::IAP)) continue;
    const auto row = tables.GetTableShopByID(bank->IapID);
    EXPECT_TRUE(row && row->productType == ShopProductType::kPiggyBank) << bank->Id;
  }
  // The table's order does not matter here, but after sorting a missing, extra or doubled id still
  // shows.
  std::ranges::sort(banks);
  EXPECT_EQ(banks, (Ids{1, 2, 3, 4}));
  const auto removeAd = AdConfigHandle::Instance().GetGlobalRemoveAd();
  ASSERT_TRUE(removeAd);
  EXPECT_TRUE(ShopIds::Has(kRemoveAds, removeAd->RemoveAdId));
  auto& bundleStore = BundleStoreConfigManager::Instance();
  ASSERT_EQ(bundleStore.GetConfig<BundleStore::UserGroupMap>().size(), 1u);
  for (const auto& bundle : bundleStore.GetConfig<BundleStore::Bundle>())
    EXPECT_TRUE(tables.GetTableShopByID(bundle->IapId)) << bundle->Id;
}

TEST_F(Offers, TheFirstPageFollowsTheLastPurchase) {
  const ShopModel& shop = ShopModel::Instance();
  EXPECT_EQ(IdsOf(shop.GetFirstPageShopList()), (Ids{17, 13, 2, 3}));

  // A recorded bundle purchase alone changes the lead from 17 to 7; the last price then moves the
  // other places. At 5.99 the second bundle is 15 and the coins are 4 and 5, at 49.99 they are 16,
  // 5 and 6.
  ShopRows::Record().SetBuyBundleLastTime(1);
  const struct {
    float lastPrice;
    Ids page;
  } cases[] = {{0, {7, 13, 2, 3}}, {5.99f, {7, 15, 4, 5}}, {49.99f, {7, 16, 5, 6}}};
  for (const auto& [lastPrice, page] : cases) {
    ShopRows::Record().SetLastPurchase(lastPrice);
    EXPECT_EQ(IdsOf(shop.GetFirstPageShopList()), page) << lastPrice;
  }
  EXPECT_EQ(IdsOf(shop.GetSecondPageShopList()), (Ids{7, 8, 13, 14, 15, 16, 99, 1, 2, 3, 4, 5, 6}));

  // 2000 cents over two payments is an average of ten dollars. The last price of 49.99 from the
  // loop still stands in the record.
  Spend(2000);
  StorageManager::GetStorage<StorageCommon>()->SetRevenueCount(2);
  EXPECT_EQ(shop.GetSpecialBundleItem()->id, 13);
}

// The history keeps a removal of ads once however often it is paid, and a bundle sold once a day counts the day's.
TEST_F(Offers, APaidRowIsBookedInTheHistoryAndABundleInTheBundlesBought) {
  StorageShop& record = ShopRows::Record();
  ShopModel& shop = ShopModel::Instance();
  for (const int id : {99, 99, 13, 17}) shop.GetIPAReward(shop.GetRow(id), "t");
  EXPECT_EQ(record.PurchasedShopItemList().Items(), (Ids{99, 13, 17}));
  // The removal of ads, 99, stays out of this list, and bundle 13 enters it without raising the
  // day's count, which is why two bundles give a count of 1.
  EXPECT_EQ(record.PurchasedSpecialList().Items(), (Ids{13, 17}));
  EXPECT_EQ(record.BuyBundleCount(), 1) << "only bundle 17 is limited";
  EXPECT_GT(record.BuyBundleLastTime(), 0);
}

TEST_F(Offers, TheEnergyPackMovesOnWithTimeAndWithAPurchase) {
  PushPackManager& packs = PushPackManager::Instance();
  const auto config = packs.PushPacks();
  // Tests membership of a list, so it leaves open which of the list's bundles is picked.
  const auto comesFrom = [&](const Ids& list) {
    return ShopIds::Has(list, packs.GetCurrentShowPackBundleID(PushPackType::EnergyPack));
  };
  EXPECT_TRUE(comesFrom(config->EnergyGift1));
  // Stops ten seconds short of the change, and the next skip of 20 lands ten seconds past it.
  game.Skip(config->EnergyCd - 10);
  EXPECT_TRUE(comesFrom(config->EnergyGift1));
  game.Skip(20);
  EXPECT_TRUE(comesFrom(config->EnergyGift2));
  // A purchase moves to the next list at once, with no time passed, and after the third list the
  // chain begins again with the first.
  packs.BuyBundleSuccess(PushPackType::EnergyPack);
  EXPECT_TRUE(comesFrom(config->EnergyGift3));
  packs.BuyBundleSuccess(PushPackType::EnergyPack);
  EXPECT_TRUE(comesFrom(config->EnergyGift1));
}

TEST_F(Offers, TheNewerChainIsForPayersAndRestsAfterItsRun) {
  PushPackManager& packs = PushPackManager::Instance();
  const auto config = packs.PushPacks();
  Play(20);
  game.Skip(kSecondsPerHour);
  EXPECT_FALSE(packs.CanNewerPackShow());

  Spend(99);
  Ids offered;
  for (int show = 0; show < 6; ++show) {
    // A yes counts as a showing and settles which pack is current, so the pack is read after it.
    // Asking again with no time passed is refused until the pause is over.
    ASSERT_TRUE(packs.CanNewerPackShow());
    offered.push_back(StartPackModel::Instance().StartPackCfg()->shopItemId);
    EXPECT_FALSE(packs.CanNewerPackShow());
    game.Skip(config->PopCd + 1);
  }
  EXPECT_EQ(offered, (Ids{27, 27, 27, 51, 51, 52}));

  // The six rounds have already taken 6 * PopCd + 6 seconds, so this skip ends six seconds past
  // PackDuration. The run is over there, and PackCd more brings the chain back to its first pack.
  game.Skip(config->PackDuration - 6 * config->PopCd);
  EXPECT_FALSE(packs.CanNewerPackShow());
  game.Skip(config->PackCd);
  EXPECT_TRUE(packs.CanNewerPackShow());
  EXPECT_EQ(StartPackModel::Instance().StartPackCfg()->shopItemId, 27);
}

TEST_F(Offers, TheFirstPayChainEndsAfterItsShowings) {
  // No pause, pack 1 shown twice and pack 2 three times, at most four showings a day and no level
  // to wait for. The five showings therefore fall as four on the first day, one on the next and
  // none after.
  struct TwoPacks : FirstPayPackShopPort {
    std::optional<Push> GetPackPush() const override { return Push{0, {1, 2}, {2, 3}, 4}; }
    std::optional<int> UnlockLevel(int) const override { return 0; }
  };
  const KeptPort keptShop(firstPayPackShop);
  firstPayPackShop.Emplace<TwoPacks>();
  const auto showings = [] {
    // Each yes uses up a showing, so calling until the first no counts them. The limit of 10 ends
    // the loop even if the chain never does.
    int count = 0;
    while (count < 10 && PushPackManager::Instance().CanFirstPayPackShow()) ++count;
    return count;
  };
  for (const int expected : {4, 1, 0}) {
    EXPECT_EQ(showings(), expected);
    game.Skip(kSecondsPerDay);
  }
}

// Between two showings the pack waits its pause, the next pack of the chain waits for its level, and a player who
// has paid sees none.
TEST_F(Offers, TheFirstPayPackWaitsItsPauseAndItsPacksLevelAndIsForNonPayersOnly) {
  // A pause of 60 seconds, two showings for pack 1, and pack 2 locked until level 1000. The limits
  // of nine are too high to be reached here, so a refusal comes from the pause, the level or the
  // spending.
  struct Gated : FirstPayPackShopPort {
    std::optional<Push> GetPackPush() const override { return Push{60, {1, 2}, {2, 9}, 9}; }
    std::optional<int> UnlockLevel(int pack) const override { return pack == 2 ? 1000 : 0; }
  };
  const KeptPort keptShop(firstPayPackShop);
  firstPayPackShop.Emplace<Gated>();
  PushPackManager& packs = PushPackManager::Instance();
  // A reference into storage, so the reads below see what the manager has written since.
  const StorageFirstPayPackData& data = StorageManager::GetStorage<StorageHome>()->FirstPayPackData();
  EXPECT_TRUE(packs.CanFirstPayPackShow());
  game.Skip(59);
  EXPECT_FALSE(packs.CanFirstPayPackShow()) << "within the pause";
  game.Skip(2);
  EXPECT_TRUE(packs.CanFirstPayPackShow());
  game.Skip(61);
  EXPECT_FALSE(packs.CanFirstPayPackShow()) << "the second pack is a level away";
  EXPECT_EQ(data.CurShowPackIndex(), 1) << "though the chain has moved to it";
  Levels().SetPlayedLevelCount(1000);
  EXPECT_TRUE(packs.CanFirstPayPackShow());
  // The count starts anew with the second pack, and the refusal for its level was not counted as a
  // showing.
  EXPECT_EQ(data.CurPackShowNum(), 1);
  // Clears the pause first, so that the one cent spent is what causes the refusal.
  game.Skip(61);
  Spend(1);
  EXPECT_FALSE(packs.CanFirstPayPackShow());
  EXPECT_EQ(data.CurPackShowNum(), 1);
}

TEST_F(Offers, TheStartPackRestsAndReturns) {
  StartPackModel& model = StartPackModel::Instance();
  const auto pack = model.StartPackCfg();
  EXPECT_EQ(model.GetStartPackCoolTime(), pack->duration);
  // The times reached are duration + 1, then duration + cdDuration - 4, still at rest, then
  // duration + cdDuration + 6. The query after the rest still answers 0, yet the next one, with no
  // time passed, gives the full duration: asking is what starts the pack again.
  for (const int seconds : {pack->duration + 1, pack->cdDuration - 5, 10}) {
    game.Skip(seconds);
    EXPECT_EQ(model.GetStartPackCoolTime(), 0);
  }
  EXPECT_EQ(model.GetStartPackCoolTime(), pack->duration);
}

TEST_F(Offers, TheFreeBankFillsPopsTwiceADayAndPaysOnceForItsAds) {
  PiggyBankModel& bank = PiggyBankModel::Instance();
  EXPECT_FALSE(bank.AwardPigBank());
  Play(20);
  bank.UpdatePiggyBank();
  ASSERT_EQ(bank.GetPigBankType(), M3PigBankType::AD);
  // One short of full, so a single award fills the bank. The second is refused and the progress
  // stays at the maximum.
  Levels().Pigbank().SetPigProgress(bank.GetPigBankMaxExpCoin() - 1);
  EXPECT_TRUE(bank.AwardPigBank());
  EXPECT_FALSE(bank.AwardPigBank());
  EXPECT_EQ(Levels().Pigbank().PigProgress(), bank.GetPigBankMaxExpCoin());

  game.Skip(kSecondsPerDay);
  // Each round asks twice and then plays the levels that a pop needs. The first round has not
  // played them since the new day began, the next two pop once each, and the fourth is refused
  // although its levels are played.
  for (const bool pops : {false, true, true, false}) {
    EXPECT_EQ(bank.CanPiggyPopToday(), pops);
    EXPECT_FALSE(bank.CanPiggyPopToday());
    Play(bank.LevelLockPerDay());
  }

  const int before = UserData::Instance().GetRes(ResourceId::Coin);
  // The gains are totals since the start, not steps: the first call pays nothing, the second the
  // full bank, and the third adds nothing more.
  for (const int gained : {0, bank.GetPigBankMaxExpCoin(), bank.GetPigBankMaxExpCoin()}) {
    bank.AddOrCheckPiggyReward(1);
    EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), before + gained);
  }
}

TEST_F(Offers, ABankOpenedOnAClockRunAheadStandsOpenForItsLengthOnceTheClockIsPutRight) {
  PiggyBankModel& bank = PiggyBankModel::Instance();
  StoragePigbank& record = Levels().Pigbank();
  Play(20);
  // Taken before the clock runs ahead, so that the bank opens thirty days after the time restored
  // later.
  const DateTime right = Clock::UtcNow();
  game.Skip(30 * kSecondsPerDay);
  bank.UpdatePiggyBank();
  ASSERT_TRUE(bank.IsPiggyBankOpen());
  record.SetIsAlwaysOpen(false);  // a group whose banks have a time
  const int64_t length = record.CurPiggyBankEndTime() - record.CurPiggyBankOpenTime();
  const int64_t pause = record.NextPiggyBankTime() - record.CurPiggyBankEndTime();
  ASSERT_GT(length, 0);
  // A mark that shows whether moving the bank's times also empties it.
  record.SetPigProgress(5);

  Clock::Manual()->SetUtcNow(right);
  // The stored times are still those of the later date until this update moves them back.
  bank.UpdatePiggyBank();
  EXPECT_TRUE(bank.IsPiggyBankOpen()) << "not hidden for the thirty days";
  EXPECT_EQ(record.CurPiggyBankEndTime() - Clock::UnixMilliseconds(), length) << "its length left, no more";
  EXPECT_EQ(record.NextPiggyBankTime() - record.CurPiggyBankEndTime(), pause);
  EXPECT_EQ(record.PigProgress(), 5) << "what it holds";

  // The record is in milliseconds and the skip in seconds; the extra second makes up for the
  // division rounding down, so the end is truly passed.
  game.Skip(length / 1000 + 1);
  EXPECT_FALSE(bank.IsPiggyBankOpen()) << "ended after its length";
  game.Skip(pause / 1000);
  bank.UpdatePiggyBank();
  // The new bank opens at the moment of the update, not at the time recorded for it.
  EXPECT_EQ(record.CurPiggyBankOpenTime(), Clock::UnixMilliseconds()) << "the next bank after its pause";
  EXPECT_EQ(record.PigProgress(), 0);
}

TEST(DevicePrices, FollowTheStoresCurrency) {
  // The currency is learnt once a process: this test learns its own, and gives the game's back.
  const Kept keptCode(IAPUtils::DeviceCurrencyCode);
  const Kept keptSymbol(IAPUtils::DeviceCurrencySymbol);
  const Kept keptLearnt(IAPUtils::Has_Inited);
  // Cleared so that the currency is learnt afresh from the product below, not kept from an earlier
  // start.
  IAPUtils::Has_Inited = false;
  IAPUtils::LearnCurrency({.localizedPriceString = "120.00 ¥", .isoCurrencyCode = "JPY", .localizedPrice = 120});
  // The symbol follows the amount in the store's text but leads it here, and the thousands are
  // grouped.
  EXPECT_EQ(IAPUtils::GetLocalizedPriceString(20), "¥1,949.48");
  // For this code the price comes back as it was given, 1.99, with no conversion.
  IAPUtils::DeviceCurrencyCode = "XXX";
  EXPECT_EQ(IAPUtils::GetLocalizedPrice(1.99), 1.99);
}

}  // namespace
}  // namespace velmora

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "assets/resources_manager.h"
#include "configs/config_const.h"
#include "configs/global_config_manager.h"
#include "configs/rows/global_rows.h"
#include "configs/table_manager.h"
#include "economy/economy_test.h"
#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/canvas/image.h"
#include "engine/render/bitmap.h"
#include "engine/render/sprite.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/item_events.h"
#include "framework/settings/file_path_tools.h"
#include "modes/triplematch/core/config/chest_config.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/store/currency_model.h"
#include "modes/triplematch/meta/store/rc_replace_shop.h"
#include "modes/triplematch/meta/store/rc_store_model.h"
#include "modes/triplematch/meta/store/rc_store_windows.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/shop_records.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

class TMatchStore : public EconomyTest {
 protected:
  TMatchStore() {
    GlobalConfigManager::Instance().InitTableConfigs();
    // The shipped groups, as before the server has answered.
    TMatchLevelConfigManager::Instance().InitConfig(std::nullopt, {});
    // The store's lists from these, not from what an earlier test of the process left in the model.
    Store().Forget();
  }

  static IFRcStoreModel& Store() { return IFRcStoreModel::Instance(); }
  static int Shown(int offer) {
    const auto entry = Store().GetDrivedWithBundleList(offer);
    return entry && entry->shopCfg ? entry->shopCfg->Id : 0;
  }
  static std::vector<int> Rows(const std::vector<Ref<IFRcShopCoinItem>>& cells) {
    std::vector<int> ids;
    for (const auto& cell : cells) ids.push_back(cell->ShopConfig()->id);
    return ids;
  }
  static std::vector<int> Rows(const std::vector<Ref<IFRcShopPackItem>>& cells) {
    std::vector<int> ids;
    for (const auto& cell : cells) ids.push_back(cell->ShopConfig()->id);
    return ids;
  }
};

TEST_F(TMatchStore, TheGroupsOffersStandInOrderAndALimitedOneGivesWayToItsFollowUps) {
  std::vector<int> offers;
  for (const auto& entry : Store().GetTMatchIAPItemDatas()) offers.push_back(entry.shopCfg->Id);
  EXPECT_EQ(offers, (std::vector<int>{7, 10, 11, 12, 1, 2, 8, 3, 4, 9, 5, 6}));
  EXPECT_TRUE(Store().IsInBundleList(11));
  EXPECT_FALSE(Store().IsInBundleList(10));

  // Purchases are counted under the shop row paid.
  EXPECT_EQ(Shown(10), 10);
  IFRcStoreModel::AddPurchasedTimes(2620, 1);
  EXPECT_EQ(Shown(10), 11);
  IFRcStoreModel::AddPurchasedTimes(2621, 1);
  EXPECT_EQ(Shown(10), 12);
  IFRcStoreModel::AddPurchasedTimes(2622, 3);
  EXPECT_EQ(Shown(10), 12);
  // The newcomer pack, limited to one, has nothing after it.
  IFRcStoreModel::AddPurchasedTimes(2600, 1);
  EXPECT_EQ(Shown(7), 0);
  EXPECT_EQ(Shown(1), 1);
}

// The segment settings live beside the mode's other tables, where the module looks for them before the server answers
// and names them when they are missing.
TEST_F(TMatchStore, TheSegmentSettingsAreReadFromTheModesOwnTables) {
  const auto shipped = ResourcesManager::Instance().LoadResource<TextAsset>("Configs/RcJson/UserGroup/tmatchlevel");
  ASSERT_TRUE(shipped);
  const auto read = TMatchLevelConfigManager::Instance().LocalText();
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, shipped->text);
}

TEST_F(TMatchStore, APaidCoinOfferAndPackAreCountedAndCredited) {
  const auto& global = GlobalConfigManager::Instance();
  Store().SendTMShopReward(global.GetTableShopByID(2701), nullptr, /*isShopTmBundlePack=*/false, false);
  EXPECT_EQ(Items().GetNum(kCash), 1100);
  EXPECT_EQ(IFRcStoreModel::GetPurchasedTimes(2701), 1);
  Store().SendTMShopReward(global.GetTableShopByID(2610), nullptr, /*isShopTmBundlePack=*/true, false);
  EXPECT_EQ(Items().GetNum(kCash), 1100 + 2500);
  EXPECT_EQ(Items().GetNum(RcModel::kMagnet), 3);
  EXPECT_EQ(IFRcStoreModel::GetPurchasedTimes(2610), 1);
  // A golden pass is the pass's to grant: counted, nothing added here.
  Store().SendTMShopReward(global.GetTableShopByID(2902), nullptr, true, false);
  EXPECT_EQ(IFRcStoreModel::GetPurchasedTimes(2902), 1);
  EXPECT_EQ(Items().GetNum(kCash), 3600);
}

// A timed item is counted in its own units (its seconds per unit given by its row), not in seconds: every pack and
// chest that grants one gives minutes or hours of it, never weeks.
TEST_F(TMatchStore, EveryPackAndChestGrantsItsTimedItemsForADayAtMost) {
  constexpr int64_t kDay = 86'400;
  const auto check = [&](std::string_view where, int row, const std::vector<int>& ids, const std::vector<int>& counts) {
    for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
      const auto config = Items().GetConfigById(ids[i]);
      if (!config || config->Kind() != ItemType::AddDuration) continue;
      EXPECT_GT(int64_t{counts[i]} * config->AmountPerUnit(), 0) << where << " " << row << " item " << ids[i];
      EXPECT_LE(int64_t{counts[i]} * config->AmountPerUnit(), kDay) << where << " " << row << " item " << ids[i];
    }
  };
  TableManager::Instance().InitLocation(TableFolders::kGlobal);
  int timed = 0;
  for (const auto& bundle : TableManager::Instance().GetTable<TableBundle>()) {
    check("bundle", bundle->id, bundle->bundleItemList, bundle->bundleItemCountList);
    timed += std::ranges::count(bundle->bundleItemList, RcModel::kTMTicketInfinity);
  }
  RcChestConfigManager& chests = RcChestConfigManager::Instance();
  const auto groups = [&](std::string_view where, int at, const Rc::ChestRow& row) {
    check(where, at, row.RandomRewardID1, row.RandomRewardCnt1);
    check(where, at, row.RandomRewardID2, row.RandomRewardCnt2);
    check(where, at, row.RandomRewardID3, row.RandomRewardCnt3);
  };
  for (const auto& row : chests.StarChestList()) groups("star chest", row->Star, *row);
  for (const auto& row : chests.LevelChestList()) groups("level chest", row->Level, *row);
  // The check has rows to look at.
  EXPECT_GE(timed, 4);

  // A store pack's hour of unlimited lives runs for an hour.
  Store().SendTMShopReward(GlobalConfigManager::Instance().GetTableShopByID(2610), nullptr, true, false);
  EXPECT_EQ(Items().GetCountdown(RcModel::kTMTicket), 3'600'000u);
}

TEST_F(TMatchStore, TheFullStoreListsEveryOfferAndThePopupOnlyItsOwnWithAWayToTheRest) {
  const Ref<IFRcLobbyStore> full = IFRcLobbyStore::Open();
  ASSERT_TRUE(full);
  Settle();
  EXPECT_EQ(Rows(full->CoinCells()), (std::vector<int>{2700, 2701, 2702, 2703, 2704, 2705}));
  EXPECT_EQ(Rows(full->PackCells()), (std::vector<int>{2600, 2620, 2610, 2611}));
  // Three further items of the newcomer pack fill its first three places.
  const auto& newcomer = full->PackCells().front();
  EXPECT_EQ(newcomer->ItemList().size(), 3u);
  EXPECT_FALSE(newcomer->OwnNode().Find("Root/ItemsGroup/Items/Item4")->ActiveSelf());
  EXPECT_TRUE(newcomer->ItemList()[2]->Find("InfiniteTag")->ActiveSelf());
  EXPECT_FALSE(newcomer->ItemList()[0]->Find("InfiniteTag")->ActiveSelf());
  // Its two units of unlimited lives show as the half hour they give; the others as counts.
  EXPECT_EQ(newcomer->ItemList()[2]->Find<LocalizeTextMeshProUGUI>("NumberText")->GetText(), "30m");
  EXPECT_EQ(newcomer->ItemList()[0]->Find<LocalizeTextMeshProUGUI>("NumberText")->GetText(), "x1");
  // Amounts are grouped by the thousand, as the bars show them.
  EXPECT_EQ(full->CoinCells()[1]->OwnNode().Find<LocalizeTextMeshProUGUI>("Root/TipsText")->GetText(), "1,100");
  EXPECT_EQ(full->PackCells()[2]->OwnNode().Find<LocalizeTextMeshProUGUI>("Root/Icon/NumberText")->GetText(), "2,500");
  EXPECT_FALSE(full->GoldenTicketCell());
  full->CloseWindowWithinUIMgr();
  Settle();

  const Ref<IfRcStorePartPopup> small = IfRcStorePartPopup::Open();
  Settle();
  EXPECT_EQ(Rows(small->CoinCells()), (std::vector<int>{2700, 2701, 2702}));
  EXPECT_EQ(Rows(small->PackCells()), std::vector<int>{2620});
  Tap(small->OwnNode().Find("Root/MoreButton").Get());
  Settle();
  const Ref<IfRcStoreWholePopup> whole = UIManagerForRcOnly::Instance().GetOpenedWindow<IfRcStoreWholePopup>();
  ASSERT_TRUE(whole);
  EXPECT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<IfRcStorePartPopup>());
  EXPECT_FALSE(whole->OwnNode().Find("Root/MoreButton")->ActiveSelf());
  EXPECT_EQ(whole->CoinCells().size(), 6u);
}

// The money rows sell the mode's own cash: none of them is drawn as the tile game's coin, and the purchase names the
// cash, not the coins.
TEST_F(TMatchStore, EveryMoneyRowIsDrawnAndNamedAsTheModesCash) {
  // A picture on a coarse grid, its pixels weighted by their cover, so that one picture at two sizes looks alike.
  constexpr int kGrid = 12;
  const auto grid = [](const SpritePtr& sprite) {
    std::vector<Vec3> cells;
    if (!sprite || !sprite->texture) return cells;
    const Bitmap pixels = sprite->texture->ReadPixels();
    for (int row = 0; row < kGrid; ++row) {
      for (int column = 0; column < kGrid; ++column) {
        const Vec2 at = (Vec2(sprite->uv.x, sprite->uv.y) +
                         Vec2((column + 0.5f) / kGrid, (row + 0.5f) / kGrid) * sprite->uv.Size()) *
                        Vec2(pixels.width, pixels.height);
        const Color32 c = pixels.At(static_cast<int>(at.x), pixels.height - 1 - static_cast<int>(at.y));
        cells.push_back(Vec3(c.r, c.g, c.b) * (c.a / 255.f));
      }
    }
    return cells;
  };
  const std::vector<Vec3> coin = grid(ResourcesManager::Instance().GetSpriteVariant("WardellCommon", "item_coin"));
  ASSERT_FALSE(coin.empty()) << "no picture of the tile coin";
  const Ref<IFRcLobbyStore> full = IFRcLobbyStore::Open();
  ASSERT_TRUE(full);
  Settle();
  ASSERT_FALSE(full->CoinCells().empty());
  for (const auto& cell : full->CoinCells()) {
    const Image* icon = cell->OwnNode().Find<Image>("Root/Icon").Get();
    ASSERT_TRUE(icon && icon->GetSprite()) << cell->ShopConfig()->id;
    const std::vector<Vec3> row = grid(icon->GetSprite());
    float apart = 0;
    for (size_t i = 0; i < row.size(); ++i) {
      const Vec3 d = glm::abs(row[i] - coin[i]);
      apart += (d.x + d.y + d.z) / 3 / static_cast<float>(row.size());
    }
    EXPECT_GT(apart, 40) << "row " << cell->ShopConfig()->id << " looks like the tile coin";
    EXPECT_EQ(Localized(cell->ShopConfig()->name), Localized("UI_boost_name_50001")) << cell->ShopConfig()->id;
  }
  full->CloseWindowWithinUIMgr();
  Settle();
}

TEST_F(TMatchStore, AnOfferWhoseShopRowIsMissingLeavesNoCell) {
  // The second coin offer names a shop row that the mode does not sell.
  auto& offer = const_cast<Rc::TMStore&>(*TMStoreConfigManager::Instance().GetShopCfgById(2));
  const int sold = std::exchange(offer.StoreId, 9999);
  const Ref<IFRcLobbyStore> full = IFRcLobbyStore::Open();
  Settle();
  offer.StoreId = sold;
  EXPECT_EQ(Rows(full->CoinCells()), (std::vector<int>{2700, 2702, 2703, 2704, 2705}));
  // Every cell under the content is a bound one.
  const Ref<Node> content = full->OwnNode().Find("Root/ShopScrollView/Viewport/Content");
  EXPECT_EQ(content->Children().size(), full->CoinCells().size() + full->PackCells().size());
}

// The bundle of the offers' table was not in the data folder when the store first asked for its list (the table is
// then tried again at each request): the store opened once it is back shows every offer.
TEST_F(TMatchStore, AListJoinedWhileTheOffersTableCannotBeReadIsJoinedAgainOnceItCan) {
  const std::string table = Assets::Key(std::string(TMStoreConfigManager::kFolder) + "tmstore");
  const std::filesystem::path bundle = FilePathTools::GetBundleLoadPath(FilePathTools::GetDirectoryName(table) + ".ab");
  const std::filesystem::path aside = bundle.string() + ".aside";
  // The game reads from its own package what the data folder cannot give, so the package the table is read from is a
  // folder of links to the real one's files that leaves this bundle out.
  const std::filesystem::path content = Assets::ContentFolder();
  const std::filesystem::path linked =
      std::filesystem::path(FilePathTools::PersistentDataPathPlatform()).parent_path() / "linked-content";
  std::filesystem::create_directories(linked);
  for (const auto& entry : std::filesystem::directory_iterator(content)) {
    if (entry.path().filename() != "assetpack")
      std::filesystem::create_symlink(entry.path(), linked / entry.path().filename());
  }
  std::filesystem::create_directories(linked / "assetpack");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "assetpack")) {
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), content / "assetpack");
    if (entry.is_directory()) {
      std::filesystem::create_directories(linked / "assetpack" / relative);
    } else if (entry.path().filename() != bundle.filename()) {
      std::filesystem::create_symlink(entry.path(), linked / "assetpack" / relative);
    }
  }
  {
    // A table not read yet in this process, and its bundle away.
    TMStoreConfigManager::Instance().OwnNode().DestroyNow();
    std::filesystem::rename(bundle, aside);
    Assets::SetContentFolder(linked);
    ResourcesManager::Instance().Clear();
    const size_t offers = TMStoreConfigManager::Instance().TMStoreList().size();
    const size_t entries = Store().GetTMatchIAPItemDatas().size();
    const bool anyOffer = std::ranges::any_of(Store().GetTMatchIAPItemDatas(),
                                              [](const IFRcIAPItemData& entry) { return entry.shopCfg != nullptr; });
    std::filesystem::rename(aside, bundle);
    Assets::SetContentFolder(content);
    ASSERT_EQ(offers, 0u);
    EXPECT_EQ(entries, 12u);
    EXPECT_FALSE(anyOffer);
  }
  const Ref<IFRcLobbyStore> full = IFRcLobbyStore::Open();
  Settle();
  EXPECT_EQ(Rows(full->CoinCells()), (std::vector<int>{2700, 2701, 2702, 2703, 2704, 2705}));
  EXPECT_EQ(Rows(full->PackCells()), (std::vector<int>{2600, 2620, 2610, 2611}));
}

TEST_F(TMatchStore, WithTheNewcomerPackBoughtTheSixthPlaceShowsTheWelcomePack) {
  StorageManager::GetStorage<StorageHome>()->ShopData().SetBuyTMNewbeBundle(true);
  const Ref<IFRcLobbyStore> full = IFRcLobbyStore::Open();
  Settle();
  // Place 5 was the second coin offer.
  EXPECT_EQ(Rows(full->CoinCells()), (std::vector<int>{2700, 2702, 2703, 2704, 2705}));
  EXPECT_EQ(Rows(full->PackCells()), (std::vector<int>{2620, 2606, 2610, 2611}));
}

TEST_F(TMatchStore, TheExchangeShowsACellForEachRowInOrderAndOpeningItAgainAddsNone) {
  const Ref<RcReplaceShop> shop = RcReplaceShop::Open();
  ASSERT_TRUE(shop);
  Settle();
  const auto& rows = TMShopConfigManager::Instance().ExchangeShopList();
  ASSERT_GE(rows.size(), 3u);
  ASSERT_EQ(shop->Items().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(shop->Items()[i]->Config(), rows[i]) << i;
  const auto& first = shop->Items().front()->OwnNode();
  EXPECT_EQ(first.Find<LocalizeTextMeshProUGUI>("Root/NumberText")->GetText(),
            "x" + std::to_string(rows[0]->ExchangeNum));
  EXPECT_EQ(first.Find<LocalizeTextMeshProUGUI>("Root/Price/Text")->GetText(), std::to_string(rows[0]->Cost));
  EXPECT_EQ(RcReplaceShop::Open(), shop);
  Settle();
  EXPECT_EQ(shop->Items().size(), rows.size());
  EXPECT_THROW(TMShopConfigManager::Instance().tryLoad("tmstore"), std::out_of_range);
  Tap(shop->OwnNode().Find("BG/CloseButton").Get());
  Settle();
  EXPECT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<RcReplaceShop>());
}

TEST_F(TMatchStore, TheCurrencyBookNeverGoesBelowNothingAndSpendsOnlyWhatItHolds) {
  CurrencyModel& book = CurrencyModel::Instance();
  constexpr int kStars = 50003, kOther = 50004;
  EXPECT_EQ(book.GetRes(kStars), 0);
  EXPECT_FALSE(RcModel::StorageTMatch().UserResourceDic().ContainsKey(kStars));
  EXPECT_FALSE(book.CostRes(kStars, 1));

  book.SetRes(kStars, 5);
  EXPECT_FALSE(book.CostRes(kStars, 6));
  EXPECT_FALSE(book.CostRes(kStars, 0));
  EXPECT_EQ(book.GetRes(kStars), 5);
  EXPECT_TRUE(book.CostRes(kStars, 5));
  EXPECT_EQ(book.GetRes(kStars), 0);
  book.AddRes(kStars, 0);
  book.AddRes(kStars, -2);
  EXPECT_EQ(book.GetRes(kStars), 0);
  book.AddRes(kOther, 7);
  book.AddRes(kOther, 3);
  EXPECT_EQ(book.GetRes(kOther), 10);
  book.SetRes(kOther, -3);
  EXPECT_EQ(book.GetRes(kOther), 0);
}

TEST_F(TMatchStore, TheModesLivesAnnounceEachChangeAndTheStartOfTheirUnlimitedTime) {
  Items().PayAndGet(kTicket, 5);
  std::vector<std::tuple<bool, int, int>> heard;
  EventDispatcher::Instance().AddEventListener(EnergyChangedEvent::kName, [&](const BaseEvent& event) {
    const auto& changed = static_cast<const EnergyChangedEvent&>(event);
    heard.emplace_back(changed.IsEnergyUnlimited, changed.CurrentNumber, changed.ChangedNumber);
  });
  const int lives = Items().GetNum(kTicket);
  Items().Cost(kTicket, 2);
  Step(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], std::make_tuple(false, lives - 2, -2));
  // A quarter of an hour of unlimited lives, then its end.
  Items().PayAndGet(50029, 1);
  Step(1);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], std::make_tuple(true, lives - 2, 0));
  Skip(16 * 60);
  StepSeconds(1.5);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[2], std::make_tuple(false, lives - 2, 0));
}

}  // namespace
}  // namespace velmora

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "drive/node_search.h"
#include "drive/shopping.h"
#include "drive/tm_lobby.h"
#include "economy/items/item_model.h"
#include "engine/data/preferences.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "game/tile/core/global_ab_test.h"
#include "journeys/killed_run.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/store/rc_store_model.h"
#include "modes/triplematch/meta/store/rc_store_windows.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

constexpr int kCoins = RcModel::kTMCash;
constexpr auto kPay = "SimulatedPurchase/ButtonPay";

int Held(int id) { return ItemModel::Instance().GetNum(id); }

class TMStoreJourney : public EngineTest {
 protected:
  // The full store, from the plus of the lobby's coin bar.
  static Ref<IFRcLobbyStore> OpenTheStore(Driver& game) {
    game.Tap("UIItemTop/Left2/btnAdd", 5);
    game.WaitUntil("the store", [] { return UIManagerForRcOnly::Instance().IsWindowOpened<IFRcLobbyStore>(); });
    game.Wait(0.5);
    return UIManagerForRcOnly::Instance().GetOpenedWindow<IFRcLobbyStore>();
  }

  static std::vector<int> PackRows(const Ref<IFRcLobbyStore>& store) {
    std::vector<int> rows;
    for (const auto& cell : store->PackCells()) rows.push_back(cell->ShopConfig()->id);
    return rows;
  }

  // Scrolls the store until the cell of that row is in view, and taps its Buy.
  static void TapBuy(Driver& game, const Ref<IFRcStoreBase>& store, int row) {
    Ref<Node> buy;
    for (const auto& cell : store->PackCells()) {
      if (cell->ShopConfig()->id == row) buy = cell->OwnNode().Find("Root/BuyButton");
    }
    for (const auto& cell : store->CoinCells()) {
      if (cell->ShopConfig()->id == row) buy = cell->OwnNode().Find("Root/BuyButton");
    }
    ASSERT_TRUE(buy) << row;
    // The finger drags the list the cell lies in, towards the cell.
    Node* list = buy.Get();
    while (list && list->Name() != "ShopScrollView") list = list->ParentPointer();
    ASSERT_TRUE(list);
    const auto inView = [&] {
      const Vec2 at = game.PixelOf(buy);
      return at.y > 0 && at.y < 1366 && NodeSearch::Obstacle(*buy, NodeSearch::ScreenArea(*buy).Center()).empty();
    };
    for (int drag = 0; drag < 10 && !inView(); ++drag) {
      const Vec2 centre = game.PixelOf(Ref<Node>(list));
      const float towards = game.PixelOf(buy).y > centre.y ? -1.f : 1.f;
      game.Drag({centre.x, centre.y - towards * 100}, {centre.x, centre.y + towards * 100}, 0.5);
      // Until the list has come to rest.
      game.Wait(1.5);
    }
    game.Tap(buy);
  }

  template <class Window>
  static bool IsOpen() {
    return UIManagerForRcOnly::Instance().IsWindowOpened<Window>();
  }

  static void CloseTheStore(Driver& game) {
    game.Tap("UIShopMain/Root/CloseButton");
    game.WaitForGone("UIShopMain");
  }
};

// The lobby's coin bar shows its "+" again in the first frame that no longer shows the store, not a frame or two later
// over the lobby with the store's bar.
TEST_F(TMStoreJourney, TheCoinBarsPlusIsBackInTheFrameThatTheStoreLeaves) {
  constexpr auto kPlus = "UIItemTop/Left2/btnAdd";
  constexpr auto kStore = "UIShopMain/Root/CloseButton";
  Driver game;
  game.EnterLobby();
  TMatchLobby::Enter(game, 6);
  OpenTheStore(game);
  EXPECT_FALSE(game.Sees(kPlus));
  game.Tap(kStore);
  for (int frames = 0; game.Sees(kStore) && frames < 120; ++frames) game.Step();
  ASSERT_FALSE(game.Sees(kStore));
  EXPECT_TRUE(game.Sees(kPlus)) << "the first frame without the store shows the bar without its \"+\"";
}

TEST_F(TMStoreJourney, ALimitedOfferGivesWayToItsFollowUpsAsEachIsBought) {
  Driver game;
  game.EnterLobby();
  TMatchLobby::Enter(game, 6);
  Ref<IFRcLobbyStore> store = OpenTheStore(game);
  const auto has = [](const std::vector<int>& rows, int row) { return std::ranges::find(rows, row) != rows.end(); };
  ASSERT_TRUE(has(PackRows(store), 2620));
  for (const int row : {2620, 2621, 2622}) {
    const int coins = Held(kCoins);
    TapBuy(game, store, row);
    game.Tap(kPay);
    game.WaitUntil("the purchase", [&] { return IFRcStoreModel::GetPurchasedTimes(row) == 1; });
    EXPECT_GT(Held(kCoins), coins) << row;
    CloseTheStore(game);
    store = OpenTheStore(game);
    const std::vector<int> rows = PackRows(store);
    EXPECT_FALSE(has(rows, 2620)) << row;
    // The last follow-up stays once reached.
    EXPECT_TRUE(has(rows, row == 2620 ? 2621 : 2622)) << row;
  }
  CloseTheStore(game);
}

// Bought to its limit in an open store, the limited offer is not sold again by a second tap: its cell turns to the
// follow-up there and then, and the next tap buys that.
TEST_F(TMStoreJourney, ALimitedOfferBoughtInAnOpenStoreGivesWayThereAndThen) {
  Driver game;
  game.EnterLobby();
  TMatchLobby::Enter(game, 6);
  const Ref<IFRcLobbyStore> store = OpenTheStore(game);
  const std::vector<int> before = PackRows(store);
  const auto place = std::ranges::find(before, 2620);
  ASSERT_NE(place, before.end());
  TapBuy(game, store, 2620);
  game.Tap(kPay);
  game.WaitUntil("the purchase", [] { return IFRcStoreModel::GetPurchasedTimes(2620) == 1; });
  game.Wait(1);
  std::vector<int> after = before;
  after[static_cast<size_t>(place - before.begin())] = 2621;
  EXPECT_EQ(PackRows(store), after);
  const int coins = Held(kCoins);
  TapBuy(game, store, 2621);
  game.Tap(kPay);
  game.WaitUntil("the second purchase", [] { return IFRcStoreModel::GetPurchasedTimes(2621) == 1; });
  EXPECT_EQ(IFRcStoreModel::GetPurchasedTimes(2620), 1);
  EXPECT_GT(Held(kCoins), coins);
  CloseTheStore(game);
}

// Coins short for a booster in a level: the small store pops with its few offers, "more" brings the whole list, and
// a coin offer bought there pays for the booster.
TEST_F(TMStoreJourney, ACoinShortfallOpensTheSmallStoreWhoseMoreLeadsToTheWholeListAndAPurchaseThere) {
  Driver game;
  game.EnterLobby();
  for (const auto& row : RcGuideConfigManager::Instance().GuideList())
    RcModel::StorageTMatch().Guide().GuideFinished().Set(row->GuideId, "1");
  TMatchLobby::Enter(game, 6);
  TMatchLobby::StartALevel(game);
  constexpr int kMagnet = RcModel::kMagnet;
  ItemModel& items = ItemModel::Instance();
  items.Cost(kMagnet, items.GetNum(kMagnet), {}, false);
  items.Cost(kCoins, items.GetNum(kCoins), {}, false);
  game.Wait(0.5);
  game.Tap("UITMatchMain/Root/PropGroup/Prop/Viewport/Content/Adsorb", 10);
  game.Tap("UIBuyProps/Root/ButtonGroup/BtnBuy", 10);
  // A gift offer may answer the shortfall first; closed, it gives way to the store.
  game.Wait(1);
  if (game.CanTap("TMThreeGiftPackMain/Root/CloseButton")) game.Tap("TMThreeGiftPackMain/Root/CloseButton");

  game.WaitFor("UIShopPopup/Root/MoreButton", 10);
  ASSERT_TRUE(IsOpen<IfRcStorePartPopup>());
  const auto small = UIManagerForRcOnly::Instance().GetOpenedWindow<IfRcStorePartPopup>();
  const size_t fewer = small->CoinCells().size() + small->PackCells().size();
  game.Tap("UIShopPopup/Root/MoreButton");
  game.WaitUntil("the whole list", [] { return IsOpen<IfRcStoreWholePopup>(); });
  game.Wait(0.5);
  EXPECT_FALSE(IsOpen<IfRcStorePartPopup>());
  EXPECT_FALSE(game.Sees("UIShopPopup/Root/MoreButton"));
  const Ref<IfRcStoreWholePopup> whole = UIManagerForRcOnly::Instance().GetOpenedWindow<IfRcStoreWholePopup>();
  EXPECT_GT(whole->CoinCells().size() + whole->PackCells().size(), fewer);

  const auto row = GlobalConfigManager::Instance().GetTableShopByID(2701);
  ASSERT_TRUE(row);
  TapBuy(game, whole, 2701);
  game.Tap(kPay);
  game.WaitUntil("the purchase", [] { return IFRcStoreModel::GetPurchasedTimes(2701) == 1; });
  EXPECT_EQ(Held(kCoins), TableShopExpansion::Amount(*row));
  game.Tap("UIShopPopup/Root/CloseButton");
  game.WaitForGone("UIShopPopup");
  // The purchase window still stands over the level; now the coins pay for the magnet.
  game.Tap("UIBuyProps/Root/ButtonGroup/BtnBuy", 10);
  game.WaitUntil("the magnet bought", [&] { return items.GetNum(kMagnet) > 0; });
  EXPECT_LT(Held(kCoins), TableShopExpansion::Amount(*row));
}

// The golden pass, offered at the head of the store while its season runs, bought there once.
TEST_F(TMStoreJourney, TheStoreSellsTheGoldenPassWhichThePassAppliesOnce) {
  Driver game;
  game.EnterLobby();
  for (const char* guide : {"GUIDE_130", "GUIDE_131", "GUIDE_132", "GUIDE_133"}) {
    RcModel::StorageTMatch().Guide().GuideFinished().Set(guide, "1");
  }
  RcBattlePass::Model& pass = RcBattlePass::Model::Instance();
  TMatchLobby::Enter(game, 5);
  game.WaitUntil("the pass's files", [&] { return pass.IsActivityResAllDownloaded(); }, 15);
  ASSERT_TRUE(pass.IsShopShow());
  const int shopId = pass.GetBaseConfig()->ShopId;
  const Ref<IFRcLobbyStore> store = OpenTheStore(game);
  const Ref<Node> cell = store->GoldenTicketCell();
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->SiblingIndex(), 0);
  game.Tap(cell->Find("Root/BuyButton"));
  game.Tap("UIBattlePassBuy/ConfirmButton", 5);
  game.Tap(kPay);
  game.WaitFor("UIBattlePassBuyReward/Root", 5);
  game.Wait(0.5);
  EXPECT_TRUE(pass.IsBuy());
  EXPECT_FALSE(pass.GetData().PaidTransaction().empty()) << "bought by the store's transaction, told from another";
  EXPECT_EQ(IFRcStoreModel::GetPurchasedTimes(shopId), 1);
  EXPECT_EQ(Held(RcBattlePass::kLives), pass.GetBaseConfig()->EnergyMax);
  EXPECT_FALSE(cell->ActiveSelf());
}

struct KillMoment {
  const char* name;
  void (*reach)(Driver&);
  friend void PrintTo(const KillMoment& moment, std::ostream* out) { *out << moment.name; }
};

constexpr int kCoinRow = 2700, kCoinRowAmount = 500;

const KillMoment kKillMoments[] = {
    {"DuringThePayout",
     [](Driver& game) {
       EventDispatcher::Instance().AddEventListener(EventEnum::OnIAPItemPaid, [] {
         StorageManager::Instance().SaveToLocal();
         Preferences::Save();
         raise(SIGKILL);
       });
       game.Tap(kPay);
       game.Wait(5);
     }},
    {"Delivered",
     [](Driver& game) {
       game.Tap(kPay);
       game.WaitUntil("the coins", [] { return IFRcStoreModel::GetPurchasedTimes(kCoinRow) == 1; });
     }},
};

class KilledTMPurchase : public TMStoreJourney, public testing::WithParamInterface<KillMoment> {};

TEST_P(KilledTMPurchase, IsCreditedOnceAfterTheRestart) {
  PlayAndKill([](Driver& game) {
    TMatchLobby::Enter(game, 6);
    TapBuy(game, OpenTheStore(game), kCoinRow);
    GetParam().reach(game);
  });
  Driver game;
  game.EnterLobby();
  game.Wait(2);
  // The store looks for unfinished purchases again after a while.
  WaitForPaymentScan(game);
  EXPECT_EQ(Held(kCoins), ItemModel::Instance().GetConfigById(kCoins)->InitialNum + kCoinRowAmount);
  EXPECT_EQ(IFRcStoreModel::GetPurchasedTimes(kCoinRow), 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledTMPurchase, testing::ValuesIn(kKillMoments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora

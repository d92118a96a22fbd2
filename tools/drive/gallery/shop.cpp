/*
 * Registers the gallery's exhibits for the shop, its offers, failed purchases and the piggy bank.
 * Shop exhibits go through OpenShop, or through ShowAllOffers, which builds on it and unfolds the
 * list. Purchases, coins and levels are written to the stored records or played to before a window
 * opens, so that the window is built from them. No exhibit confirms a purchase: failures are
 * reported straight to the shop model, and the purchase sheet is left open.
 */
#include "drive/gallery/exhibits.h"
#include "drive/node_search.h"
#include "drive/tile_play.h"
#include "engine/assets/assets.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "shop/core/shop_model.h"
#include "shop/core/shop_rows.h"
#include "shop/offers/offer_windows.h"
#include "shop/offers/piggy_bank_model.h"
#include "shop/offers/piggy_bank_windows.h"
#include "shop/window/ui_shop_main_controller.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// An item's number in the list of purchased shop items, not an amount of coins.
constexpr int kFiveDollarCoins = 3;
constexpr auto kFirstCoinsProduct = "velmora.coins2";

// The show more button serves as the sign that the shop is up; ShowAllOffers relies on it being
// there.
void OpenShop(Driver& game) {
  UIShopMainController::OpenShopUI(false, "lobby");
  game.WaitFor("ButtonShowMore");
}

// Clicks the button component directly instead of tapping the screen, then waits for the rest of
// the offers.
void ShowAllOffers(Driver& game) {
  OpenShop(game);
  game.Find("ButtonShowMore")->Require<Button>()->Click();
  game.Wait(2);
}

// Prepares the stored profile for the piggy bank windows. With hasPaid one purchase is added to
// the record, which marks the player as a paying one. The coins are written after ResetPiggyBank,
// because a reset that came later could undo them.
void FillBank(bool hasPaid, int coins) {
  auto* profile = StorageManager::GetStorage<StorageM3Game>();
  profile->SetPlayedLevelCount(20);
  if (hasPaid) ShopRows::Record().PurchasedShopItemList().Add(kFiveDollarCoins);
  PiggyBankModel::Instance().ResetPiggyBank(0);
  profile->Pigbank().SetPigProgress(coins);
}

void Open(std::string_view path) { UIManager::Instance().OpenWindow(path); }

void AddPiggyBank(Gallery& gallery) {
  gallery.AddAlone("shop-UIPopupPigBank", [](Driver&) {
    FillBank(true, 7350);
    Open(UIPopupPigBankController::kPath);
  });
  gallery.AddAlone("shop-UIPopupPigBank-ads", [](Driver&) {
    FillBank(false, 90);
    // Has to follow FillBank, which resets the bank.
    StorageManager::GetStorage<StorageM3Game>()->Pigbank().SetIsAlwaysOpen(false);
    Open(UIPopupPigBankController::kPath);
  });
  gallery.AddAlone("shop-PiggyBankReward", [](Driver& game) {
    FillBank(false, 300);
    Open(PiggyBankRewardController::kPath);
    // No level is entered here, so the level screen's widget is made by hand and hung under the
    // reward window once that window is found.
    const auto widget =
        Assets::Find<Layout>("Prefabs/UIGame/UIGameMainPigBank")->Instantiate(game.WaitFor("PiggyBankReward"));
    // Where the level screen keeps it: by the bottom left corner, whatever the screen's shape.
    widget->GetRect()->SetAnchors(Vec2(0), Vec2(0));
    // Measured from the corner both anchors were just set to. Init comes after the placing, so the
    // widget starts from its final position.
    widget->GetRect()->SetAnchoredPosition(Vec2(104, 143));
    widget->Require<UIGameMainPigBank>()->Init();
  });
  gallery.AddAlone("shop-UIPopupNoPigCoin", [](Driver&) { Open(UIPopupNoPigCoinController::kPath); });
}

}  // namespace

void AddShopExhibits(Gallery& gallery) {
  gallery.Add("shop-UIShopMain", &OpenShop);
  // A price button tapped while the server cannot be reached.
  gallery.Add("shop-NoConnection", [](Driver& game) {
    OpenShop(game);
    // No price button is really tapped: the failed result goes straight to the model, with a null
    // in place of the purchase. The next exhibit differs only in the reason.
    ShopModel::Instance().OnPurchased(false, kFirstCoinsProduct, nullptr, PurchaseFailureReason::PurchasingUnavailable);
  });
  // A price button tapped while the server answers what cannot be read.
  gallery.Add("shop-AnswerNotUnderstood", [](Driver& game) {
    OpenShop(game);
    ShopModel::Instance().OnPurchased(false, kFirstCoinsProduct, nullptr, PurchaseFailureReason::Unknown);
  });
  gallery.Add("shop-UIShopMain-all", [](Driver& game) {
    ShowAllOffers(game);
    // A position of 1 is the top of the list, so 0.2 is near its end.
    game.Find("LevelState2")->Require<ScrollView>()->SetVerticalNormalizedPosition(0.2f);
  });
  gallery.Add("shop-UIShopMain-level", [](Driver& game) {
    EnterLevel(game, 12);
    ShowAllOffers(game);
  });
  // The passes' gold offers, which a level reached opens, at the top of the list.
  gallery.Add("shop-UIShopMain-passes", [](Driver& game) {
    // The level is entered before the shop opens, so that the offers it unlocks are in the list
    // when it is built.
    EnterLevel(game, 12);
    ShowAllOffers(game);
    ScrollView& list = *game.Find("LevelState2")->Require<ScrollView>();
    // Scrolled to a known place first; the short wait lets the layout follow before the areas are
    // measured.
    list.SetVerticalNormalizedPosition(1);
    game.Wait(0.1);
    const Rect view = NodeSearch::ScreenArea(*list.OwnNode().Child("Viewport"));
    const Rect first = NodeSearch::ScreenArea(*game.Find("UIShopGoldCatPass"));
    RectTransform& content = *list.Content();
    // Moves the content by the gap between the two top edges. With the view's top at 1000 and the
    // pass's at 700, the content's y grows by 300, which carries the row up to the top of the
    // view.
    content.SetAnchoredPosition(content.AnchoredPosition() + Vec2(0, view.YMax() - first.YMax()));
    game.Wait(0.1);
  });
  gallery.Add("shop-SimulatedPurchase", [](Driver& game) {
    OpenShop(game);
    game.Tap("BundleItem/ButtonBuy");
    game.WaitFor("SimulatedPurchase");
  });
  gallery.AddAlone("shop-UIPopupNoviceGift", [](Driver&) { Open(UINameConst::UIPopupNoviceGift); });
  gallery.AddAlone("shop-UISkipAds", [](Driver&) { Open(UINameConst::UISKIPADS); });
  gallery.AddAlone("shop-UISkipAds-bought", [](Driver&) {
    ShopRows::Record().SetGotNoAds(true);
    Open(UINameConst::UISKIPADS);
  });
  gallery.Add("shop-UIShopMain-bought", [](Driver& game) {
    // Set before the shop opens, so the list is built for a player who already has the no ads
    // offer.
    ShopRows::Record().SetGotNoAds(true);
    ShowAllOffers(game);
    game.Find("LevelState2")->Require<ScrollView>()->SetVerticalNormalizedPosition(0.2f);
  });
  gallery.Add("shop-UIPopupNoMoney", [](Driver&) { UIPopupNoMoneyController::ShowUI(); });
  AddPiggyBank(gallery);
}

}  // namespace velmora

/*
 * Fits the shared shop window to the screw mode: a table of traits supplies the store, pages,
 * prefabs and atlases, and the overrides handle the ad banner and the mode's own cells. AddCell
 * sorts the rows: remove-ads rows share one cell, a battle pass row gets its own kind, and the
 * rest go to the base window. A tap on the remove-ads cell leads to the store's Purchase, and the
 * paid event leads back to Refresh, which reads the shop record to decide whether the cell still
 * shows.
 */
#include "modes/screw/screens/shop/screw_shop_window.h"

#include "app/scenes/scene_fsm.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "framework/events/event_dispatcher.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/screens/shop/screw_currency_bar.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "shop/core/shop_rows.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr auto kFolder = "ScrewExport/Prefabs/Shop/";

ShopModel& Store() { return ShopModel::Instance(); }

}  // namespace

// UINoAdsItem keeps a pointer to the traits it is given, so this table has to outlive the cells.
// The store, the record and the configs are reached through lambdas that run only when called, so
// building the table at start-up touches none of those singletons.
const ShopWindowTraits UIShopMainController::kTraits{
    .windowPath = SMUINameConst::UIShop,
    .openEvent = GameEventType::SmgameEventShopOpen,
    .store = []() -> ShopCore& { return Store(); },
    .firstPage = [] { return Store().GetFirstPageShopList(); },
    .secondPage = [] { return Store().GetSecondPageShopList(); },
    .bundleOf = [](int shopId) { return GlobalConfigManager::Instance().GetTableBundleByShopID(shopId); },
    .record = []() -> StorageShop& { return StorageManager::GetStorage<StorageSMHome>()->ShopData(); },
    .inLevel = [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::SMGame; },
    .bars = [](Node& place) -> velmora::UIResourcesGroupController& {
      // Reuses a bar already on the place, so asking twice does not stack two of them.
      const Ref<UIResourcesGroupController> bar = place.GetOrAdd<UIResourcesGroupController>();
      bar->InitFromShop();
      return *bar;
    },
    .coinCell = "ScrewExport/Prefabs/Shop/CoinItem",
    .bundleCell = "ScrewExport/Prefabs/Shop/BundleItem",
    .showMoreButton = "ScrewExport/Prefabs/Shop/ButtonShowMore",
    .titleRow = "ScrewExport/Prefabs/Shop/GiftTitle",
    .coinAtlas = "SMResItemAtlas",
    .bundleAtlas = "SMShopAtlas",
    .plateAtlas = "SMShopAtlas",
    .plainBackground = "ui_shangdian_diban02",
    .coinType = static_cast<int>(StoreProductType::Coin),
    .bundleType = static_cast<int>(StoreProductType::Bundle),
    .noAdsType = static_cast<int>(StoreProductType::NoAds),
    .coinAmount = [](const velmora::TableShop& row) { return row.amount; },
};

void UIShopMainController::OpenShopUI(bool isShowBg, const std::string& type) {
  velmora::UIShopMainController::OpenShopUI(isShowBg, type, kTraits);
}

void UIShopMainController::OnOpenWindow(const Args& args) {
  if (AdSubSystem::HasInstance()) AdSubSystem::Instance().HideBanner();
  velmora::UIShopMainController::OnOpenWindow(args);
  EventDispatcher::Instance().DispatchEvent("OnShopViewOpen");
}

// The banner returns only over a running level: the game window must be open and the fail window
// must not. Closed from the lobby, or over the fail window, the shop leaves the banner hidden.
void UIShopMainController::OnCloseWindow(bool destroy) {
  velmora::UIShopMainController::OnCloseWindow(destroy);
  EventDispatcher::Instance().DispatchEvent("OnShopViewClose");
  UIManager& windows = UIManager::Instance();
  if (!windows.GetOpenedWindowByPath(SMUINameConst::UIWin_GameFail) &&
      windows.GetOpenedWindowByPath(SMUINameConst::UIWin_Game) && AdSubSystem::HasInstance())
    AdSubSystem::Instance().PlayBannerForSM("1");
}

// A page with two remove-ads rows makes one cell: the first row finds none and creates it, the
// second finds that one and fills its other half.
void UIShopMainController::AddCell(const RowPtr<velmora::TableShop>& row) {
  if (ShopModel::IsType(*row, StoreProductType::NoAds)) {
    // The other removal's cell, if this page has made it already: not that of the page before, which goes at the end of
    // the frame in which the page was asked for.
    Ref<UINoAdsItem> cell;
    // The condition also assigns: a child without the component sets `cell` back to null, so after
    // the loop it is either the match or null.
    for (const Ref<Node>& child : Content()->Children())
      if (!child->IsDoomed() && (cell = child->Get<UINoAdsItem>())) break;
    if (!cell) {
      const Ref<Node> node = Make(std::string(kFolder) + "AdsItem", Content().Get());
      // Without the prefab the row is left out and the rest of the page still builds.
      if (!node) return;
      cell = node->GetOrAdd<UINoAdsItem>();
    }
    cell->AddCfg(row, Traits());
    return;
  }
  if (ShopModel::IsType(*row, StoreProductType::ActivityBattlePass)) {
    velmora::UIShopMainController::AddCell<UIActivityBattlePassShopItem>(UIActivityBattlePassShopItem::kPath, row);
    return;
  }
  velmora::UIShopMainController::AddCell(row);
}

// The remove-ads cell

void UINoAdsItem::Awake() {
  // Property is the pattern for the bundle's items. It stays hidden, and AddCfg shows only its
  // copies.
  Child("BG/UIBg2/RewardGroup/BottomGroup/Property")->SetActive(false);
  Write("BG/UIBg1/UIContentText", Localized("UI_shop_no_ads"));
  Write("BG/UIBg2/ContentText", Localized("UI_shop_no_ads_bundle"));
  EventDispatcher::Instance().AddEventListener(ShopModel::kPaidEvent, Bind(this, &UINoAdsItem::Refresh));
}

void UINoAdsItem::Buy(int shopId) {
  AudioManager::Instance().PlaySound("sfx_button_m");
  Store().Purchase(shopId, {}, GetNode());
}

// Runs once for each remove-ads row and fills one half. A row with a bundle in the configs goes to
// UIBg2, a row without one to UIBg1.
void UINoAdsItem::AddCfg(RowPtr<velmora::TableShop> row, const ShopWindowTraits& traits) {
  _traits = &traits;
  rows.push_back(row);
  const int id = row->id;
  const auto bundle = traits.bundleOf(id);
  const std::string half = bundle ? "BG/UIBg2" : "BG/UIBg1";
  const std::string button = bundle ? "BG/UIBg2/ButtonBuy" : "BG/UIBg1/UIButtonBuy";
  Write(button + "/Text", Store().GetPrice(id));
  // Both the buy button and the whole half take the tap. Clearing first keeps one purchase per tap
  // if the half is filled again, and `id` is captured by value because each half sells its own
  // row.
  for (const std::string& path : {button, half}) {
    const Ref<Button> tap = Child(path)->GetOrAdd<Button>();
    tap->onClick.Clear();
    tap->onClick += Guard(this, [this, id] { Buy(id); });
  }
  if (bundle) {
    const Ref<Node> property = Child("BG/UIBg2/RewardGroup/BottomGroup/Property");
    for (const ResData& item : ResData::FromColumns(bundle->bundleItemList, bundle->bundleItemCountList)) {
      const Ref<Node> copy = property->Clone(property->Parent());
      // The copy is taken from a hidden node, so it has to be switched on.
      copy->SetActive(true);
      copy->Child<Image>("Icon")->SetSprite(UserData::GetResourceIcon(item.id));
      copy->Child<LocalizeTextMeshProUGUI>("Text")->SetText(ShopRows::AmountText(item));
    }
  }
  Refresh();
}

// Asks the record rather than the event, so a paid event for some other row leaves the cell
// showing. AddCfg calls it too, which hides the cell at once when ads are already removed.
void UINoAdsItem::Refresh() { SetActive(!ShopRows::Record().GotNoAds()); }

}  // namespace velmora::ScrewScripts

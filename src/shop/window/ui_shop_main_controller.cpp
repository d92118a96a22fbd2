/*
 * Fills and runs the shop window, with everything that differs between shops taken from a traits
 * object held by reference. Opening the window starts a routine that adds one cell per row to the
 * content node and ends with a button, whose press replaces the page with the second one. ShowPage
 * is the way in for both pages and keeps a single build running at a time. The close button
 * announces the closing through an event that this window itself listens to, and that is where
 * free coins may be offered.
 */
#include "shop/window/ui_shop_main_controller.h"

#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "framework/scene/node_extensions.h"
#include "framework/services/scene_blur_manager.h"
#include "framework/utils/common_screen.h"
#include "game/tile/core/global_ab_test.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/window/ui_resources_group_controller.h"
#include "network/analytics/game_bi_manager.h"
#include "shop/core/shop_model.h"
#include "shop/core/shop_rows.h"
#include "shop/window/shop_cells.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// Pause after each row: a page of 20 rows takes about two seconds to fill, and the show-more
// button appears only after that.
constexpr float kCellSeconds = 0.1f;
// The highest balance that still counts as few: 119 coins qualify, 120 do not.
constexpr int kFewCoins = 119;

Game::EventDispatcher& InterfaceEvents() { return Game::EventManager::Instance().UIEvtDispatcher(); }

const GlobalConfigManager& Tables() { return GlobalConfigManager::Instance(); }

}  // namespace

// The lambdas reach the singletons only when called, so building this constant touches none of
// them. Windows keep a reference to it, which its static lifetime allows.
const ShopWindowTraits kMainShopWindow{
    .windowPath = UINameConst::UIShop,
    .openEvent = GameEventType::GameEventShopOpen,
    .store = []() -> ShopCore& { return ShopModel::Instance(); },
    .firstPage = [] { return ShopModel::Instance().GetFirstPageShopList(); },
    .secondPage = [] { return ShopModel::Instance().GetSecondPageShopList(); },
    .bundleOf = [](int shopId) { return Tables().GetTableBundleByShopID(shopId); },
    .record = []() -> StorageShop& { return ShopRows::Record(); },
    .inLevel = [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game; },
    .bars = [](Node& place) -> UIResourcesGroupController& { return *place.GetOrAdd<UIResourcesGroupController>(); },
    .coinCell = "Prefabs/Shop/CoinItem",
    .bundleCell = "Prefabs/Shop/BundleItem",
    .showMoreButton = "Prefabs/Shop/ButtonShowMore",
    .titleRow = "Prefabs/Shop/GiftTitle",
    .coinAtlas = "CoomonAtlas",
    .bundleAtlas = "ShopAtlas",
    .plateAtlas = "CoomonAtlas",
    .plainBackground = "",
    .coinType = ShopProductType::kCoins,
    .bundleType = ShopProductType::kBundle,
    .noAdsType = ShopProductType::kRemoveAds,
    .coinAmount = [](const TableShop& row) { return TableShopExpansion::Amount(row); },
};

// Only the reference is kept, so the traits must outlive the window; a temporary would dangle.
UIShopMainController::UIShopMainController(const ShopWindowTraits& traits) : _traits(traits) {}
UIShopMainController::UIShopMainController() : UIShopMainController(kMainShopWindow) {}

void UIShopMainController::OpenShopUI(bool isShowBg, const std::string& type, const ShopWindowTraits& traits) {
  // Reported before the window is asked for, so the event counts requests to open rather than
  // windows that did open.
  GameBIManager::Instance().SendGameEvent(traits.openEvent, type);
  UIManager::Instance().OpenWindow(traits.windowPath, {isShowBg});
}

void UIShopMainController::OpenShopUI(bool isShowBg, const std::string& type) {
  OpenShopUI(isShowBg, type, kMainShopWindow);
}

void UIShopMainController::PrivateAwake() {
  using Self = UIShopMainController;
  mainController = this;
  isPlayDefaultAudio = false;
  _content = Child("Root/LevelState2/Viewport/Content");
  OnClick("Root/TopGroup/ButtonClose", Bind(this, &Self::OnCloseClick));
  CommonUtils::NotchAdapte(Child("Root").Get());
  // The blurred picture can change while the window is up, so the background is refreshed on this
  // event as well as on opening.
  EventDispatcher::Instance().AddEventListener(EventEnum::UpdateBlurSprite, Bind(this, &Self::RefreshBackground));
  // OnCloseClick sends this event, but the offer is considered whoever sends it.
  InterfaceEvents().AddEvent(Game::UIEvent::UI_SHOP_HIDE, Bind(this, &Self::OfferFreeCoins));
}

void UIShopMainController::OnOpenWindow(const Args&) {
  ShowPage(_traits.firstPage(), /*hasMore=*/true);
  AudioManager::Instance().PlaySound("sfx_shop_open");
  RefreshBackground();

  // At home, the lobby's own bars stay in sight.
  lobby->SetSortingOrder(*this);
  const Ref<Node> bars = Child("Root/TopGroup/ResourcesGroup");
  const bool inLevel = _traits.inLevel();
  // Outside a level the node is switched off and the traits are not asked for its bars, so no bar
  // controller is added to it.
  bars->SetActive(inLevel);
  if (inLevel) _traits.bars(*bars).Show();
}

void UIShopMainController::OnCloseWindow(bool) { lobby->RestoreSortingOrder(); }

void UIShopMainController::OnDestroy() {
  // Covers a window destroyed without being closed. After an ordinary close this is a second
  // restore for the same opening.
  lobby->RestoreSortingOrder();
  UIWindowController::OnDestroy();
}

void UIShopMainController::ShowPage(Rows<TableShop> rows, bool hasMore) {
  // The old build has to stop before the content is emptied, or its remaining rows would land
  // among the new page's cells, for instance when the window is opened again while still filling.
  StopRoutine(_building);
  CommonUtils::DestroyAllChildren(_content);
  _building = StartRoutine(BuildPage(std::move(rows), hasMore));
}

// The rows are taken by value because the routine goes on after ShowPage has returned; a reference
// parameter would outlive what it refers to.
Routine UIShopMainController::BuildPage(Rows<TableShop> rows, bool hasMore) {
  for (const RowPtr<TableShop>& row : rows) {
    AddCell(row);
    // Also spent on a row for which AddCell makes nothing, so skipped rows still delay the ones
    // after them.
    co_await Seconds(kCellSeconds);
  }
  if (!hasMore) co_return;
  // Reached only when each row has been added. The press clears the content, this button included,
  // and the second page is built without a button of its own.
  Make(_traits.showMoreButton, _content)->Require<Button>()->onClick +=
      Guard(this, [this] { ShowPage(_traits.secondPage(), /*hasMore=*/false); });
}

// The coin and bundle types come from the traits at run time and so cannot be case labels. They
// are tested first, and win if a shop gives them a value that the switch also handles.
void UIShopMainController::AddCell(const RowPtr<TableShop>& row) {
  using namespace ShopProductType;
  if (row->productType == _traits.coinType) return void(AddCell<UICoinGiftItem>(_traits.coinCell, row));
  if (row->productType == _traits.bundleType) return void(AddCell<UIBundleGiftItem>(_traits.bundleCell, row));
  switch (row->productType) {
    case kRemoveAds: AddCell<UINoAdsItem>(_traits.coinCell, row); return;
    case kGoldPass:
      AddCell<UIActivityBattlePassShopItem>("UI/Activities/BattlePass/Prefabs/UIShopGoldPass", row);
      return;
    case kGoldCatPass:
      AddCell<UIActivityBattleCatPassShopItem>("UI/Activities/BattleCatPass/Prefabs/UIShopGoldCatPass", row);
      return;
    // A row of an unlisted type is left out of the page without a message.
    default: return;
  }
}

void UIShopMainController::AddTitle(std::string_view text, Node* parent) {
  Make(_traits.titleRow, parent)->Child<LocalizeTextMeshProUGUI>("TextTitle")->SetText(Localized(text));
}

// Each layout is loaded on first use and kept for the life of the window, so ten coin rows load
// their layout once and instantiate it ten times.
Ref<Node> UIShopMainController::Make(std::string_view layoutPath, Node* parent) {
  auto found = _layouts.find(layoutPath);
  if (found == _layouts.end()) found = _layouts.emplace(std::string(layoutPath), nullptr).first;
  LayoutPtr& layout = found->second;
  // A failed load leaves a null entry in the map, so the next call for that path tries again
  // instead of remembering the failure.
  if (!layout) layout = ResourcesManager::Instance().LoadResource<Layout>(std::string(layoutPath));
  return layout ? layout->Instantiate(parent) : nullptr;
}

void UIShopMainController::RefreshBackground() {
  const SpritePtr room = SceneBlurManager::Instance().GetBlurSprite();
  // Without a blurred picture the node is hidden rather than shown with an empty sprite.
  Child("UIBg")->SetActive(room != nullptr);
  Child<Image>("UIBg")->SetSprite(room);
}

// The events go out before the closing animation is started, and only from this button;
// OnCloseWindow sends neither of them.
void UIShopMainController::OnCloseClick() {
  EventDispatcher::Instance().DispatchEvent(EventEnum::UserDataUpdate);
  InterfaceEvents().DispatchEvent(Game::UIEvent::UI_SHOP_HIDE);
  CloseWithAnimator();
}

void UIShopMainController::OfferFreeCoins() {
  const int unlockLevel = GlobalConfigManager::Instance().GetNumValue("FreeCoinsUnlockLevel");
  // All three conditions must hold. The level test is strict: with an unlock level of 10, a level
  // index of 10 gets no offer and 11 does. Any recorded revenue rules the offer out, however few
  // coins are left.
  if (unlockLevel < LevelGroupSystem::Instance().GetCurLevelCountIdx() &&
      StorageManager::GetStorage<StorageCommon>()->RevenueUSDCents() == 0 &&
      UserData::Instance().GetRes(ResourceId::Coin) <= kFewCoins) {
    freeCoinsOffer->CanShowUI();
  }
}

}  // namespace velmora

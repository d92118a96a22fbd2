/*
 * Draws the mode's store and its popups. The base window turns the model's offers into coin, pack
 * and pass cells, while the derived windows choose the list's node, the filter and the item bar. A
 * cell's buy button starts a purchase with the cell's own node as origin; the payment event
 * reaches the listening cells, and the one whose node matches flies the items. A pack cell then
 * turns to its follow-up or leaves. The list is built once per window, so these later changes are
 * made by the cells themselves.
 */
#include "modes/triplematch/meta/store/rc_store_windows.h"

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "economy/fx/res_fly_func.h"
#include "economy/items/game_config_manager.h"
#include "economy/items/item_model.h"
#include "economy/items/item_sprites.h"
#include "economy/utils/time_texts.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/data/format.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_enum.h"
#include "framework/utils/utils.h"
#include "game/tile/core/global_ab_test.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "shop/core/shop_model.h"
#include "shop/core/store_model.h"
#include "storage/records/shop_records.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

constexpr auto kShopAtlas = "RcShopAtlas";

StorageShop& ShopRecord() { return StorageManager::GetStorage<StorageHome>()->ShopData(); }

RowPtr<TableShop> ModeShopRow(const Rows<TableShop>& rows, int id) { return FindRow(rows, &TableShop::id, id); }

}  // namespace

// The cells.

void IFRcShopCellBase::Awake() {
  _buyButton = Find<Button>("Root/BuyButton");
  _icon = Find<Image>("Root/Icon");
  _priceText = Find<LocalizeTextMeshProUGUI>("Root/BuyButton/Text");
  if (_buyButton) _buyButton->onClick += Bind(this, &IFRcShopCellBase::OnBuy);
  // This subscription is bound to the cell and has to be dropped in OnDestroy, or a later payment
  // would call into a cell that is gone.
  _payments.Add(EventEnum::OnIAPItemPaid, Bind(this, &IFRcShopCellBase::OnItemPaid));
}

void IFRcShopCellBase::OnDestroy() { _payments.Clear(); }

// Can run more than once on a cell: a pack that reaches its limit is given its follow-up's row
// this way, so Refresh must overwrite what the earlier row showed.
void IFRcShopCellBase::Init(RowPtr<TableShop> shopConfig) {
  _shopConfig = std::move(shopConfig);
  Refresh();
}

void IFRcShopCellBase::OnBuy() {
  if (!_shopConfig) return;
  RcModel::Instance().PlaySound("sfx_button_m");
  // The node goes along as the purchase's origin; OnItemPaid compares it to find out whether the
  // payment belongs to this cell.
  ShopModel::Instance().Purchase(_shopConfig->id, {}, &OwnNode());
}

void IFRcShopCellBase::OnItemPaid(const BaseEvent& event) {
  // Entry 0 is the paid row and entry 2 the origin node, so a shorter event cannot be matched and
  // is ignored.
  if (event.datas.Size() < 3) return;
  const auto paid = event.datas.TryGet<RowPtr<TableShop>>(0);
  const auto origin = event.datas.TryGet<Ref<Node>>(2);
  // Matching by node and not by shop id keeps this cell still when the same row is bought from
  // another place.
  if (!paid || !*paid || !origin || origin->Get() != &OwnNode()) return;
  OnPaid(*paid);
}

void IFRcShopCoinItem::Awake() {
  // The base finds the button, icon and price and subscribes to payments; without this call the
  // cell could neither sell nor react.
  IFRcShopCellBase::Awake();
  _tipsText = Find<LocalizeTextMeshProUGUI>("Root/TipsText");
}

void IFRcShopCoinItem::Refresh() {
  if (!_shopConfig) return;
  if (_icon) _icon->SetSprite(ResourcesManager::Instance().GetSpriteVariant(kShopAtlas, _shopConfig->icon));
  if (_tipsText) _tipsText->SetText(CommonUtils::FormatNumber(TableShopExpansion::Amount(*_shopConfig)));
  if (_priceText) _priceText->SetText(ShopModel::Instance().GetPrice(_shopConfig->id));
}

void IFRcShopCoinItem::OnPaid(const RowPtr<TableShop>& paid) {
  // The goods are the shop's to grant; the cell only shows them leaving.
  ResFlyFunc::Instance().PlayItemAdd(IFRcStoreModel::kCoinItem, TableShopExpansion::Amount(*paid),
                                     _icon ? &_icon->OwnNode() : &OwnNode());
}

void IFRcShopPackItem::Awake() {
  IFRcShopCellBase::Awake();
  _titleText = Find<LocalizeTextMeshProUGUI>("Root/TitleText");
  _tag = Find("Root/Tag");
  _tagText = Find<LocalizeTextMeshProUGUI>("Root/Tag/TagText");
  _itemsGroup = Find("Root/ItemsGroup");
  _numberText = Find<LocalizeTextMeshProUGUI>("Root/Icon/NumberText");
}

void IFRcShopPackItem::Refresh() {
  if (!_shopConfig) return;
  itemList.clear();
  const auto bundle = GlobalConfigManager::Instance().GetTableBundleByShopID(_shopConfig->id);
  if (_titleText) _titleText->SetText(Localized(_shopConfig->name));
  // The bundle's own icon is preferred; the shop row's is used when there is no bundle or its icon
  // is empty.
  const std::string& icon = bundle && !bundle->icon.empty() ? bundle->icon : _shopConfig->icon;
  if (_icon) _icon->SetSprite(ResourcesManager::Instance().GetSpriteVariant(kShopAtlas, icon));
  const int deal = _shopConfig->best_deal;
  if (_tag) _tag->SetActive(deal != 0);
  // A deal of 2 gives the key "UI_iap_market_2". A value other than 0 to 3 still shows the tag,
  // but with the text it already had.
  if (_tagText && deal >= 1 && deal <= 3) _tagText->SetText(Localized(fmt::format("UI_iap_market_{0}", deal)));
  // Takes the place of both lists when the shop row has no bundle, so the loop below needs no
  // extra test and hides the item slots.
  const std::vector<int> noItems;
  const auto& ids = bundle ? bundle->bundleItemList : noItems;
  const auto& counts = bundle ? bundle->bundleItemCountList : noItems;
  if (_numberText && !counts.empty()) _numberText->SetText(CommonUtils::FormatNumber(counts.front()));
  // Entry 0 is shown by the large icon and its number, so the small slots begin at entry 1. A
  // bundle of three fills Item1 and Item2 and hides Item3 to Item7.
  for (int k = 1; k <= 7; ++k) {
    const Ref<Node> child = _itemsGroup ? _itemsGroup->Find(fmt::format("Items/Item{0}", k)) : nullptr;
    if (!child) continue;
    if (k >= static_cast<int>(ids.size()) || k >= static_cast<int>(counts.size())) {
      child->SetActive(false);
      continue;
    }
    child->SetActive(true);
    // Kept in slot order, because OnPaid takes itemList[k - 1] as the starting point for entry k.
    itemList.push_back(child);
    const int id = ids[k], count = counts[k];
    const auto config = ItemModel::Instance().GetConfigById(id);
    if (const auto image = child->Find<Image>("Icon")) image->SetSprite(CommonUtils3::GetItemSprite(id));
    const bool timed = config && config->Kind() == ItemType::AddDuration;
    // A row of 1800 seconds with a count of 2 gives 3,600,000 milliseconds. The product is made in
    // 64 bits, since a 32-bit int would overflow beyond 2,147,483 seconds.
    if (const auto text = child->Find<LocalizeTextMeshProUGUI>("NumberText")) {
      // A timed item is counted in units of its row's seconds.
      text->SetText(timed ? CommonUtils3::FormatPropItemTime(int64_t{config->AmountPerUnit()} * count * 1000)
                          : fmt::format("x{0}", count));
    }
    if (const auto infinite = child->Find("InfiniteTag"))
      infinite->SetActive(timed && ItemModel::Instance().IsItemType(id, ItemType::TMTicket));
  }
  if (_priceText) _priceText->SetText(ShopModel::Instance().GetPrice(_shopConfig->id));
}

void IFRcShopPackItem::OnPaid(const RowPtr<TableShop>& paid) {
  // The stored flag makes a store built later leave this bundle out. Setting _offer to 0 makes
  // ShowWhatTakesThePlace return at once, so that no follow-up is looked up for a cell that is
  // leaving.
  if (paid->id == IFRcStoreBase::kNewbieBundle) {
    ShopRecord().SetBuyTMNewbeBundle(true);
    _offer = 0;
    OwnNode().Destroy();
  }
  if (!_shopConfig || paid->id != _shopConfig->id) return;
  const auto bundle = GlobalConfigManager::Instance().GetTableBundleByShopID(paid->id);
  if (!bundle) return;
  const size_t n = std::min(bundle->bundleItemList.size(), bundle->bundleItemCountList.size());
  for (size_t k = 0; k < n; ++k) {
    // Entry 0 flies from the large icon and entry 2 from itemList[1]; an entry without a slot of
    // its own flies from the cell.
    Node* from = k == 0 ? (_icon ? &_icon->OwnNode() : &OwnNode())
                        : (k - 1 < itemList.size() ? itemList[k - 1].Get() : &OwnNode());
    ResFlyFunc::Instance().PlayItemAdd(bundle->bundleItemList[k], bundle->bundleItemCountList[k], from);
  }
  // Comes after the flights are started, because it may refill itemList for another row or destroy
  // the node they start from.
  ShowWhatTakesThePlace();
}

// A limited offer bought to its limit is not sold again from the same cell: the cell turns to the follow-up that the
// store would list in its place, or leaves when nothing is, as the store shows it when opened again.
void IFRcShopPackItem::ShowWhatTakesThePlace() {
  // An offer of 0 marks a cell with no follow-ups, such as the newbie replacement, which stays as
  // it is after a purchase.
  if (_offer == 0 || !_shopConfig) return;
  // _offer stays the id of the offer first listed here, even while a follow-up is shown, because
  // the limit and the list of follow-ups are read from that first offer's row.
  const auto shown = IFRcStoreModel::Instance().GetDrivedWithBundleList(_offer);
  // The same row is still the one to show: the limit is not reached yet, or the last follow-up is
  // repeating.
  if (shown && shown->shopCfg && shown->shopCfg->StoreId == _shopConfig->id) return;
  // This cell can only draw packs, so a follow-up of another ShopType gives no row and the cell is
  // removed.
  const auto row = shown && shown->shopCfg && shown->shopCfg->ShopType == 2
                       ? ModeShopRow(ShopModel::Instance().GetTMShopList(), shown->shopCfg->StoreId)
                       : nullptr;
  if (row) {
    // The cell keeps its node, its position and its layout; the follow-up's BgType is not
    // consulted here, only in Build.
    Init(row);
  } else {
    OwnNode().Destroy();
  }
}

void IFRcShopGoldenTicketItem::Awake() {
  if (const auto price = Find<LocalizeTextMeshProUGUI>("Root/Tag/PriceText"))
    price->SetText(StoreModel::Instance().GetPriceString(tripleMatchStorePass->ShopId()));
  if (const auto energy = Find<LocalizeTextMeshProUGUI>("Root/ItemsGroup/Item/NumberText"))
    energy->SetText(fmt::format("{0}", tripleMatchStorePass->EnergyMax()));
  if (const auto buy = Find<Button>("Root/BuyButton")) buy->onClick += [] { tripleMatchStorePass->OpenBuyWindow(); };
  _listening.Add("BuyGoldenPassSuccess", Bind(this, &IFRcShopGoldenTicketItem::OnBought));
}

void IFRcShopGoldenTicketItem::Update() {
  // Checked on each update, so the cell hides itself if the pass ends while the store is on
  // screen.
  if (!tripleMatchStorePass->IsOpen()) OwnNode().SetActive(false);
}

void IFRcShopGoldenTicketItem::OnDestroy() { _listening.Clear(); }

// The windows.

void IFRcStoreBase::PrivateAwake() {
  content = Find("Root/ShopScrollView/Viewport/Content");
  SetClickListener("Root/CloseButton", Guard(this, [this] { CloseWindowWithinUIMgr(true, true); }));
}

void IFRcStoreBase::OnOpenWindow(const UIWindowDataPtr& data) {
  // Missing data, or data of another type, leaves this null, which Build takes as a request for
  // the whole list.
  drivedPars = std::dynamic_pointer_cast<IFRcStoreBasePars>(data);
  Build();
}

void IFRcStoreBase::Build() {
  // The first successful build fixes the list for this window, whatever parameters a later open
  // brings. Without a content node init stays false, so another open can try again.
  if (init || !content) return;
  init = true;
  const bool onlyPopUp = drivedPars && drivedPars->onlyPopUp;
  ResourcesManager& resources = ResourcesManager::Instance();
  const auto coinCell = resources.LoadResource<Layout>(kCoinCell);
  const auto packCell1 = resources.LoadResource<Layout>(kPackCell1);
  const auto packCell2 = resources.LoadResource<Layout>(kPackCell2);
  IFRcStoreModel& store = IFRcStoreModel::Instance();
  // A copy: the calls below may join the model's list again.
  const std::vector<IFRcIAPItemData> entries = store.GetTMatchIAPItemDatas();
  const Rows<TableShop> rows = ShopModel::Instance().GetTMShopList();
  const bool newbieBought = ShopRecord().BuyTMNewbeBundle();
  // The second argument picks the cell layout, and the last is the offer id that the cell uses to
  // find its follow-up, 0 for none.
  const auto addPack = [&](int shopId, bool second, int offer) {
    const auto row = ModeShopRow(rows, shopId);
    // An offer without its shop row would be a dead cell; it is left out.
    if (!row) return;
    const auto cell = (second ? packCell2 : packCell1)->Instantiate(content.Get())->Add<IFRcShopPackItem>();
    cell->SetOffer(offer);
    cell->Init(row);
    shopPackItemViews.push_back(cell);
  };
  for (size_t position = 0; position < entries.size(); ++position) {
    // Positions are counted from 0 over the whole joined list, before anything is skipped, so the
    // replacement stands in for the sixth entry, and that entry is not shown. This runs ahead of
    // the popup filter, so the short list gets the replacement too; a list of fewer than six
    // entries does not.
    if (newbieBought && position == 5) {
      addPack(kNewbieReplacement, true, 0);
      continue;
    }
    const IFRcIAPItemData& entry = entries[position];
    if (!entry.shopCfg || !entry.storeCfg) continue;
    // A follow-up is reached only through the offer that names it; listed here as well, it would
    // appear beside that offer.
    if (store.IsInBundleList(entry.shopCfg->Id)) continue;
    if (onlyPopUp && entry.storeCfg->PopUp != 1) continue;
    if (newbieBought && entry.shopCfg->StoreId == kNewbieBundle) continue;
    // The filters above look at the listed entry, while the cell below is made from the offer now
    // standing in its place, which may be a follow-up with another ShopType.
    const auto shown = store.GetDrivedWithBundleList(entry.shopCfg->Id);
    if (!shown || !shown->shopCfg) continue;
    const int shopId = shown->shopCfg->StoreId;
    if (shown->shopCfg->ShopType == 1) {
      const auto row = ModeShopRow(rows, shopId);
      if (!row) continue;
      const auto cell = coinCell->Instantiate(content.Get())->Add<IFRcShopCoinItem>();
      cell->Init(row);
      shopCoinItemViews.push_back(cell);
    } else if (shown->shopCfg->ShopType == 2) {
      // Passes the listed entry's id and not the shown one's, so that after the next purchase the
      // cell can work out the following step from the original offer.
      addPack(shopId, shown->shopCfg->BgType == 1, entry.shopCfg->Id);
    }
  }
  if (!goldenTicketItem && !onlyPopUp && tripleMatchStorePass->IsShopShow()) {
    if (const auto pass = resources.LoadResource<Layout>(kGoldPassCell)) {
      goldenTicketItem = pass->Instantiate(content.Get());
      goldenTicketItem->Add<IFRcShopGoldenTicketItem>();
      // The pass cell is added after the others, so it has to be moved to reach the top of the
      // list.
      goldenTicketItem->SetAsFirstSibling();
    }
  }
}

Ref<IFRcLobbyStore> IFRcLobbyStore::Open(std::shared_ptr<IFRcStoreBasePars> data) {
  return UIManagerForRcOnly::Instance().OpenWindow<IFRcLobbyStore>(kPath, std::move(data));
}

void IFRcLobbyStore::PrivateAwake() { IFRcStoreBase::PrivateAwake(); }

void IFRcLobbyStore::OnOpenWindow(const UIWindowDataPtr& data) {
  IFRcStoreBase::OnOpenWindow(data);
  ItemBarRequest request;
  request.left1 = ResBarData{RcModel::kTMTicket, /*IsShowAddBtn=*/false, /*IsShowFlyAnim=*/true};
  request.left2 = ResBarData{RcModel::kTMCash, /*IsShowAddBtn=*/false, /*IsShowFlyAnim=*/true};
  request.style = ItemBarStyle::TMatchRoot;
  ShowItemBar(request);
}

void IFRcStorePopupBase::PrivateAwake() {
  IFRcStoreBase::PrivateAwake();
  // Replaces the node found by the base, so it must come after the base call, which would
  // otherwise overwrite it; Build reads it at opening.
  content = Find("Root/InsideGroup/ShopScrollView/Viewport/Content");
  _flyPoint = Find("Root/TMItemFlyPoint");
}

void IFRcStorePopupBase::RegisterFlyPoint() {
  // Ids already noted mean that the point is registered, so opening again does not register it
  // twice.
  if (!_flyPoint || !_flyIds.empty()) return;
  for (const auto& item : GameConfigManager::Instance().ItemConfigList()) {
    if (!ItemModel::Instance().IsTMatchMoney(item->Id)) continue;
    ResFlyFunc::Instance().RegisterFlyTo(item->Id, _flyPoint.Get());
    // Remembered so that OnDestroy withdraws exactly the ids registered here.
    _flyIds.push_back(item->Id);
  }
}

void IFRcStorePopupBase::OnDestroy() {
  // The singleton may be gone by the time the window is destroyed, so it is asked for only if it
  // still exists.
  if (ResFlyFunc::HasInstance()) {
    for (const int id : _flyIds) ResFlyFunc::Instance().UnregisterFlyTo(id, _flyPoint.Get());
  }
  IFRcStoreBase::OnDestroy();
}

Ref<IfRcStorePartPopup> IfRcStorePartPopup::Open(const UIWindowDataPtr& data) {
  return UIManagerForRcOnly::Instance().OpenWindow<IfRcStorePartPopup>(kPath, data);
}

void IfRcStorePartPopup::OnOpenWindow(const UIWindowDataPtr&) {
  // The data passed to Open is ignored: this popup always asks for the short list, the rows whose
  // PopUp is 1, apart from the newbie replacement.
  IFRcStoreBase::OnOpenWindow(std::make_shared<IFRcStoreBasePars>(true));
  HideItemBar();
  RegisterFlyPoint();
  SetClickListener("Root/MoreButton", Guard(this, [this] {
                     // Open is static and the handler captures nothing else, so no member of this
                     // window is used once it has begun to close.
                     CloseWindowWithinUIMgr(true, true);
                     IfRcStoreWholePopup::Open(std::make_shared<IFRcStoreBasePars>(false));
                   }));
}

// The popup's layout keeps room under its list for the "more" button; the whole list, without the button, runs down
// into that room and ends a little above the frame's rounded foot, instead of being cut off over an empty band.
void IfRcStoreWholePopup::ReachDownToTheFrame() {
  constexpr float kAboveTheFoot = 60;
  const Ref<Node> root = Find("Root"), group = Find("Root/InsideGroup"), list = Find("Root/InsideGroup/ShopScrollView");
  if (!root || !group || !list) return;
  RectTransform& area = *group->GetRect();
  // With a root 1000 high the lower edge goes to -500 + 60 = -440; the x offset is kept.
  area.SetOffsetMin({area.OffsetMin().x, -root->GetRect()->Height() / 2 + kAboveTheFoot});
  // Read after the offset has changed, so the list takes the new height of the area and not the
  // old one.
  list->GetRect()->SetHeight(area.Height());
}

Ref<IfRcStoreWholePopup> IfRcStoreWholePopup::Open(const UIWindowDataPtr& data) {
  return UIManagerForRcOnly::Instance().OpenWindow<IfRcStoreWholePopup>(kPath, data);
}

void IfRcStoreWholePopup::OnOpenWindow(const UIWindowDataPtr&) {
  if (const Ref<Node> more = Find("Root/MoreButton")) more->SetActive(false);
  // Done before the base builds the cells, so they are added to a list that already has its final
  // height.
  ReachDownToTheFrame();
  IFRcStoreBase::OnOpenWindow(std::make_shared<IFRcStoreBasePars>(false));
  HideItemBar();
  RegisterFlyPoint();
}

}  // namespace velmora

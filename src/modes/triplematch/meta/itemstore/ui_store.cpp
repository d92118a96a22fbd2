/*
 * Fills the store's cells from their rows and lays them out in the store window. Opening the
 * window builds one panel for each configured area, takes cells from a shared pool, fills them and
 * reveals them one per frame, then may scroll to the kind of offer asked for. A cell asks its kind
 * object for a shop id: from 1 up it sells through the shop and may carry a timed sale, below 1 it
 * is paid for with a game currency named by its bundle row. Purchase and claim events refresh the
 * cells while they live. Cells go back to the pool before the window is destroyed, so they must be
 * fully rewritten for each new row.
 */
#include "modes/triplematch/meta/itemstore/ui_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "assets/resources_manager.h"
#include "economy/fx/res_fly_func.h"
#include "economy/items/item_model.h"
#include "economy/items/item_sprites.h"
#include "engine/canvas/arrange/content_size_fitter.h"
#include "engine/canvas/arrange/grid_layout.h"
#include "engine/canvas/arrange/layout_controller.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/data/format.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/debug_util.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/bar/if_item_on_bar.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "services/scene/object_pool_manager.h"
#include "shop/core/shop_rows.h"
#include "shop/core/store_model.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora::Store {
namespace {

constexpr int kCoins = 101, kLives = 301;
constexpr auto kStoreAtlas = "UIStore";

// Parked cells by the layout they were made from, under the model's node.
std::map<std::string, std::vector<Ref<Node>>>& Pool() {
  static std::map<std::string, std::vector<Ref<Node>>> pool;
  return pool;
}

std::string Grouped(int amount) { return FormatValue(amount, "N0"); }

// An empty reference is passed over, so cells whose layouts lack some of the parts can run the
// same code.
void Show(const Ref<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}
template <class T>
void Show(const Ref<T>& component, bool shown) {
  if (component) component->OwnNode().SetActive(shown);
}
void Write(const Ref<LocalizeTextMeshProUGUI>& text, std::string_view value) {
  if (text) text->SetText(value);
}

// Looks in the store's own atlas first, then among the common sprites, then among the item
// sprites; the last lookup's result is returned whatever it is.
SpritePtr OfferPicture(const std::string& name) {
  if (SpritePtr sprite = ResourcesManager::Instance().GetSpriteVariant(kStoreAtlas, name, false, true)) return sprite;
  if (SpritePtr sprite = CommonUtils3::GetCommonSprite(name)) return sprite;
  return CommonUtils3::GetTMatchItemSprite(name);
}

}  // namespace

// The cell

int UIStoreItem::GetItemCount(int itemId, const std::vector<int>& items, const std::vector<int>& itemsCount) {
  // The two lists are paired by position. With items {101, 301} and counts {500}, asking for 101
  // gives 500, while 301 sits at index 1, past the end of the counts, and gives 0, as an absent
  // item does.
  const auto found = std::ranges::find(items, itemId);
  const size_t index = static_cast<size_t>(found - items.begin());
  return found == items.end() || index >= itemsCount.size() ? 0 : itemsCount[index];
}

// Gives 0 until Init has set both the row and its kind, which callers treat as not sold through
// the shop.
int UIStoreItem::ShopId() const { return _kind && _row ? _kind->GetIapId(_row) : 0; }

const SaleConfig* UIStoreItem::Sale() const {
  const int shopId = ShopId();
  return shopId >= 1 ? Model::Instance().GetSaleConfigByShopId(shopId) : nullptr;
}
Ref<Node> UIStoreItem::Icon() const { return _icon ? Ref<Node>(&_icon->OwnNode()) : Ref<Node>(); }

void UIStoreItem::Awake() {
  const auto find = [this](std::string_view path) { return Find(fmt::format("Root/{0}", path)); };
  const auto text = [this](std::string_view path) {
    return Find<LocalizeTextMeshProUGUI>(fmt::format("Root/{0}", path));
  };
  const auto image = [this](std::string_view path) { return Find<Image>(fmt::format("Root/{0}", path)); };
  _icon = image("BG/Icon");
  _name = text("Name/Text");
  _buy = Find<Button>("Root/Button/Buy");
  _get = Find<Button>("Root/Button/Get");
  _soldOut = Find<Button>("Root/Button/SoldOut");
  _buyIcon = image("Button/Buy/Icon");
  _now = text("Button/Buy/PriceGroup/Now");
  _original = text("Button/Buy/PriceGroup/Original");
  // The price's resting x is remembered here because PlacePrice later moves it and needs the way
  // back.
  if (_now) _nowX = _now->OwnNode().GetRect()->AnchoredPosition().x;
  _noAds = find("Button/Buy/NoAdsIcon");
  _discount = find("Sale/Discount");
  _discountText = text("Sale/Discount/Text");
  _gift = find("Sale/Gift");
  _giftRule = text("Sale/Gift/Text1");
  _giftProgress = text("Sale/Gift/Text3");
  for (const auto& [tag, name] : {std::pair{eStoreItemTag::Like, "Like"}, std::pair{eStoreItemTag::Hot, "Hot"}})
    _tags[static_cast<int>(tag)] = find(fmt::format("Tag/{0}", name));
  const auto block = [&](std::string_view name) {
    return ContentBlock{find(fmt::format("Content/{0}", name)), text(fmt::format("Content/{0}/Text", name))};
  };
  _golden = block("ItemGolden");
  _cash = block("ItemTMCash");
  _energy = block("ItemEnergy");
  _ticket = block("ItemTMTicket");
  // Splits the coin block into its text and the rest, the mark: a block 150 wide with a 100 wide
  // text gives a mark of 50. FitAmounts applies these two widths to all four blocks, and does
  // nothing if they were not measured.
  if (_golden.block && _golden.text) {
    _amountWidth = _golden.text->OwnNode().GetRect()->Width();
    _markWidth = _golden.block->GetRect()->Width() - _amountWidth;
  }
  _energyIcon = image("Content/ItemEnergy/Image");
  _content = find("Content");
  _titleBg = find("BG/titleBG");

  if (_buy) _buy->onClick += Bind(this, &UIStoreItem::OnClickBuy);
  if (_get) _get->onClick += Bind(this, &UIStoreItem::OnClickGet);
  // Any purchase or claim event reaches every living cell, not just the one clicked, since the
  // counts behind the buttons and gift badges may have changed.
  _statusChanges.Add(Model::kPurchaseSuccess, Bind(this, &UIStoreItem::OnChanged));
  _statusChanges.Add(Model::kClaimFreeSuccess, Bind(this, &UIStoreItem::OnChanged));
  PrivateAwake();
}

// The event bindings go first, so no status event can reach the cell during or after its teardown.
void UIStoreItem::OnDestroy() {
  _statusChanges.Clear();
  PrivateDestroy();
}

// May run many times on one cell, as pooled cells are given new rows, so each part is set both
// ways, shown or hidden, and not merely switched on. A row whose item type has no kind object ends
// the work early, with _kind left null for the other methods to test.
void UIStoreItem::Init(StoreRow row) {
  _row = std::move(row);
  Model& model = Model::Instance();
  _kind = model.GetProxy(_row->ItemType);
  if (!_kind) return;
  _bundle = _kind->GetBundleConfig(_row->Id);
  if (_icon) _icon->SetSprite(OfferPicture(_row->Icon));
  Write(_name, Localized(_row->Name));
  // Must come before UpdateStatus, because UIStoreItemRemoveAds::UpdatePrice turns this icon on
  // again.
  Show(_noAds, false);
  Show(_content, _row->ShowSaleIcon);
  Show(_titleBg, _row->ShowSaleIcon);
  for (const auto& [tag, badge] : _tags) Show(badge, tag == _row->Tag);

  ShowContents(_kind->GetItems(_row), _kind->GetItemsCount(_row));
  UpdateStatus();
}

// Writes each currency's amount into its block and hides the blocks with none. It can run twice
// for one row: UIStoreItemPriced::Init calls it again with the bundle's contents when the kind
// names none.
void UIStoreItem::ShowContents(const std::vector<int>& items, const std::vector<int>& counts) {
  const auto amountBlock = [&](ContentBlock& block, int itemId) {
    const int amount = GetItemCount(itemId, items, counts);
    Show(block.block, amount > 0);
    if (amount > 0) Write(block.text, Grouped(amount));
    return amount;
  };
  amountBlock(_golden, kCoins);
  amountBlock(_cash, RcModel::kTMCash);
  if (amountBlock(_energy, kLives) > 0 && _energyIcon) _energyIcon->SetSprite(CommonUtils3::GetItemSprite(kLives));
  Show(_ticket.block, false);
  // Comes last because it measures the texts just written and counts the blocks left showing.
  FitAmounts();
}

// Shares the content row's width among the shown amounts in proportion to their texts. With marks
// of 50, a gap of 10 and a row 320 wide, two blocks leave 210 for text. Texts of 180 and 120 need
// 300, so each is scaled by 0.7 to 126 and 84, and the blocks with their marks and gap fill 320
// exactly.
void UIStoreItem::FitAmounts() {
  if (!_content || _amountWidth <= 0) return;
  std::vector<std::pair<ContentBlock*, float>> shown;
  float needed = 0;
  bool overruns = false;
  for (ContentBlock* block : {&_golden, &_cash, &_energy, &_ticket}) {
    if (!block->block || !block->text) continue;
    // A cell from the pool may come with the widths of the row it showed before.
    block->text->OwnNode().GetRect()->SetWidth(_amountWidth);
    block->block->GetRect()->SetWidth(_markWidth + _amountWidth);
    if (!block->block->ActiveSelf()) continue;
    const float width = block->text->OwnNode().Require<Text>()->PreferredWidth();
    shown.emplace_back(block, width);
    needed += width;
    overruns = overruns || width > _amountWidth;
  }
  const auto row = _content->Get<RowLayout>();
  const float gaps = row ? row->spacing * static_cast<float>(shown.size() - 1) : 0;
  const float room = _content->GetRect()->Width() - gaps - _markWidth * static_cast<float>(shown.size());
  // The laid-out widths, just restored above, stay when every text fits its own and the blocks fit
  // the row together.
  if (!overruns && _amountWidth * static_cast<float>(shown.size()) <= room) return;
  // Capped at 1 so that spare room does not stretch the amounts beyond what their texts need.
  const float share = std::min(1.f, room / needed);
  for (const auto& [block, width] : shown) {
    block->text->OwnNode().GetRect()->SetWidth(width * share);
    block->block->GetRect()->SetWidth(_markWidth + width * share);
  }
}

// The common refresh for Init and the status events. UIStoreItemRemoveAds has its own versions of
// the button and price steps.
void UIStoreItem::UpdateStatus() {
  if (!_kind || !_row) return;
  UpdateButton();
  UpdatePrice();
  UpdateGift();
}

void UIStoreItem::UpdateButton() {
  const int shopId = _kind->GetIapId(_row);
  if (shopId >= 1) {
    // A BuyCount of 0 means no daily limit. With a BuyCount of 3, two purchases today still leave
    // the buy button, and the third swaps it for the sold-out one.
    const bool allowed = _row->BuyCount == 0 || Model::Instance().GetTodayBuyCount(shopId) < _row->BuyCount;
    Show(_buy, allowed);
    Show(_soldOut, !allowed);
    return;
  }
  Show(_soldOut, false);
  // A currency price takes two entries, the item to pay with and the amount; a shorter list cannot
  // be charged, so the button is hidden.
  if (_bundle) Show(_buy, _bundle->Price.size() >= 2);
}

// Moves the price right just far enough to clear a struck-out old price. In a group 200 wide, an
// old price 60 wide at x 40 ends at 70; with the gap of 8, the new price must start at 78, which
// is -22 from the group's middle. If it is 80 wide its centre goes to 18. A resting x greater than
// that is kept, and without a struck price the resting x is restored.
void UIStoreItem::PlacePrice(bool struck) {
  if (!_now) return;
  RectTransform& now = *_now->OwnNode().GetRect();
  float x = _nowX;
  if (struck && _original) {
    // The old price's words stand about its anchor on the group's left, the price's about the group's middle.
    constexpr float kGap = 8;
    const RectTransform& old = *_original->OwnNode().GetRect();
    const float oldRight = old.AnchoredPosition().x + _original->OwnNode().Require<Text>()->PreferredWidth() / 2;
    const float group = _now->OwnNode().Parent()->GetRect()->Width();
    x = std::max(x, oldRight + kGap - group / 2 + _now->OwnNode().Require<Text>()->PreferredWidth() / 2);
  }
  now.SetAnchoredX(x);
}

void UIStoreItem::UpdatePrice() {
  const int shopId = _kind->GetIapId(_row);
  StoreModel& store = StoreModel::Instance();
  if (shopId < 1) {
    Show(_discount, false);
    Show(_original, false);
    Show(_buyIcon, true);
    if (_bundle && _bundle->Price.size() >= 2) {
      if (_buyIcon) _buyIcon->SetSprite(CommonUtils3::GetItemSprite(_bundle->Price[0]));
      Write(_now, Grouped(_bundle->Price[1]));
    }
  } else {
    Show(_buyIcon, false);
    const SaleConfig* sale = Sale();
    const bool second = sale && sale->StoreSaleType() == StoreSaleGemType::SecondDiscount;
    Show(_original, second);
    Write(_original, second ? store.GetPriceString(sale->ShopItemId) : "");
    // In a second-discount sale the cell shows the replacement shop id's price, with the original
    // id's price struck out beside it. OnClickBuy picks the id by the same test, so the price
    // shown and the product bought must be changed together.
    Write(_now, store.GetPriceString(second ? sale->StoreSaleData3 : shopId));
    // Both prices have to be written before this, since their preferred widths decide the
    // position.
    PlacePrice(second);
    Show(_discount, second);
    Write(_discountText, second ? Localized("UI_shop_tag_discount", std::to_string(sale->StoreSaleData2)) : "");
  }
  // Runs after both branches so that a ratio on the row overrides the badge they hid or wrote.
  if (_row->Ratio) {
    Show(_discount, true);
    Write(_discountText, *_row->Ratio + "\nOFF");
  }
}

void UIStoreItem::UpdateGift() {
  const int shopId = _kind->GetIapId(_row);
  if (shopId < 1) {
    Show(_gift, false);
    Show(_get, false);
    return;
  }
  Model& model = Model::Instance();
  const bool has = model.GiftHas(shopId);
  Show(_gift, has);
  if (has) {
    const SaleConfig* sale = Sale();
    Write(_giftRule, Localized("UI_shop_tag_buy", sale->StoreSaleData1) + "\n" +
                         Localized("UI_shop_tag_get", sale->StoreSaleData2));
    // Progress towards the free card: two purchases in a sale that asks for three read "2/3".
    Write(_giftProgress, fmt::format("{0}/{1}", model.GetBuyCount(shopId), sale->StoreSaleData1));
  }
  Show(_get, model.GiftCanClaim(shopId));
}

// The sale is looked up anew at the click, so one that has ended since the price was drawn no
// longer swaps the shop id.
void UIStoreItem::OnClickBuy() {
  if (!_kind || !_row) return;
  const int shopId = _kind->GetIapId(_row);
  if (shopId >= 1) {
    const SaleConfig* sale = Sale();
    const bool second = sale && sale->StoreSaleType() == StoreSaleGemType::SecondDiscount;
    StoreModel::Instance().Purchase(second ? sale->StoreSaleData3 : shopId, Icon().Get());
    return;
  }
  if (!_bundle || _bundle->Price.size() < 2) return;
  const int item = _bundle->Price[0], amount = _bundle->Price[1];
  // The goods are handed over only once the cost has been taken; otherwise the cell reports which
  // item ran short and the amount needed.
  if (ItemModel::Instance().Cost(item, amount, {}, /*dispatchEvent=*/true)) {
    OnPurchaseByOtherCurrency();
  } else {
    OnCurrencyNotEnough(item, amount);
  }
}

void UIStoreItem::OnClickGet() {
  if (!_kind || !_row) return;
  const int shopId = _kind->GetIapId(_row);
  if (shopId < 1) return;
  RcModel::Instance().PlaySound("sfx_ui_btn_tap");
  // Claimability is tested again at the click, since the button may have been drawn earlier, and
  // ClaimFree can still refuse. The flying picture plays only after a successful claim and shows
  // just the bundle's first item, as a single piece; the goods themselves come from ClaimFree.
  if (Model::Instance().GiftCanClaim(shopId) && Model::Instance().ClaimFree(shopId)) {
    if (const auto bundle = _kind->GetBundleConfig(_row->Id); bundle && !bundle->Items.empty())
      ResFlyFunc::Instance().PlayItemAdd(bundle->Items.front(), 1, Icon().Get());
  }
}

// The base Init has to run first, as it sets the _kind and _bundle used here. It can return
// without a kind, so _kind is tested again; the goods list then stays empty and every goods slot
// is hidden.
void UIStoreItemPriced::Init(StoreRow row) {
  UIStoreItem::Init(std::move(row));
  // Kinds that name no contents sell what their bundle row holds: the currencies in their blocks, the rest as goods.
  const bool ownContents = _kind && !_kind->GetItems(_row).empty();
  std::vector<std::pair<int, int>> goods;
  if (_kind && !ownContents && _bundle) {
    ShowContents(_bundle->Items, _bundle->ItemsCount);
    // Items without a matching count are dropped, so three items with two counts yield two goods
    // at most. OnPurchaseByOtherCurrency uses the same bound, keeping what is shown in step with
    // what is granted.
    const size_t n = std::min(_bundle->Items.size(), _bundle->ItemsCount.size());
    for (size_t i = 0; i < n; ++i) {
      const int id = _bundle->Items[i];
      if (id != kCoins && id != RcModel::kTMCash && id != kLives) goods.emplace_back(id, _bundle->ItemsCount[i]);
    }
  }
  // Slots are numbered from 1 in the layout while the goods count from 0. Unused slots are
  // switched off explicitly because a pooled cell may have shown more goods before.
  for (int slot = 1; slot <= kGoodsSlots; ++slot) {
    const Ref<Node> good = Find(fmt::format("Root/Goods/Good{0}", slot));
    if (!good) continue;
    const bool used = slot <= static_cast<int>(goods.size());
    good->SetActive(used);
    if (!used) continue;
    const auto [id, count] = goods[static_cast<size_t>(slot - 1)];
    if (const auto icon = good->Find<Image>("Icon")) icon->SetSprite(CommonUtils3::GetItemSprite(id));
    Write(good->Find<LocalizeTextMeshProUGUI>("Text"), ResData(id, count).GetResNumShow());
  }
}

// Runs after the price has been taken: grants each item of the bundle, plays its flight from the
// cell's icon, and announces the purchase once at the end, when all the goods are in, so cells
// refresh against the final state.
void UIStoreItemPriced::OnPurchaseByOtherCurrency() {
  if (!_bundle) return;
  const size_t n = std::min(_bundle->Items.size(), _bundle->ItemsCount.size());
  ItemModel& items = ItemModel::Instance();
  for (size_t i = 0; i < n; ++i) {
    const int id = _bundle->Items[i], count = _bundle->ItemsCount[i];
    items.PayAndGet(id, count, ItemChangeReasonArgs(ItemChangeReason::MatchShop, std::to_string(_row->Id)),
                    /*dispatchEvent=*/true);
    ResFlyFunc::Instance().PlayItemAdd(id, count, Icon().Get());
  }
  EventDispatcher::Instance().DispatchEvent(Model::kPurchaseSuccess, {std::to_string(_row->Id)});
}

// Gives 0 when there is no remove-ads row; the methods below take that as nothing to sell.
int UIStoreItemRemoveAds::RemoveAdsShopId() {
  const auto row = AdConfigHandle::Instance().GetGlobalRemoveAd();
  return row ? row->RemoveAdId : 0;
}

// Ownership decides here, not a daily count. Both having bought it and having no shop id lead to
// the sold-out button.
void UIStoreItemRemoveAds::UpdateButton() {
  const bool bought = ShopRows::Record().GotNoAds();
  const bool sold = RemoveAdsShopId() > 0 && !bought;
  Show(_buy, sold);
  Show(_soldOut, !sold);
}

void UIStoreItemRemoveAds::UpdatePrice() {
  Show(_discount, false);
  Show(_original, false);
  Show(_buyIcon, false);
  Show(_noAds, true);
  Write(_now, StoreModel::Instance().GetPriceString(RemoveAdsShopId()));
}

// Replaces the base click because ItemTypeRemoveAds reports a shop id of 0, which the base would
// treat as a price in game currency. The ownership test is repeated here so that a button drawn
// before the purchase cannot start a second one.
void UIStoreItemRemoveAds::OnClickBuy() {
  if (const int shopId = RemoveAdsShopId(); shopId > 0 && !ShopRows::Record().GotNoAds())
    StoreModel::Instance().Purchase(shopId, Icon().Get());
}

// Turns a count such as "x5" into "+5". Every "x" in the text is replaced, not just the first.
std::string UIStoreAddEffectItem::AmountText(const ResData& amount) const {
  std::string text = amount.GetResNumShow();
  std::ranges::replace(text, 'x', '+');
  return text;
}

// The window

Ref<UIStore> UIStore::Open(std::shared_ptr<UIStoreData> data) {
  if (!data) data = std::make_shared<UIStoreData>();
  return UIManagerForRcOnly::Instance().OpenWindow<UIStore>(kPath, data);
}

Ref<UIStore> UIStore::Get() { return UIManagerForRcOnly::Instance().GetOpenedWindow<UIStore>(); }

// Parked references can go empty when their nodes are destroyed elsewhere, so those are dropped
// before the last one is reused. With none left, a new cell is created from the layout at this
// path.
Ref<Node> UIStore::TakeFromPool(const std::string& path) {
  auto& parked = Pool()[path];
  std::erase_if(parked, [](const Ref<Node>& node) { return !node; });
  if (!parked.empty()) {
    Ref<Node> node = parked.back();
    parked.pop_back();
    return node;
  }
  return ObjectPoolDelegate::CreateGameItem(path);
}

// Moving the node under the model's node takes it out of the window's tree, so it outlives the
// window. The path must be the one the cell was taken with, or a later opening would get the wrong
// layout for its row.
void UIStore::ReturnToPool(const std::string& path, Node& node) {
  node.SetParent(&Model::Instance().PoolRoot(), false);
  Pool()[path].emplace_back(&node);
}

// Destroys the parked nodes before dropping the references to them; cells still on an open page
// are not in the pool and are untouched.
void UIStore::ClearPool() {
  for (auto& [path, nodes] : Pool())
    for (const Ref<Node>& node : nodes)
      if (node) node->Destroy();
  Pool().clear();
}

void UIStore::PrivateAwake() {
  SetClickListener("SafeArea/TopGroup/CloseButton", Bind(this, &UIStore::OnClickClose));
  _scroll = Child<ScrollView>("SafeArea/Scroll View");
  _viewport = Child<RectTransform>("SafeArea/Scroll View/Viewport");
  _content = Child<RectTransform>("SafeArea/Scroll View/Viewport/Content");
  _panelTemplate = Child("SafeArea/Scroll View/Viewport/Content/PanelItem");
  if (_panelTemplate) _panelTemplate->SetActive(false);
}

// Prepares the model before anything reads its rows, then rebuilds the panels from nothing, since
// a window opened again may still hold the last ones. Data that is missing or of another type is
// replaced by defaults, so _data is set from here on.
void UIStore::OnOpenWindow(const UIWindowDataPtr& data) {
  _data = std::dynamic_pointer_cast<UIStoreData>(std::const_pointer_cast<UIWindowData>(data));
  if (!_data) _data = std::make_shared<UIStoreData>();
  Model& model = Model::Instance();
  model.Init();
  model.FetchSalesIfOwed();
  const auto base = Model::GetConfigBase();

  for (const Ref<RectTransform>& panel : _panels)
    if (panel) panel->OwnNode().Destroy();
  _panels.clear();
  _layouts.clear();
  _fitters.clear();
  _cells.clear();
  _revealed = false;
  if (base && _panelTemplate && _content) {
    // Reads a padding or spacing entry as 0 when the configured list is too short to hold it.
    const auto at = [](const auto& list, size_t i) { return i < list.size() ? static_cast<float>(list[i]) : 0.f; };
    // A panel's place in MainShowType is the number that an item type's MainShowArea refers to.
    // With the list {Big, Small}, types with area 1 land in the second panel, a grid.
    for (const int type : base->MainShowType) {
      const Ref<Node> panel = _panelTemplate->Clone(&_content->OwnNode());
      panel->SetActive(true);
      _panels.push_back(panel->Get<RectTransform>());
      if (type == static_cast<int>(eStoreItemStyle::Big)) {
        const Ref<RowLayout> row = panel->Add<RowLayout>();
        row->padding = {at(base->BigPadding, 0), at(base->BigPadding, 1), at(base->BigPadding, 2),
                        at(base->BigPadding, 3)};
        row->spacing = base->BigSpace;
        row->align = ChildAlignment::Center;
        _layouts.push_back(row);
      } else if (type == static_cast<int>(eStoreItemStyle::Small)) {
        const Ref<GridLayout> grid = panel->Add<GridLayout>();
        grid->padding = {at(base->SmallPadding, 0), at(base->SmallPadding, 1), at(base->SmallPadding, 2),
                         at(base->SmallPadding, 3)};
        grid->spacing = Vec2(at(base->SmallSpace, 0), at(base->SmallSpace, 1));
        grid->cell = Vec2(at(base->SmallCellSize, 0), at(base->SmallCellSize, 1));
        grid->rows = base->SmallConstraintCount;
        grid->columns = 0;
        grid->align = ChildAlignment::Center;
        _layouts.push_back(grid);
      }
      _fitters.push_back(panel->Get<ContentSizeFitter>());
    }
  } else {
    DebugUtil::LogError("The item store has no base row or no panel to lay out");
  }

  model.SendActivityBi();
  // Started after the panels exist, because CreateItems puts each cell into one of them.
  StartRoutine(BuildPage(Ref<UIStore>(this)));
  ShowItemBar({.left1 = ResBarData{.Id = kCoins, .IsShowAddBtn = false},
               .right = ResBarData{.Id = kLives, .IsShowAddBtn = false},
               .style = ItemBarStyle::RightPlaceHold});
}

// Takes a pooled or new cell for each row, puts it in its type's panel and fills it. Rows without
// a kind, a type row or a panel are skipped, so the result can be shorter than the rows and its
// indexes need not match theirs.
std::vector<Ref<UIStoreItem>> UIStore::CreateItems(const StoreRows& rows) {
  Model& model = Model::Instance();
  std::vector<Ref<UIStoreItem>> cells;
  for (const StoreRow& row : rows) {
    const ItemTypeBase* kind = model.GetProxy(row->ItemType);
    const auto type = model.GetStoreItemTypeConfig(row->ItemType);
    if (!kind || !type) continue;
    // A negative area counts as 0, which also keeps the conversion to an unsigned index from
    // wrapping round.
    const size_t area = static_cast<size_t>(std::max(type->MainShowArea, 0));
    if (area >= _panels.size() || !_panels[area]) {
      DebugUtil::LogWarning("The item store has no panel {0} for {1}", area, row->Name);
      continue;
    }
    const std::string path = kind->GetResPath(row);
    const Ref<Node> object = TakeFromPool(path);
    if (!object) continue;
    object->SetParent(&_panels[area]->OwnNode(), false);
    object->SetLocalScale(Vec3(1));
    object->SetLocalPosition(Vec3(0));
    UIStoreItem* cell = kind->GetOrAddItemCom(*object);
    if (!cell) {
      ReturnToPool(path, *object);
      continue;
    }
    cell->Init(row);
    // Kept hidden until FlowingShowItems has laid out the page and reveals the cells in turn.
    object->SetActive(false);
    object->SetName(row->Name);
    cells.emplace_back(cell);
  }
  return cells;
}

// The reveal runs alongside, while the offsets are waited for because AutoScroll reads them. The
// window may have gone during that wait, hence the test of self before scrolling.
Routine UIStore::BuildPage(Ref<UIStore> self) {
  const StoreRows rows = Model::Instance().GetItems(self->_data->Page);
  self->_cells = self->CreateItems(rows);
  self->StartRoutine(FlowingShowItems(self, self->_cells));
  co_await self->StartRoutine(PageOffsets(self));
  if (self) self->StartRoutine(AutoScroll(self));
}

void UIStore::SetLayoutsEnabled(bool enabled) {
  for (size_t i = 0; i < _layouts.size(); ++i) {
    if (_layouts[i]) _layouts[i]->SetEnabled(enabled);
    if (i < _fitters.size() && _fitters[i]) _fitters[i]->SetEnabled(enabled);
  }
}

// Shows all the cells for one layout pass to fix their places, then switches the layouts off, so
// that hiding the cells and bringing them back one per frame does not shift their neighbours. The
// list is taken by value, so clearing _cells on closing does not disturb the loop.
Routine UIStore::FlowingShowItems(Ref<UIStore> self, std::vector<Ref<UIStoreItem>> cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i]) continue;
    cells[i]->OwnNode().SetSiblingIndex(static_cast<int>(i));
    cells[i]->OwnNode().SetActive(true);
  }
  if (self->_content) LayoutController::RebuildNow(self->_content->OwnNode());
  self->SetLayoutsEnabled(false);
  for (const auto& cell : cells)
    if (cell) cell->OwnNode().SetActive(false);
  for (const auto& cell : cells) {
    if (!cell) continue;
    cell->OwnNode().SetActive(true);
    co_await NextFrame();
  }
  co_await EndOfFrame();
  if (!self) co_return;
  self->SetLayoutsEnabled(true);
  if (self->_content) LayoutController::RebuildNow(self->_content->OwnNode());
  self->_revealed = true;
}

// Waits for the frame's end so that layout has settled, then records two content positions for
// each panel: one for its left edge and one for its right, each widened by half the gap towards a
// neighbour. With content at 0, a gap of 20 and a middle panel 400 wide centred at 500, they are
// -290 and -710.
Routine UIStore::PageOffsets(Ref<UIStore> self) {
  co_await EndOfFrame();
  self->_offsets.clear();
  self->_tooWide.clear();
  const float viewport = self->_viewport ? self->_viewport->Width() : 0;
  const Ref<RowLayout> row = self->_content ? self->_content->OwnNode().Get<RowLayout>() : nullptr;
  const float spacing = row ? row->spacing : 0;
  co_await EndOfFrame();
  const float cx = self->_content ? self->_content->OwnNode().LocalPosition().x : 0;
  for (size_t i = 0; i < self->_panels.size(); ++i) {
    const Ref<RectTransform>& panel = self->_panels[i];
    if (!panel) continue;
    const float px = panel->OwnNode().LocalPosition().x, pw = panel->Width();
    const float left = i == 0 ? 0 : spacing / 2, right = i + 1 == self->_panels.size() ? 0 : spacing / 2;
    self->_tooWide.push_back(pw > viewport);
    self->_offsets.emplace_back(cx - (px - pw / 2) + left, cx - (px + pw / 2) - right);
  }
}

// Brings gold or energy offers into view when the page was opened for them; any other wanted type,
// or one with no cells, glides back to the start. The home page does not scroll.
Routine UIStore::AutoScroll(Ref<UIStore> self) {
  if (self->_data->Page == eStorePage::Home) co_return;
  co_await Seconds(0.1f);
  if (!self->_scroll || !self->_content || !self->_viewport) co_return;
  self->_scrollTween.Kill();
  self->_scroll->StopMovement();
  const eStoreItemType wanted = self->_data->itemType;
  std::vector<Ref<UIStoreItem>> matches;
  for (const auto& cell : self->_cells)
    if (cell && cell->GetConfig()->ItemType == EnumName(wanted)) matches.push_back(cell);

  const bool moves = wanted == eStoreItemType::Gold || wanted == eStoreItemType::Energy;
  if (!matches.empty()) {
    // Of three matches this is the second, of four the third.
    const Ref<UIStoreItem>& middle = matches[matches.size() / 2];
    // The page is put at its start before positions are compared, so the result does not depend on
    // where it stood.
    self->_scroll->SetHorizontalNormalizedPosition(0);
    if (self->_scroll->OwnNode().Position().x > middle->OwnNode().Position().x) co_return;
    if (moves) {
      const Ref<Node> panel = middle->OwnNode().Parent();
      // The hidden panel template is also a child of the content and comes before its clones, so
      // the panel's sibling index is one more than its index in _panels.
      const int i = panel ? panel->SiblingIndex() - 1 : -1;
      float target = 0;
      if (i >= 0 && i < static_cast<int>(self->_tooWide.size())) {
        const auto [first, second] = self->_offsets[static_cast<size_t>(i)];
        target = first;
        // A panel that fits is centred: offsets of -290 and -710 average -500, and a viewport 600
        // wide adds 300, giving -200, which puts a panel centred at 500 in the middle at 300. A
        // panel wider than the viewport is aligned by its left edge instead.
        if (!self->_tooWide[static_cast<size_t>(i)]) target = (first + second) / 2 + self->_viewport->Width() / 2;
      }
      // The furthest left the content may go: 1500 of content in a viewport of 600 stops at -900,
      // where its right end meets the viewport's.
      const float lowest = self->_viewport->Width() - self->_content->Width();
      self->_scrollTween.Kill();
      self->_scrollTween = Tweens::LocalMoveX(self->_content, std::max(target, lowest), kScrollSeconds)
                               .SetEase(Ease::OutBack)
                               .OnComplete(Guard(self.Get(), [self] {
                                 self->_scrollTween = {};
                                 if (self->_scroll) self->_scroll->StopMovement();
                               }));
      co_return;
    }
  }
  self->_scrollTween = Tweens::Property(self->_scroll, &ScrollView::HorizontalNormalizedPosition,
                                        &ScrollView::SetHorizontalNormalizedPosition, 0.f, kScrollSeconds)
                           .SetEase(Ease::OutBack);
}

// Empties _cells at the end, so the second call made when the close button leads on to
// OnCloseWindow finds nothing to return twice.
void UIStore::ReturnCells() {
  Model& model = Model::Instance();
  for (const Ref<UIStoreItem>& cell : _cells) {
    if (!cell) continue;
    const ItemTypeBase* kind = model.GetProxy(cell->GetConfig()->ItemType);
    if (kind) ReturnToPool(kind->GetResPath(cell->GetConfig()), cell->OwnNode());
  }
  _cells.clear();
}

void UIStore::OnClickClose() {
  // Must precede the close, which destroys the window and would take cells still in its panels
  // with it.
  ReturnCells();
  CloseWindowWithinUIMgr(/*destroy=*/true, /*resumeFullWindow=*/true);
}

// Stops the routines and the tween first, so that neither goes on working with cells that are
// about to be parked.
void UIStore::OnCloseWindow(bool destroy) {
  StopAllRoutines();
  _scrollTween.Kill();
  _scrollTween = {};
  UIWindowForRcOnlyController::OnCloseWindow(destroy);
  if (_data && _data->closeCallback) _data->closeCallback();
  if (const Ref<IFItemOnBar> bar = IFItemOnBar::Get()) bar->FixSafeArea(false);
  // Cells still on the page when the window goes by another way than its button stay for the next opening.
  ReturnCells();
}

}  // namespace velmora::Store

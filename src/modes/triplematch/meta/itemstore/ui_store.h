#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/winstreak/win_streak_views.h"
#include "modes/triplematch/meta/itemstore/item_store_model.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Button;
class ContentSizeFitter;
class Image;
class LayoutGroup;
class LocalizeTextMeshProUGUI;
class RectTransform;
class ScrollView;

namespace Store {

struct UIStoreData : UIWindowData {
  eStorePage Page = eStorePage::Main;
  eStoreItemType itemType = eStoreItemType::None;  // The kind that the main page scrolls to.
  Action<> closeCallback;
  bool IsContinueCheck = true;
  bool IsFromCurrency = false;
};

// A cell of the item-type store: one row's picture, name, badges, contents, price, sale and buttons.
class UIStoreItem : public Component {
 public:
  virtual void Init(StoreRow row);
  virtual void UpdateStatus();
  virtual void UpdateButton();
  virtual void UpdatePrice();
  virtual void OnClickBuy();
  virtual void OnPurchaseByOtherCurrency() {}
  virtual void OnCurrencyNotEnough(int /*itemId*/, int /*itemCount*/) {}

  const StoreRow& GetConfig() const { return _row; }
  static int GetItemCount(int itemId, const std::vector<int>& items, const std::vector<int>& itemsCount);
  // For the views and tests.
  int ShopId() const;
  Ref<Node> Icon() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  virtual void PrivateAwake() = 0;
  virtual void PrivateDestroy() = 0;

  void UpdateGift();
  void OnClickGet();
  // The sale of the cell's shop id, looked up at each use: the server's list may replace the one the cell was made
  // with, and the cell outlives its window in the pool.
  const SaleConfig* Sale() const;
  // The amounts of coins, the mode's cash and lives in their blocks.
  void ShowContents(const std::vector<int>& items, const std::vector<int>& counts);

  StoreRow _row;
  const ItemTypeBase* _kind = nullptr;
  BundleRow _bundle;

  Ref<Image> _icon, _buyIcon;
  Ref<LocalizeTextMeshProUGUI> _name, _now, _original, _discountText, _giftRule, _giftProgress;
  Ref<Button> _buy, _get, _soldOut;
  Ref<Node> _noAds, _discount, _gift, _content, _titleBg;
  std::map<int, Ref<Node>> _tags;
  struct ContentBlock {
    Ref<Node> block;
    Ref<LocalizeTextMeshProUGUI> text;
  };
  ContentBlock _golden, _cash, _energy, _ticket;
  Ref<Image> _energyIcon;
  // Where the layout puts the price, with no old price beside it.
  float _nowX = 0;
  // The width that the layout gives an amount, and the width of its block's mark before it.
  float _amountWidth = 0, _markWidth = 0;

 private:
  // A struck old price takes the button's left: the price then begins clear of it.
  void PlacePrice(bool struck);
  // Amounts that overrun their blocks as the layout makes them, or blocks that overrun their row: each block then takes
  // the width that its amount needs beside its mark, and where the row is too narrow for all of them at their size,
  // the amounts share the room that the marks and the gaps leave.
  void FitAmounts();
  void OnChanged(const BaseEvent&) { UpdateStatus(); }
  EventSubscriptions _statusChanges;
};

// A cell that gives, once bought with a currency of the game, what its bundle row holds.
class UIStoreItemPriced : public UIStoreItem {
 public:
  static constexpr int kGoodsSlots = 4;

  void Init(StoreRow row) override;
  void OnPurchaseByOtherCurrency() override;

 protected:
  void PrivateAwake() override {}
  void PrivateDestroy() override {}
};

// The grid's cells and the row's wide cells.
class UIStoreItemSmall : public UIStoreItemPriced {};
class UIStoreItemBig : public UIStoreItemPriced {};

// The shop's no-ads offer, at its own price, sold out once bought.
class UIStoreItemRemoveAds : public UIStoreItemBig {
 public:
  void UpdateButton() override;
  void UpdatePrice() override;
  void OnClickBuy() override;

 private:
  static int RemoveAdsShopId();
};

// "+5" beside an item's icon for a second.
class UIStoreAddEffectItem : public UIStoreAddEffectItem_Tile {
 protected:
  std::string AmountText(const ResData& amount) const override;
};

// The item-type store: panels laid out from the base row, one cell per row of the page, shown one per frame.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIStore : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "Store/Prefabs/UIStore";
  static constexpr auto kScrollSeconds = 0.7f;

  static Ref<UIStore> Open(std::shared_ptr<UIStoreData> data = nullptr);
  static Ref<UIStore> Get();
  // Takes a cell object of that layout from the pool, or makes one.
  static Ref<Node> TakeFromPool(const std::string& path);
  static void ReturnToPool(const std::string& path, Node& node);
  static void ClearPool();

  UIWindowType WindowType() const override { return UIWindowType::Popup; }
  void OnClickClose();

  // For the views and tests.
  const std::vector<Ref<UIStoreItem>>& Cells() const { return _cells; }
  const std::vector<Ref<RectTransform>>& Panels() const { return _panels; }
  bool IsRevealed() const { return _revealed; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnCloseWindow(bool destroy) override;

 private:
  static Routine BuildPage(Ref<UIStore> self);
  static Routine FlowingShowItems(Ref<UIStore> self, std::vector<Ref<UIStoreItem>> cells);
  static Routine PageOffsets(Ref<UIStore> self);
  static Routine AutoScroll(Ref<UIStore> self);
  std::vector<Ref<UIStoreItem>> CreateItems(const StoreRows& rows);
  void SetLayoutsEnabled(bool enabled);
  void ReturnCells();

  std::shared_ptr<UIStoreData> _data;
  Ref<ScrollView> _scroll;
  Ref<RectTransform> _content, _viewport;
  Ref<Node> _panelTemplate;
  std::vector<Ref<RectTransform>> _panels;
  std::vector<Ref<LayoutGroup>> _layouts;
  std::vector<Ref<ContentSizeFitter>> _fitters;
  std::vector<Ref<UIStoreItem>> _cells;
  std::vector<std::pair<float, float>> _offsets;
  std::vector<bool> _tooWide;
  Tween _scrollTween;
  bool _revealed = false;
};

}  // namespace Store
}  // namespace velmora

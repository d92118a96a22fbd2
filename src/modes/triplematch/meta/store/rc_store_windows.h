#pragma once

#include <memory>
#include <vector>

#include "configs/rows/global_rows.h"
#include "engine/scene/component.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/meta/store/rc_store_model.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Button;
class Image;
class LocalizeTextMeshProUGUI;

struct IFRcStoreBasePars : UIWindowData {
  explicit IFRcStoreBasePars(bool popUp = false) : onlyPopUp(popUp) {}
  // Only the offers of the small popup, and no golden pass.
  bool onlyPopUp = false;
};

struct IFRcStoreItemPars : UIWindowData {
  IFRcIAPItemData ItemData;
};

// A cell of the store that sells one shop row and flies its goods when its own purchase is paid.
class IFRcShopCellBase : public Component {
 public:
  void Init(RowPtr<TableShop> shopConfig);
  virtual void Refresh() = 0;
  const RowPtr<TableShop>& ShopConfig() const { return _shopConfig; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnBuy();
  virtual void OnPaid(const RowPtr<TableShop>& paid) = 0;

  RowPtr<TableShop> _shopConfig;
  Ref<Button> _buyButton;
  Ref<Image> _icon;
  Ref<LocalizeTextMeshProUGUI> _priceText;

 private:
  void OnItemPaid(const BaseEvent& event);
  EventSubscriptions _payments;
};

class IFRcShopCoinItem : public IFRcShopCellBase {
 public:
  void Refresh() override;

 protected:
  void Awake() override;
  void OnPaid(const RowPtr<TableShop>& paid) override;

  Ref<LocalizeTextMeshProUGUI> _tipsText;
};

class IFRcShopPackItem : public IFRcShopCellBase {
 public:
  void Refresh() override;
  const std::vector<Ref<Node>>& ItemList() const { return itemList; }
  // The store offer whose place the cell holds (0 for none): once that offer is bought to its limit, the cell shows
  // what takes its place.
  void SetOffer(int offer) { _offer = offer; }

 protected:
  void Awake() override;
  void OnPaid(const RowPtr<TableShop>& paid) override;
  void ShowWhatTakesThePlace();

  int _offer = 0;
  Ref<LocalizeTextMeshProUGUI> _titleText, _numberText, _tagText;
  Ref<Node> _tag, _itemsGroup;
  std::vector<Ref<Node>> itemList;
};

class IFRcShopGoldenTicketItem : public Component {
 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnBought(const BaseEvent&) { OwnNode().SetActive(false); }
  EventSubscriptions _listening;
};

// The base of the mode's store windows: the cells of the store's entries, built once.
class IFRcStoreBase : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kCoinCell = "ZoderurAzedozo/RcMain/UIRcShop/Prefabs/UIShopCoinItem2";
  static constexpr auto kPackCell1 = "ZoderurAzedozo/RcMain/UIRcShop/Prefabs/UIShopPropItem1";
  static constexpr auto kPackCell2 = "ZoderurAzedozo/RcMain/UIRcShop/Prefabs/UIShopPropItem2";
  static constexpr auto kGoldPassCell = "ZoderurAzedozo/RcBusiness/RcBattlePass/Prefabs/UIShopGoldPass";
  static constexpr int kNewbieBundle = 2600, kNewbieReplacement = 2606;

  UIWindowType WindowType() const override { return UIWindowType::Popup; }

  const std::vector<Ref<IFRcShopCoinItem>>& CoinCells() const { return shopCoinItemViews; }
  const std::vector<Ref<IFRcShopPackItem>>& PackCells() const { return shopPackItemViews; }
  Ref<Node> GoldenTicketCell() const { return goldenTicketItem; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void Build();

  Ref<Node> content;
  std::vector<Ref<IFRcShopCoinItem>> shopCoinItemViews;
  std::vector<Ref<IFRcShopPackItem>> shopPackItemViews;
  std::shared_ptr<IFRcStoreBasePars> drivedPars;
  Ref<Node> goldenTicketItem;
  bool init = false;
};

// The full store, from the coins counter's "+".
class IFRcLobbyStore : public IFRcStoreBase {
 public:
  static constexpr auto kPath = "UIRcShop/Prefabs/UIShopMain";
  static Ref<IFRcLobbyStore> Open(std::shared_ptr<IFRcStoreBasePars> data = std::make_shared<IFRcStoreBasePars>());

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
};

// The popups' fly target for the mode's money.
class IFRcStorePopupBase : public IFRcStoreBase {
 protected:
  void PrivateAwake() override;
  void OnDestroy() override;
  void RegisterFlyPoint();

 private:
  std::vector<int> _flyIds;
  Ref<Node> _flyPoint;
};

// The small store of a coin shortfall, with a "more" button.
class IfRcStorePartPopup : public IFRcStorePopupBase {
 public:
  static constexpr auto kPath = "UIRcShop/Prefabs/UIShopPopup";
  static Ref<IfRcStorePartPopup> Open(const UIWindowDataPtr& data = {});

 protected:
  void OnOpenWindow(const UIWindowDataPtr& data) override;
};

// Every offer in the popup's frame.
class IfRcStoreWholePopup : public IFRcStorePopupBase {
 public:
  static constexpr auto kPath = "UIRcShop/Prefabs/UIShopPopup";
  static Ref<IfRcStoreWholePopup> Open(const UIWindowDataPtr& data = {});

 protected:
  void OnOpenWindow(const UIWindowDataPtr& data) override;

 private:
  void ReachDownToTheFrame();
};

}  // namespace velmora

#pragma once

#include <string>

#include "configs/rows/global_rows.h"
#include "economy/core/resource_id.h"
#include "engine/scene/component.h"
#include "shop/core/ports.h"
#include "shop/window/shop_window_traits.h"

namespace velmora {

// The main shop window's.
extern const ShopWindowTraits kMainShopWindow;

// Shows one row of a shop table, and buys it through that table's store.
class ShopCell : public Component {
 public:
  void Init(RowPtr<TableShop> row, const ShopWindowTraits& traits = kMainShopWindow);

 protected:
  const ShopWindowTraits& Traits() const { return *_traits; }

  void Awake() override;
  virtual void Fill() = 0;
  virtual void OnBuyButton();
  // The empty path is the whole cell.
  void BuyOnTap(std::string_view path);
  void Write(std::string_view path, std::string_view text);
  void ShowPrice(std::string_view path = "ButtonBuy/Text");
  void ShowIcon(std::string_view atlas);
  void ShowDiscount(bool allowed = true);

  RowPtr<TableShop> _shopConfig;
  const ShopWindowTraits* _traits = &kMainShopWindow;
};

class UICoinGiftItem : public ShopCell {
 private:
  void Awake() override;
  void Fill() override;
};

// Shows only until the ads have been removed.
class UINoAdsItem : public ShopCell {
 private:
  void Awake() override;
  void Fill() override;
  void OnBuyButton() override;
  void HideIfBought();
};

// Currencies above, and props and timed items below.
class ShopBundleCell : public ShopCell {
 protected:
  // Without a plate the currencies, or the props and timed items, keep the layout's.
  void ShowContents(ResourceSubType currencyIcon, const SpritePtr& currencyPlate, const SpritePtr& propPlate = {});
  // An empty name shows none.
  void ShowTag(std::string_view name);

  // The bundle's texts are the red ones.
  bool _red = false;
};

class UIBundleGiftItem : public ShopBundleCell {
 private:
  void Awake() override;
  void Fill() override;
  void OnBuyButton() override;
  bool IsSoldOut() const;
};

// The single bundle that is offered with a refill of lives or a revive. It may be filled again.
class UIBundleContinueItem : public ShopBundleCell {
 public:
  // Shows the shop row on the node, or hides the node when there is no such row.
  static void Offer(Node& purchaseGroup, int shopId, const ShopWindowTraits& traits = kMainShopWindow);

 private:
  void Fill() override;
};

// Leads to an activity's own window for buying its gold pass.
class ShopPassCell : public ShopCell {
 protected:
  ShopPassCell(Port<PassShopPort>& pass, std::string_view successEvent, std::string_view failEvent)
      : _pass(pass), _resultEvents{successEvent, failEvent} {}

 private:
  void Awake() override;
  void Fill() override { ShowPrice("Root/Tag/PriceText"); }
  void OnBuyButton() override { _pass->OpenBuyWindow(); }

  Port<PassShopPort>& _pass;
  std::array<std::string_view, 2> _resultEvents;
};

class UIActivityBattlePassShopItem : public ShopPassCell {
 public:
  UIActivityBattlePassShopItem()
      : ShopPassCell(battlePassShop, "ActivityBuyGoldenPassSuccess", "ActivityBuyGoldenPassFail") {}
};

class UIActivityBattleCatPassShopItem : public ShopPassCell {
 public:
  UIActivityBattleCatPassShopItem()
      : ShopPassCell(battleCatPassShop, "ActivityBuyGoldenCatPassSuccess", "ActivityBuyGoldenCatPassFail") {}
};

}  // namespace velmora

#pragma once

#include <map>
#include <string>

#include "configs/rows/global_rows.h"
#include "engine/layout/layout.h"
#include "shop/window/shop_window_traits.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// The shop: a short first page of offers, and behind a button all the rest.
class UIShopMainController : public UIWindowController {
 public:
  explicit UIShopMainController(const ShopWindowTraits& traits);
  UIShopMainController();

  // While it exists.
  static inline Ref<UIShopMainController> mainController;

  // `type` tells analytics what led here: "lobby", "boost", "energy" or "Coin".
  static void OpenShopUI(bool isShowBg, const std::string& type, const ShopWindowTraits& traits);
  static void OpenShopUI(bool isShowBg, const std::string& type);
  void AddTitle(std::string_view text, Node* parent);

 protected:
  const ShopWindowTraits& Traits() const { return _traits; }
  virtual void AddCell(const RowPtr<TableShop>& row);
  template <class Cell>
  Ref<Cell> AddCell(std::string_view layoutPath, const RowPtr<TableShop>& row);
  // Empty when there is no such layout.
  Ref<Node> Make(std::string_view layoutPath, Node* parent);
  Ref<Node> Content() const { return _content; }
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void PrivateAwake() override;
  void OnDestroy() override;

  void ShowPage(Rows<TableShop> rows, bool hasMore);
  Routine BuildPage(Rows<TableShop> rows, bool hasMore);
  void RefreshBackground();
  void OnCloseClick();
  void OfferFreeCoins();

  const ShopWindowTraits& _traits;
  Ref<Node> _content;
  std::map<std::string, LayoutPtr, std::less<>> _layouts;
  RoutineHandle _building;
};

template <class Cell>
Ref<Cell> UIShopMainController::AddCell(std::string_view layoutPath, const RowPtr<TableShop>& row) {
  const Ref<Node> node = Make(layoutPath, _content.Get());
  if (!node) return nullptr;
  const Ref<Cell> cell = node->GetOrAdd<Cell>();
  cell->Init(row, _traits);
  return cell;
}

}  // namespace velmora

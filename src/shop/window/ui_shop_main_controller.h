#pragma once

#include <map>
#include <string>

#include "configs/rows/global_rows.h"
#include "engine/layout/layout.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// The shop: a short first page of offers, and behind a button all the rest.
class UIShopMainController : public UIWindowController {
 public:
  // While it exists.
  static inline Ref<UIShopMainController> mainController;

  // `type` tells analytics what led here: "lobby", "boost", "energy" or "Coin".
  static void OpenShopUI(bool isShowBg, const std::string& type);
  void AddTitle(std::string_view text, Node* parent);

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;

  void ShowPage(Rows<TableShop> rows, bool hasMore);
  Routine BuildPage(Rows<TableShop> rows, bool hasMore);
  void AddCell(const RowPtr<TableShop>& row);
  template <class Cell>
  void AddCell(const std::string& layoutPath, const RowPtr<TableShop>& row);
  // Empty when there is no such layout.
  Ref<Node> Make(const std::string& layoutPath, Node* parent);
  void RefreshBackground();
  void OnCloseClick();
  void OfferFreeCoins();

  Ref<Node> _content;
  std::map<std::string, LayoutPtr> _layouts;
  RoutineHandle _building;
};

}  // namespace velmora

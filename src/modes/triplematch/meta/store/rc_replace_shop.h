#pragma once

#include <string_view>
#include <vector>

#include "economy/items/config_sheet.h"
#include "engine/scene/component.h"
#include "framework/core/manager.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Layout;

namespace Rc {

// An item offered for the mode's coins once the player has that many stars.
struct ReplaceShop {
  int Id = 0;
  int OpenStarNum = 0;
  int ItemId = 0;
  int ExchangeNum = 0;
  int Cost = 0;
  FIELDS(ReplaceShop, Id, OpenStarNum, ItemId, ExchangeNum, Cost);
};

}  // namespace Rc

// The exchange table, read at its first request.
class TMShopConfigManager : public Manager<TMShopConfigManager> {
 public:
  static constexpr std::string_view kFolder = "Configs/RcJson/TMatchConfig/tmshop_";

  const Rows<Rc::ReplaceShop>& ExchangeShopList() { return _rows.All(); }
  // Only "exchangeshop"; any other name throws std::out_of_range.
  void tryLoad(std::string_view subModule);

 private:
  ConfigSheet<Rc::ReplaceShop> _rows{"exchangeshop", kFolder};
};

// One offer of the exchange: its item, how many, and the price.
class RcReplaceShopItem : public Component {
 public:
  void Init(RowPtr<Rc::ReplaceShop> config);
  const RowPtr<Rc::ReplaceShop>& Config() const { return _config; }

 private:
  Ref<Node> _root;
  RowPtr<Rc::ReplaceShop> _config;
};

// The list of the exchange's offers, a cell each.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class RcReplaceShop : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UICredits";
  static constexpr auto kItemPath = "ZoderurAzedozo/RcMain/UIRcMain/UICreditsItem";
  static Ref<RcReplaceShop> Open(const UIWindowDataPtr& data = {});

  UIWindowType WindowType() const override { return UIWindowType::Popup; }
  const std::vector<Ref<RcReplaceShopItem>>& Items() const { return _itemList; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;

 private:
  void Fill();

  std::vector<Ref<RcReplaceShopItem>> _itemList;
  Ref<Node> _contentTr;
  std::shared_ptr<Layout> _itemPrefab;
};

}  // namespace velmora

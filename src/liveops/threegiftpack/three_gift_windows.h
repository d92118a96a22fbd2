#pragma once

#include <array>
#include <vector>

#include "configs/rows/global_rows.h"
#include "home/sidebars/aux_item_base.h"
#include "liveops/threegiftpack/three_gift_offer.h"
#include "liveops/threegiftpack/three_gift_panel.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class ActivityThreeGiftPackManager;
class Layout;

// The offer window of the tile mode's offers. The manager tells it of a purchase once the pack is in the wallet.
class ThreeGiftPackMainController : public UIWindowController {
 public:
  // Marks the bought pack, plays the window's hide, closes it and then runs `then` (the collect window).
  void OnBuyThreeGiftPackSuccess(const RowPtr<TableShop>& tableShop, Action<> then) {
    _panel.OnBuySuccess(tableShop, std::move(then));
  }

  int SourceType() const { return _panel.SourceType(); }

 protected:
  void PrivateAwake() override { _panel.Bind(); }
  void OnOpenWindow(const Args& args) override;
  void Update() override;

 private:
  ThreeGiftPackPanel _panel{*this, [this](Action<> then) { CloseWindowWithinUIMgr(true, then); }};
};

// The same window of the bee gift packs.
class ThreeGiftPackBeeMainController : public ThreeGiftPackMainController {};

// What a purchase gave, in two rows. A tap anywhere closes it.
class ThreeGiftPackCollectController : public UIWindowController {
 protected:
  void PrivateAwake() override { _panel.Bind(); }
  void OnOpenWindow(const Args& args) override;

 private:
  ThreeGiftCollectPanel _panel{*this, [this](Action<> then) { CloseWindowWithinUIMgr(true, then); }};
};

class ThreeGiftPackBeeCollectController : public ThreeGiftPackCollectController {};

// The offer's entry on the lobby's right side bar, with the time left. It shows while the offer can be bought.
class ThreeGiftPackButtonController : public Aux_ItemBase {
 public:
  // Nothing while the entry would not show.
  static Ref<Component> CreateHomeUI(ActivityThreeGiftPackManager& manager, Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Refresh();

  ActivityThreeGiftPackManager* _manager = nullptr;
  float _lastTime = 0;
};

}  // namespace velmora
